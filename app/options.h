// The game's command line, parsed without side effects: what to do (play, print the help or the
// version, or refuse the line), whether to start in a window, and the board files asked for.
#pragma once
#include <string>
#include <vector>

namespace game {

enum class StartAction {
  Play,
  Help,        // print the usage on stdout, exit 0
  Version,     // print the version on stdout, exit 0
  UsageError,  // print `error` and the usage on stderr, exit 2
};

struct GameOptions {
  StartAction action = StartAction::Play;
  bool window = false;                  // --window: start in a window, not full-screen
  std::string boardsFolder;             // --boards DIR
  std::vector<std::string> boardFiles;  // FILE.board arguments, in order
  bool classroom = false;               // --classroom[=PORT]: phones as buzzers
  int classroomPort = 8700;
  std::string error;                    // for UsageError: what is wrong with the line
};

// The usage text of `quibblex`, ending in a line feed.
extern const char kGameUsage[];

// `arguments` are the words after the program name.
GameOptions ParseGameOptions(const std::vector<std::string>& arguments);

// The exit status of a bad command line.
inline constexpr int kUsageErrorStatus = 2;

}  // namespace game
