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
  pc::TraceStartupStep("main");
  pc::GuardStandardStreams("quibblex", kUsageErrorStatus);
  HostStart start;
  start.version = kQuibblexVersion;
  start.helpNotes = pc::BoardsHelpText(DefaultBoardsFolder(), BoardsErrorsFile());
  start.boardsRead = [](const TeacherBoardsReport& report) {
    pc::ShowLeftOutBoards(report.errors, BoardsErrorsFile());  // before the window and the setup
  };
  start.makeHost = [](const GameOptions& options) {
    return std::make_unique<pc::SdlHost>(!options.window);
  };
  start.run = [](pc::Host& host, const GameOptions& options) {
    if (!options.classroom) return RunQuibblex(host);
    return RunQuibblexWithClassroom(static_cast<pc::SdlHost&>(host), options);
  };
  return StartQuibblex(std::vector<std::string>(argv + 1, argv + argc), start, std::cout,
                       std::cerr);
}
