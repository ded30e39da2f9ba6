// The setup answered through the real program by the scripted runner: the screen and the game
// state while the last question waits, and the settings the game goes on with.
#include <unistd.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kScriptDir = QX_SETUP_SCRIPT_DIR;

// A file that can't be opened gives an empty string rather than an error, so a missing output
// shows up in the checks on its contents.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Line ends are dropped and a final one adds no extra entry, while empty lines inside the text
// count: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The program runs once, before the first case; the cases then only read its exit status and the
// files it left in out_.
class SetupScriptTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One folder per test process: ctest runs the cases of this suite side by side.
    out_ = fs::path(QX_SETUP_WORK_DIR) / ("out-" + std::to_string(getpid()));
    // Process numbers are reused, so files left by an earlier run must go or they could pass for
    // this run's output.
    fs::remove_all(out_);
    fs::create_directories(out_);
    // The shell opens the summary file itself, so out_ must exist by now. Errors join the summary,
    // and the empty input keeps the program from waiting on a terminal.
    const std::string command = std::string("\"") + QX_SCRIPT_PROGRAM + "\" \"" +
                                (kScriptDir / "setup.qxs").string() + "\" --out \"" +
                                out_.string() + "\" > \"" + (out_ / "summary").string() +
                                "\" 2>&1 < /dev/null";
    const int raw = std::system(command.c_str());
    // system() returns a wait status, not the exit code; -1 stands for a shell that did not exit
    // normally.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  static fs::path out_;
  static int status_;
};

fs::path SetupScriptTest::out_;
int SetupScriptTest::status_ = -1;

TEST_F(SetupScriptTest, RunsToTheBoardChooser) {
  EXPECT_EQ(status_, 0) << ReadFile(out_ / "summary");
  // Searching backwards from position 0 can match only there, so this tests how the summary
  // begins.
  EXPECT_EQ(ReadFile(out_ / "summary").rfind("program waiting for a key", 0), 0u)
      << ReadFile(out_ / "summary");
}

TEST_F(SetupScriptTest, SoundQuestionScreen) {
  const std::vector<std::string> actual = Lines(ReadFile(out_ / "sound-panel.txt"));
  const std::vector<std::string> expected = Lines(ReadFile(kScriptDir / "sound-panel.txt"));
  // Both sizes are asserted, because the loop indexes the two lists together.
  ASSERT_EQ(actual.size(), 25u);
  ASSERT_EQ(expected.size(), 25u);
  for (std::size_t row = 0; row < actual.size(); ++row) {
    EXPECT_EQ(actual[row], expected[row]) << "row " << row + 1;
  }
}

TEST_F(SetupScriptTest, StateWhileTheSoundQuestionWaits) {
  const std::vector<std::string> actual = Lines(ReadFile(out_ / "sound-panel.state"));
  const std::vector<std::string> expected = Lines(ReadFile(kScriptDir / "sound-panel.state"));
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(actual[i], expected[i]);
}

TEST_F(SetupScriptTest, SettingsTheGameGoesOnWith) {
  // The added newline lets the first line match like the others. Matching whole lines keeps
  // clockMinutes=15 from being found in clockMinutes=150.
  const std::string state = "\n" + ReadFile(out_ / "after-setup.state");
  for (const char* line :
       {"teamCount=2", "teamKey[1]=\"Q\"", "teamKey[2]=\"Z\"", "teamKey[3]=\"\"",
        "allTeamKeys=\"QZ\"", "teamName[1]=\"OWLS\"", "teamName[2]=\"BATS\"", "teamName[3]=\"\"",
        "clockOn=1", "clockMinutes=15", "soundSwitch=\"OFF\""}) {
    EXPECT_NE(state.find(std::string("\n") + line + "\n"), std::string::npos) << line;
  }
}

}  // namespace
