// The game in a desktop window: full-screen (or in a window with --window), Alt+Enter switches,
// real sound. The teacher's own boards are read at start: the boards folder, the folder given
// with --boards DIR, or the board files named on the command line; boards left out are told in a
// window before the setup as well as on the terminal.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/start.h"
#include "hosts/desktop/boards_notice.h"
#include "hosts/desktop/classroom_start.h"
#include "hosts/desktop/sdl_host.h"
#include "hosts/desktop/startup_trace.h"
#include "pc/stdstreams.h"
#include "quibblex_version.h"

int main(int argc, char** argv) {
  hosts::desktop::TraceStartupStep("main");
  pc::GuardStandardStreams("quibblex", game::kUsageErrorStatus);
  game::HostStart start;
  start.version = kQuibblexVersion;
  start.helpNotes =
      hosts::desktop::BoardsHelpText(game::DefaultBoardsFolder(), game::BoardsErrorsFile());
  start.boardsRead = [](const game::TeacherBoardsReport& report) {
    // Before the window and the setup.
    hosts::desktop::ShowLeftOutBoards(report.errors, game::BoardsErrorsFile());
  };
  start.makeHost = [](const game::GameOptions& options) {
    return std::make_unique<hosts::desktop::SdlHost>(!options.window);
  };
  start.run = [](pc::Host& host, const game::GameOptions& options) {
    if (!options.classroom) return game::RunQuibblex(host);
    return RunQuibblexWithClassroom(static_cast<hosts::desktop::SdlHost&>(host), options);
  };
  return game::StartQuibblex(std::vector<std::string>(argv + 1, argv + argc), start, std::cout,
                             std::cerr);
}
