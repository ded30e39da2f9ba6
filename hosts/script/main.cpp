// quibblex-script: plays the game on the headless host from a script of keys, waits, snapshots
// and state dumps, and prints one line on how the run ended.
//   quibblex-script SCRIPT --out DIR [--sound-log FILE] [--no-graphics] [--time HH:MM[:SS]]
//                   [--boards DIR] [--events FILE]
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/gamestate.h"
#include "app/program.h"
#include "app/start.h"
#include "quibblex_version.h"
#include "hosts/script/runner.h"
#include "hosts/script/script.h"
#include "pc/printablename.h"
#include "pc/stdstreams.h"

namespace {

const char kUsage[] =
    "usage: quibblex-script SCRIPT --out DIR [--sound-log FILE] [--no-graphics] [--time HH:MM[:SS]]\n"
    "                       [--boards DIR] [--events FILE]\n"
    "       quibblex-script --help | --version";

int UsageError(const std::string& message) {
  std::cerr << "quibblex-script: " << message << "\n" << kUsage << "\n";
  return hosts::script::kBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
  pc::GuardStandardStreams("quibblex-script", hosts::script::kBadUsage);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string scriptPath;
  hosts::script::RunOptions options;
  bool haveOut = false;
  std::string boardsFolder;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (arg == "--out") {
      if (!value(options.outDir)) return UsageError("--out needs a folder");
      haveOut = true;
    } else if (arg == "--sound-log") {
      if (!value(options.soundLogPath)) return UsageError("--sound-log needs a file");
    } else if (arg == "--events") {
      if (!value(options.eventsPath)) return UsageError("--events needs a file");
    } else if (arg == "--boards") {
      if (!value(boardsFolder)) return UsageError("--boards needs a folder");
    } else if (arg == "--no-graphics") {
      options.noGraphics = true;
    } else if (arg == "--time") {
      std::string time;
      if (!value(time) || !hosts::script::ParseTimeOfDay(time, options.startTime)) {
        return UsageError("--time needs HH:MM or HH:MM:SS");
      }
    } else if (arg == "-h" || arg == "--help") {
      std::cout << kUsage << "\n";
      return 0;
    } else if (arg == "--version") {
      std::cout << "quibblex-script " << kQuibblexVersion << "\n";
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      return UsageError("unknown option '" + arg + "'");
    } else if (scriptPath.empty()) {
      scriptPath = arg;
    } else {
      return UsageError("more than one script given");
    }
  }
  if (scriptPath.empty()) return UsageError("no script given");
  if (!haveOut || options.outDir.empty()) return UsageError("no output folder given (--out DIR)");

  std::string text;
  const std::string readFault = hosts::script::ReadScriptFile(scriptPath, text);
  if (!readFault.empty()) {
    std::cerr << pc::PrintableName(scriptPath) << ": " << readFault << "\n";
    return hosts::script::kBadUsage;
  }
  const hosts::script::ParsedScript script = hosts::script::ParseScript(text);
  if (script.error) {
    std::cerr << pc::PrintableName(scriptPath) << ":" << script.error->line << ": " << script.error->message << "\n";
    return hosts::script::kBadUsage;
  }

  // The boards of the folder, read and told as the game's own start reads and tells them; a
  // folder that cannot be read stops the run before the program starts.
  if (!boardsFolder.empty()) {
    game::StartBoards boards;
    boards.folder = boardsFolder;
    boards.folderGiven = true;
    boards.writeErrorsFile = false;  // the user's report of the desktop game stays theirs
    if (!game::ReadBoardsAtStart(boards, std::cerr).folderFault.empty())
      return hosts::script::kBadUsage;
  }

  const hosts::script::RunReport report = hosts::script::RunScript(
      script.commands, options, [](pc::Host& host) { return game::RunQuibblex(host); }, game::game,
      [] { return game::ProgramEndPlace(); });
  for (const std::string& message : report.messages) std::cerr << message << "\n";
  std::cout << report.summary << std::endl;
  return report.exitStatus;
}
