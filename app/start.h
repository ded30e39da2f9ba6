// The one start of every host: the command line (its help, version and refusals), the teachers'
// boards and the report of the ones left out, then the program on the host. The desktop window,
// the browser page and the scripted runner all start through here, so each tells the same things
// in the same words.
#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "board/teacherboards.h"
#include "pc/host.h"

namespace game {

// How a host is started.
struct HostStart {
  // The program's version, for --version ("quibblex VERSION").
  std::string version;
  // Makes the host the game runs on, once the command line has been read.
  std::function<std::unique_ptr<pc::Host>(const GameOptions&)> makeHost;
  // For a host that keeps the teachers' boards itself (the page): installs them and reports
  // them its own way. Empty: the boards folder and the board files of the command line are read.
  std::function<void()> installKeptBoards;
  // Runs the program on the host made by makeHost. Empty: the game as it is (RunQuibblex).
  std::function<int(pc::Host&, const GameOptions&)> run;
  // Lines added after the usage of --help (the desktop names its boards folder and errors file).
  std::string helpNotes;
  // Told of the boards read at start, before the host is made (the desktop shows the ones left
  // out in a window). Empty: the terminal report is all.
  std::function<void(const TeacherBoardsReport&)> boardsRead;
};

// Reads and installs the teachers' boards of a start and tells on `messages` every board left
// out, every misnamed file of the folder and a folder that cannot be read, as
// "quibblex: boards left out of the chooser:" and one indented line each. The report's
// folderFault is set when the folder asked for is missing, no folder or unreadable.
TeacherBoardsReport ReadBoardsAtStart(const StartBoards& boards, std::ostream& messages);

// The whole start from the words after the program name (`out` for the help and the version,
// `err` for refusals and the boards left out): the program's exit status.
int StartQuibblex(const std::vector<std::string>& arguments, const HostStart& start,
                  std::ostream& out, std::ostream& err);

}  // namespace game
