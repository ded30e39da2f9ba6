// Parsing of runner scripts into commands, with a clear message for the first bad line.
#include "hosts/script/script.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace hosts::script {

namespace {

// Turns script text into checked commands, and reads that text from disk under a size limit. Each
// line loses its comment, is split into words on blanks, and its first word picks the branch that
// checks the arguments and fills one command. The first failure ends parsing with the line number
// and a message. A running total of waits is carried across lines, so the limit applies to the
// script as a whole. The words are views into the caller's text, which has to outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    std::size_t j = i;
    while (j < line.size() && !blank(line[j])) ++j;
    // Trailing blanks leave j equal to i at the end of the line, and this test keeps an empty word
    // out.
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// "30t", "2s", "11m" into cycles; an error message otherwise.
std::optional<pc::Cycles> WaitCycles(std::string_view text, std::string& message) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0) {
    message = "bad wait time '" + std::string(text) + "' (a whole number and t, s or m, e.g. '2s')";
    return std::nullopt;
  }
  // Nine digits hold count to 999999999, so the loop below cannot overflow. Leading zeros count as
  // digits too.
  if (digits > 9) {
    message = "wait time too long '" + std::string(text) + "'";
    return std::nullopt;
  }
  // The unit is everything after the digits, so both "2" and "2sec" end in the bad unit message.
  const std::string_view unit = text.substr(digits);
  long long count = 0;
  for (std::size_t k = 0; k < digits; ++k) count = count * 10 + (text[k] - '0');
  if (unit == "t") return pc::Cycles{count} * pc::kCyclesPerTick;
  if (unit == "s") return pc::SecondsToCycles(double(count));
  if (unit == "m") return pc::SecondsToCycles(double(count) * 60.0);
  message = "bad wait unit in '" + std::string(text) + "' (use t, s or m)";
  return std::nullopt;
}

}  // namespace

bool IsGoodOutputName(std::string_view name) {
  // Refusing a leading dot also rules out "." and "..". Path separators fail the character test
  // below, so an accepted name is a single path component.
  if (name.empty() || name.front() == '.') return false;
  for (char c : name) {
    const bool good = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-' || c == '.';
    if (!good) return false;
  }
  return true;
}

ParsedScript ParseScript(std::string_view text) {
  ParsedScript parsed;
  pc::Cycles waited = 0;  // the waits so far, never past kMaxScriptWaitCycles
  int lineNumber = 0;
  std::size_t at = 0;
  // The test includes text.size() because at then stands on an empty last line: "a\n" takes a
  // second, empty pass. Without a final newline, at ends one past the size and the loop stops.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    // Cut before splitting, so a '#' inside a word starts a comment as well: "wait 2s#x" reads as
    // "wait 2s".
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    // Returns a copy of the result so far, with the commands of the earlier lines still in it.
    auto fail = [&](std::string message) {
      parsed.error = ScriptError{lineNumber, std::move(message)};
      return parsed;
    };
    const std::string_view verb = words[0];
    ScriptCommand command;
    command.line = lineNumber;
    if (verb == "key" || verb == "press") {
      command.kind = verb == "key" ? ScriptCommand::Kind::Key : ScriptCommand::Kind::Press;
      if (words.size() < 2) return fail("missing argument: '" + std::string(verb) + "' needs key names");
      for (std::size_t k = 1; k < words.size(); ++k) {
        auto stroke = ParseKeyChord(words[k]);
        if (!stroke) return fail("unknown key name '" + std::string(words[k]) + "'");
        command.keys.push_back(*stroke);
      }
    } else if (verb == "wait") {
      command.kind = ScriptCommand::Kind::Wait;
      if (words.size() < 2) return fail("missing argument: 'wait' needs a time, e.g. 'wait 2s'");
      if (words.size() > 2) return fail("too many arguments for 'wait'");
      std::string message;
      auto cycles = WaitCycles(words[1], message);
      if (!cycles) return fail(message);
      // Compares with what is left instead of adding first, so the sum cannot overflow. As waited
      // never passes the limit, the difference is never negative, and a wait that exactly fills it
      // is accepted.
      if (*cycles > kMaxScriptWaitCycles - waited)
        return fail("the waits add up to more than 1000 days, the limit of a script");
      waited += *cycles;
      command.waitCycles = *cycles;
    } else if (verb == "snap" || verb == "state") {
      command.kind = verb == "snap" ? ScriptCommand::Kind::Snap : ScriptCommand::Kind::State;
      if (words.size() < 2) return fail("missing argument: '" + std::string(verb) + "' needs a name");
      if (words.size() > 2) return fail("too many arguments for '" + std::string(verb) + "'");
      if (!IsGoodOutputName(words[1])) {
        return fail("bad name '" + std::string(words[1]) +
                    "' (letters, digits, '_', '-' and '.', not starting with '.')");
      }
      command.name = std::string(words[1]);
    } else {
      return fail("unknown command '" + std::string(verb) + "'");
    }
    parsed.commands.push_back(std::move(command));
  }
  return parsed;
}

std::string ReadScriptFile(const std::string& path, std::string& text) {
  std::error_code statusError;
  // The error_code overload does not throw for a missing path; it returns false and the open below
  // reports the failure.
  if (std::filesystem::is_directory(path, statusError)) return "cannot read the script (a folder)";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read the script";
  // One byte past the limit tells a file that is too big without reading all of it.
  text.assign(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end of the file early sets the fail bit, which is normal here, so only bad()
  // counts as an error and gcount() gives the real length.
  if (in.bad()) return "cannot read the script";
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    // Leaves the caller no truncated script to parse by mistake.
    text.clear();
    return "the script has more than " + std::to_string(kMaxScriptBytes) +
           " bytes, the limit of a script";
  }
  return "";
}

}  // namespace hosts::script
