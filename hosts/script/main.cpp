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

namespace {

const char kUsage[] =
    "usage: quibblex-script SCRIPT --out DIR [--sound-log FILE] [--no-graphics] [--time HH:MM[:SS]]\n"
    "                       [--boards DIR] [--events FILE]\n"
    "       quibblex-script --help | --version";

int UsageError(const std::string& message) {
  std::cerr << "quibblex-script: " << message << "\n" << kUsage << "\n";
  return runner::kBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string scriptPath;
  runner::RunOptions options;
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
      if (!value(time) || !runner::ParseTimeOfDay(time, options.startTime)) {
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

  std::error_code statusError;
  if (std::filesystem::is_directory(scriptPath, statusError)) {
    std::cerr << scriptPath << ": cannot read the script (a folder)\n";
    return runner::kBadUsage;
  }
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) {
    std::cerr << scriptPath << ": cannot read the script\n";
    return runner::kBadUsage;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    std::cerr << scriptPath << ": cannot read the script\n";
    return runner::kBadUsage;
  }
  const runner::ParsedScript script = runner::ParseScript(text.str());
  if (script.error) {
    std::cerr << scriptPath << ":" << script.error->line << ": " << script.error->message << "\n";
    return runner::kBadUsage;
  }

  // The boards of the folder, read and told as the game's own start reads and tells them; a
  // folder that cannot be read stops the run before the program starts.
  if (!boardsFolder.empty()) {
    StartBoards boards;
    boards.folder = boardsFolder;
    boards.folderGiven = true;
    boards.writeErrorsFile = false;  // the user's report of the desktop game stays theirs
    if (!ReadBoardsAtStart(boards, std::cerr).folderFault.empty()) return runner::kBadUsage;
  }

  const runner::RunReport report = runner::RunScript(
      script.commands, options, [](pc::Host& host) { return RunQuibblex(host); }, game,
      [] { return ProgramEndPlace(); });
  for (const std::string& message : report.messages) std::cerr << message << "\n";
  std::cout << report.summary << std::endl;
  return report.exitStatus;
}
