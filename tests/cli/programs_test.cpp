// The three programs asked for their help and version (stdout, status 0) and given an unknown
// option (the usage on stderr, status 2); every command that prints, with its output on a full
// disk or a closed stdout (a failure, status 2); the game started where there is no display.
// None of these lines opens a window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "quibblex_version.h"

namespace {

namespace fs = std::filesystem;

struct RunOutput {
  int status = -1;
  std::string out, err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// `environment` goes before the program, e.g. "env -u DISPLAY".
RunOutput RunProgram(const std::string& program, const std::string& arguments,
                     const std::string& environment = "") {
  // One folder per test, so that tests running side by side keep their outputs apart.
  const fs::path dir = fs::path(QX_CLI_WORK_DIR) /
                       std::to_string(std::hash<std::string>{}(
                           testing::UnitTest::GetInstance()->current_test_info()->name()));
  fs::create_directories(dir);
  const std::string out = (dir / (program + ".out")).string(), err = (dir / (program + ".err")).string();
  const std::string command = environment + " \"" + std::string(QX_BIN_DIR) + "/" + program + "\" " + arguments +
                              " > \"" + out + "\" 2> \"" + err + "\" < /dev/null";
  const int raw = std::system(command.c_str());
  RunOutput output;
  output.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  output.out = ReadFile(out);
  output.err = ReadFile(err);
  return output;
}

class ProgramCommandLine : public testing::TestWithParam<const char*> {};

TEST_P(ProgramCommandLine, HelpAndVersionGoToStdoutAndAnUnknownOptionIsStatus2) {
  const std::string program = GetParam();

  const RunOutput help = RunProgram(program, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: " + program + " ", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");

  const RunOutput version = RunProgram(program, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, program + " " + kQuibblexVersion + "\n");
  EXPECT_EQ(version.err, "");

  const RunOutput unknown = RunProgram(program, "--no-such-option");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("usage: " + program + " "), std::string::npos) << unknown.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramCommandLine,
                         testing::Values("quibblex", "quibblex-boards", "quibblex-script"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) if (c == '-') c = '_';
                           return name;
                         });

// Output that could not be written is a failure told on stderr, never a cut or empty file with
// status 0: each command that prints, with stdout on a full disk and with stdout closed.
TEST(ProgramOutput, OutputThatCannotBeWrittenIsAFailureWithAMessage) {
  const fs::path dir = fs::path(QX_CLI_WORK_DIR) / "output";
  fs::create_directories(dir);
  const std::string script = (dir / "wait.qxs").string();
  std::ofstream(script) << "wait 1t\n";
  const struct {
    const char* program;
    std::string arguments;
  } commands[] = {
      {"quibblex", "--help"},
      {"quibblex", "--version"},
      {"quibblex-boards", "--help"},
      {"quibblex-boards", "--version"},
      {"quibblex-boards", "list"},
      {"quibblex-boards", "key Sample"},  // more than a stdio buffer
      {"quibblex-boards", "check"},
      {"quibblex-boards", "new Volcano"},
      {"quibblex-script", "--help"},
      {"quibblex-script", "--version"},
      {"quibblex-script", script + " --out " + (dir / "out").string()},  // the summary line
  };
  for (const auto& command : commands) {
    for (const char* stdoutTo : {"> /dev/full", ">&-"}) {
      const std::string err = (dir / "err").string();
      const std::string line = "\"" + std::string(QX_BIN_DIR) + "/" + command.program + "\" " +
                               command.arguments + " " + stdoutTo + " 2> \"" + err +
                               "\" < /dev/null";
      const int raw = std::system(line.c_str());
      const std::string what = std::string(command.program) + " " + command.arguments + " " + stdoutTo;
      ASSERT_TRUE(WIFEXITED(raw)) << what;
      EXPECT_EQ(WEXITSTATUS(raw), 2) << what;
      const std::string message = std::string(command.program) + ": the output could not be written";
      EXPECT_NE(ReadFile(err).find(message), std::string::npos) << what << ": " << ReadFile(err);
    }
  }
}

// A file name with control characters (an escape sequence that would recolour the terminal, a
// newline that would split a line) is shown with those bytes escaped, as \xHH, in every message.
TEST(ProgramMessages, ControlCharactersInFileNamesAreEscaped) {
  const fs::path dir = fs::path(QX_CLI_WORK_DIR) / "names";
  fs::remove_all(dir);
  fs::create_directories(dir / "boards");
  const std::string red = "\x1b[31m";
  std::ofstream(dir / "boards" / ("Bad" + red + ".board")) << "name: Bad\n";
  std::ofstream(dir / "boards" / "Two\nLines.BOARD") << "name: Two\n";
  std::ofstream(dir / "wait.qxs") << "wait 1t\n";
  const std::string d = dir.string();
  const struct {
    const char* program;
    std::string arguments;  // single-quoted for the shell
    std::string shown;      // what stderr must hold
  } commands[] = {
      {"quibblex", "'" + red + "notes.txt'", "'\\x1B[31mnotes.txt' is not a board file"},
      {"quibblex-boards", "check '" + d + "/boards'", "/Bad\\x1B[31m.board:1: "},
      {"quibblex-boards", "check '" + d + "/boards'", "/Two\\x0ALines.BOARD: the game reads only"},
      {"quibblex-boards", "key '" + d + "/boards/Bad" + red + ".board'", "/Bad\\x1B[31m.board:1: "},
      {"quibblex-boards", "key '" + red + "Quiz'", "no board named \"\\x1B[31mQuiz\""},
      {"quibblex-boards", "new 'Quiz" + red + "'", "name \"Quiz\\x1B[31m\" holds"},
      {"quibblex-script", "'" + d + "/" + red + ".qxs' --out '" + d + "/out'",
       "/\\x1B[31m.qxs: cannot read the script"},
      {"quibblex-script", "'" + d + "/wait.qxs' --out '/dev/null/" + red + "'",
       "cannot make the output folder /dev/null/\\x1B[31m"},
  };
  for (const auto& command : commands) {
    const RunOutput run = RunProgram(command.program, command.arguments);
    const std::string what = std::string(command.program) + " " + command.arguments;
    EXPECT_NE(run.err.find(command.shown), std::string::npos) << what << "\n" << run.err;
    for (const char c : run.out + run.err) {
      EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 32) << what << "\n" << run.err;
    }
  }
}

TEST(GameCommandLine, ABadLineNamesWhatIsWrong) {
  for (const char* line : {"--boards", "notes.txt", "-w"}) {
    const RunOutput run = RunProgram("quibblex", line);
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_EQ(run.err.rfind("quibblex: ", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// Where there is no display, the one line on the terminal is the game's reason: no library
// speaks first, and no sound device is looked for.
TEST(GameCommandLine, WithoutADisplayTheReasonIsTheOnlyMessage) {
  const fs::path home = fs::path(QX_CLI_WORK_DIR) / "no-display-home";
  fs::create_directories(home / ".local/share/quibblex");
  const RunOutput run = RunProgram(
      "quibblex", "--window",
      "timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "
      "-u SDL_AUDIODRIVER -u XDG_DATA_HOME HOME=\"" + home.string() + "\"");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "This program requires color/graphics capabilites.\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(home / ".local/share/quibblex/boards-errors.txt"));
}

}  // namespace
