// Running quibblex-script from the tests and reading its files back.
#include "tests/game/script_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gametest {

namespace fs = std::filesystem;

// The text ends in a newline, so a test can append its own script lines straight after it.
const char kSetupThreeTeams[] =
    "# Three teams: A ALPHA, B BETA, C GAMMA; no clock; no sound.\n"
    "key 3 a a l p h a enter space b b e t a enter space c g a m m a enter space n n\n";

namespace {

// Reads the whole file as raw bytes, so line ends and UTF-8 come back as written. A file that
// cannot be opened throws; an empty one gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first byte of each character tells its length: the arrow U+25BA starts with 0xE2, so its
// three bytes become one cell. A character cut off at the end of the row gives a shorter last
// cell.
std::vector<std::string> SplitCells(const std::string& row) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < row.size();) {
    // Where char is signed, bytes from 0x80 up would be negative and fail each comparison below.
    const auto lead = static_cast<unsigned char>(row[i]);
    std::size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    cells.push_back(row.substr(i, length));
    i += length;
  }
  return cells;
}

// Undoes the quoting of texts in state files: \xHH becomes one byte, and a backslash before
// another character yields that character.
std::string Unquote(const std::string& quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
    throw std::runtime_error("not a quoted text: " + quoted);
  }
  std::string text;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      text += quoted[i];
    } else if (quoted[i + 1] == 'x') {
      text += static_cast<char>(std::stoi(quoted.substr(i + 2, 2), nullptr, 16));
      // With the loop's own step this passes all four characters: for \x41 at index 1, the digits
      // are read from 3 and the loop goes on at 5.
      i += 3;
    } else {
      text += quoted[++i];
    }
  }
  return text;
}

// The runs of this test process, in one folder under the system's temporary folder.
fs::path ProcessFolder() {
  // The process id keeps test processes that run side by side out of each other's folders.
  return fs::temp_directory_path() / ("quibblex-game-test-" + std::to_string(::getpid()));
}

// Removes the process's runs once every test has passed; a failed run stays for a look.
class RunFolderCleanup : public testing::Environment {
 public:
  void TearDown() override {
    if (testing::UnitTest::GetInstance()->Passed()) {
      std::error_code ignored;
      fs::remove_all(ProcessFolder(), ignored);
    }
  }
};

// Registered during static initialisation, before the tests run; GoogleTest owns and deletes the
// object.
[[maybe_unused]] testing::Environment* const kRunFolderCleanup =
    testing::AddGlobalTestEnvironment(new RunFolderCleanup);

// Empties the folder first, so reusing a name within one process replaces the files an earlier
// ScriptRun of that name still reads from.
fs::path RunFolder(const std::string& name) {
  fs::path dir = ProcessFolder() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

ScriptRun Run(const std::string& name, const fs::path& script, const fs::path& dir,
              std::string options) {
  for (std::size_t at; (at = options.find("{dir}")) != std::string::npos;) {
    options.replace(at, 5, dir.string());
  }
  ScriptRun run;
  run.dir = dir;
  const fs::path out = dir / "stdout.txt";
  const fs::path err = dir / "stderr.txt";
  // The paths are quoted for the shell, but the options go in bare so that it splits them into
  // arguments; a test quotes its own paths there.
  const std::string command = std::string("'") + QX_SCRIPT_RUNNER + "' '" + script.string() +
                              "' --out '" + dir.string() + "' --sound-log '" +
                              (dir / "sound.log").string() + "' " + options + " >'" + out.string() +
                              "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  // Anything but a normal exit of the shell is reported as -1.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.summary = ReadFile(out);
  while (!run.summary.empty() && run.summary.back() == '\n') run.summary.pop_back();
  run.errors = ReadFile(err);
  (void)name;
  return run;
}

}  // namespace

// Width counts bytes, not cells, so a multi-byte character takes up several.
std::string Padded(const std::string& text, std::size_t width) {
  std::string padded = text.substr(0, width);
  padded.resize(width, ' ');
  return padded;
}

std::vector<std::vector<std::string>> ScriptRun::Cells(const std::string& snap) const {
  std::istringstream in(ReadFile(dir / (snap + ".txt")));
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(SplitCells(line));
  return rows;
}

// A row outside the snapshot throws, while columns past the row's end just shorten the text. The
// first column must be at least 1, as it is not checked.
std::string ScriptRun::Text(const std::string& snap, int row, int first, int last) const {
  const auto rows = Cells(snap);
  if (row < 1 || row > static_cast<int>(rows.size())) throw std::out_of_range("no such row");
  const auto& cells = rows[row - 1];
  std::string text;
  for (int column = first; column <= last && column <= static_cast<int>(cells.size()); ++column) {
    text += cells[column - 1];
  }
  return text;
}

std::string ScriptRun::RawFile(const std::string& fileName) const { return ReadFile(dir / fileName); }

std::map<std::string, std::string> ScriptRun::State(const std::string& name) const {
  std::istringstream in(ReadFile(dir / (name + ".state")));
  std::map<std::string, std::string> fields;
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    // Splits at the first equals sign, so a=b=c gives field a the value b=c. Lines without one are
    // skipped, and a repeated field keeps its last value.
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return fields;
}

int ScriptRun::StateNumber(const std::string& name, const std::string& field) const {
  const auto fields = State(name);
  const auto it = fields.find(field);
  if (it == fields.end()) throw std::runtime_error("no field " + field + " in " + name);
  return std::stoi(it->second);
}

std::string ScriptRun::StateText(const std::string& name, const std::string& field) const {
  const auto fields = State(name);
  const auto it = fields.find(field);
  if (it == fields.end()) throw std::runtime_error("no field " + field + " in " + name);
  return Unquote(it->second);
}

std::vector<SoundLogEntry> ScriptRun::SoundLog() const {
  std::istringstream in(ReadFile(dir / "sound.log"));
  std::vector<SoundLogEntry> entries;
  SoundLogEntry entry;
  // Reading stops at the first entry that does not parse; the kind must be a single word.
  while (in >> entry.startTicks >> entry.frequencyHz >> entry.lengthTicks >> entry.kind) {
    entries.push_back(entry);
  }
  return entries;
}

ScriptRun RunScriptText(const std::string& name, const std::string& script,
                        const std::string& options) {
  const fs::path dir = RunFolder(name);
  const fs::path scriptPath = dir / (name + ".qxs");
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the runner opens it.
  std::ofstream(scriptPath, std::ios::binary) << script;
  return Run(name, scriptPath, dir, options);
}

ScriptRun RunScriptFile(const std::string& fileName, const std::string& options) {
  // Runs of one script with different options get folders of their own.
  std::string name = fs::path(fileName).stem().string();
  // Options such as "-x 1" add "__x_1" to the folder name; options that differ only in punctuation
  // share a folder.
  for (char c : options) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return Run(name, fs::path(QX_GAME_SCRIPTS) / fileName, RunFolder(name), options);
}

}  // namespace gametest
