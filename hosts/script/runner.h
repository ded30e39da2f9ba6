// Runs a parsed script against a program on the headless host: turns the script's commands into
// host commands, writes the snapshot, state and sound-log files, and sums up how the run ended.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/gamestate.h"
#include "hosts/script/headless_host.h"
#include "hosts/script/script.h"

namespace hosts::script {

struct RunOptions {
  std::string outDir;            // created if missing
  std::string soundLogPath;      // empty: no sound log
  std::string eventsPath;        // empty: no events file
  bool noGraphics = false;
  pc::Cycles startTime = pc::SecondsToCycles(9 * 3600.0);
};

struct RunReport {
  std::string summary;                // the one line for stdout
  int exitStatus = 0;
  std::vector<std::string> messages;  // for stderr: program reports, warnings, errors
};

// The exit statuses of the runner besides the program's own.
inline constexpr int kBadUsage = 2;     // bad command line or script, or files that cannot be written
inline constexpr int kRunnerFault = 4;  // the program stopped with an unexpected error

// Runs `program` with the commands. `state` is the game state "state" commands write, and
// `endPlace` names where the program ended (both read when needed).
RunReport RunScript(const std::vector<ScriptCommand>& commands, const RunOptions& options,
                    const std::function<int(pc::Host&)>& program, const game::GameState& state,
                    const std::function<std::string()>& endPlace);

// "HH:MM" or "HH:MM:SS" into machine time of day; false when malformed or out of range.
bool ParseTimeOfDay(const std::string& text, pc::Cycles& at);

}  // namespace hosts::script
