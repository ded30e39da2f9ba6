// The three programs asked for their help and version (stdout, status 0) and given an unknown
// option (the usage on stderr, status 2), and the game started where there is no display. None
// of these lines opens a window.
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
