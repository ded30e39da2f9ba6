// The runner's script language: one command a line ("key", "press", "wait", "snap", "state"),
// "#" starts a comment, blank lines are ignored. Parsing checks every line before a run starts.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/script/headless_host.h"
#include "pc/pctime.h"

namespace hosts::script {

struct ScriptCommand {
  enum class Kind { Key, Press, Wait, Snap, State };
  Kind kind = Kind::Key;
  std::vector<KeyChord> keys;  // Key, Press
  pc::Cycles waitCycles = 0;        // Wait
  std::string name;                 // Snap, State: the file name without extension
  int line = 0;                     // line number in the script, from 1
};

struct ScriptError {
  int line = 0;
  std::string message;  // e.g. "unknown key name 'ctr+a'"
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;  // the first bad line; commands are then incomplete
};

// The waits of one script add up to at most 1000 days of machine time, far more than any game
// needs and far from where the machine's clock would run over.
inline constexpr pc::Cycles kMaxScriptWaitCycles = 1000 * 86400 * pc::kTimerHz;

ParsedScript ParseScript(std::string_view text);

// A script holds at most this many bytes (a whole game's keys take a few kilobytes); a bigger
// file, or an endless one such as a device, is a bad script.
inline constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;

// Reads the script file at `path` into `text`, at most kMaxScriptBytes of it; the reason it
// cannot be used ("cannot read the script", "the script has more than ... bytes"), or "".
std::string ReadScriptFile(const std::string& path, std::string& text);

// Names for snapshot and state files: letters, digits, "_", "-" and ".", not starting with ".".
bool IsGoodOutputName(std::string_view name);

}  // namespace hosts::script
