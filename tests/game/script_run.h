// Runs whole games through the quibblex-script program into a fresh folder and reads back what
// the run wrote: screen snapshots as rows of cells, state files as fields, the sound log.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gametest {

struct SoundLogEntry {
  double startTicks = 0;
  int frequencyHz = 0;
  double lengthTicks = 0;
  std::string kind;
};

class ScriptRun {
 public:
  int exitStatus = -1;
  std::string summary;  // the runner's one line on stdout
  std::string errors;   // what it wrote to stderr
  std::filesystem::path dir;

  // The 25 rows of snapshot NAME, each split into its cells (one UTF-8 character each).
  std::vector<std::vector<std::string>> Cells(const std::string& snap) const;
  // Row `row` (from 1) of snapshot NAME, cells `first` to `last` (from 1) joined.
  std::string Text(const std::string& snap, int row, int first, int last) const;
  std::string RawFile(const std::string& fileName) const;
  // The fields of NAME.state; texts keep their quotes (see StateText).
  std::map<std::string, std::string> State(const std::string& name) const;
  int StateNumber(const std::string& name, const std::string& field) const;
  std::string StateText(const std::string& name, const std::string& field) const;
  std::vector<SoundLogEntry> SoundLog() const;
};

// The script text starts with the setup of the game: three teams A, B, C named ALPHA, BETA and
// GAMMA, no clock, sound off, so that the run waits in the board chooser.
extern const char kSetupThreeTeams[];

// Runs `script` (its text) with extra command-line options; `name` names the run's folder, and
// "{dir}" in the options stands for it.
ScriptRun RunScriptText(const std::string& name, const std::string& script,
                        const std::string& options = "");
// Runs a script of tests/game/scripts/.
ScriptRun RunScriptFile(const std::string& fileName, const std::string& options = "");

// The text `text` cut or filled with blanks to `width` characters.
std::string Padded(const std::string& text, std::size_t width);

}  // namespace gametest
