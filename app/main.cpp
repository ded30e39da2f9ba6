// The game in a desktop window: full-screen, Alt+Enter for a window, real sound. The teacher's
// own boards are read at start: the boards folder, the folder given with --boards DIR, or the
// board files named on the command line.
#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"
#include "board/teacherboards.h"
#include "platform/sdl/sdl_host.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  StartBoards boards;
  std::string error = TakeBoardArguments(args, boards);
  if (error.empty() && !args.empty()) error = "unknown option '" + args.front() + "'";
  if (!error.empty()) {
    std::cerr << "quibblex: " << error << "\nusage: quibblex [--boards DIR] [FILE.board...]\n";
    return 2;
  }
  LoadStartBoards(boards, std::cerr);
  pc::SdlHost host;
  return RunQuibblex(host);
}
