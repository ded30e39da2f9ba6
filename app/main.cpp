// The game in a desktop window: full-screen (or in a window with --window), Alt+Enter switches,
// real sound.
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "platform/sdl/sdl_host.h"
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
  pc::SdlHost host(!options.window);
  return RunQuibblex(host);
}
