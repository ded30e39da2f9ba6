// The game in a desktop window: full-screen (or in a window with --window), Alt+Enter switches,
// real sound. The teacher's own boards are read at start: the boards folder, the folder given
// with --boards DIR, or the board files named on the command line.
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "board/teacherboards.h"
#include "hosts/desktop/classroom_start.h"
#include "hosts/desktop/sdl_host.h"
#include "quibblex_version.h"

int main(int argc, char** argv) {
  const GameOptions options = ParseGameOptions(std::vector<std::string>(argv + 1, argv + argc));
  switch (options.action) {
    case StartAction::Help:
      std::cout << kGameUsage;
      return 0;
    case StartAction::Version:
      std::cout << "quibblex " << kQuibblexVersion << "\n";
      return 0;
    case StartAction::UsageError:
      std::cerr << "quibblex: " << options.error << "\n" << kGameUsage;
      return kUsageErrorStatus;
    case StartAction::Play:
      break;
  }
  StartBoards boards;
  boards.folder = options.boardsFolder;
  boards.folderGiven = !options.boardsFolder.empty();
  boards.files = options.boardFiles;
  LoadStartBoards(boards, std::cerr);
  pc::SdlHost host(!options.window);
  if (options.classroom) return RunQuibblexWithClassroom(host, options.classroomPort);
  return RunQuibblex(host);
}
