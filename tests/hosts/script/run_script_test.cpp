// A whole scripted run with small stand-in programs: the summary line and exit status for each
// way a run ends, and the files a run writes.
#include "hosts/script/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "pc/machine.h"

namespace {

namespace fs = std::filesystem;

// Each test hands script text and a small program to RunText, which parses the script, passes the
// commands to RunScript and returns its report. The programs power on the machine first and then
// take keys through ReadKey, which polls and rests until one arrives. The report's summary and
// exit status are compared with exact expected values. Output goes to a folder under the system's
// temporary directory that TestDir empties beforehand, and ReadFile brings the written files back
// for comparison.
std::string ReadKey() {
  std::string text;
  while ((text = pc::ReadKeyNoWait()).empty()) pc::IdleForKey();
  return text;
}

std::string ReadFile(const fs::path& path) {
  // A file that is missing or cannot be opened gives an empty string, not an exception, so the
  // caller's comparison fails with a readable message. Binary mode keeps line ends exactly as
  // written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path TestDir() {
  // The folder carries the running test's name, so tests do not share output. For a parameterised
  // test that name ends in "/" and an index, which puts each case in a subfolder of its own.
  const fs::path dir = fs::temp_directory_path() /
                       ("qx-runner-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  // Clears what an earlier run left behind, so a stale file cannot satisfy a check. The folder is
  // not created again here: a test that needs it to exist must make it.
  fs::remove_all(dir);
  return dir;
}

hosts::script::RunReport RunText(const std::string& script,
                                 const std::function<int(pc::Host&)>& program,
                                 const hosts::script::RunOptions& options,
                                 const game::GameState& state = game::GameState{}) {
  const hosts::script::ParsedScript parsed = hosts::script::ParseScript(script);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
  // return a report.
  EXPECT_FALSE(parsed.error);
  return hosts::script::RunScript(parsed.commands, options, program, state,
                                  [] { return std::string("the end"); });
}

// One way for a run to end. The program is a plain function pointer, so its lambda must not
// capture anything.
struct EndCase {
  const char* what;
  const char* script;
  int (*program)(pc::Host&);
  const char* summary;
  int exitStatus;
};

class RunEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(RunEndTest, SummaryLineAndExitStatus) {
  hosts::script::RunOptions options;
  options.outDir = TestDir().string();
  const hosts::script::RunReport report = RunText(GetParam().script, GetParam().program, options);
  EXPECT_EQ(report.summary, GetParam().summary) << GetParam().what;
  EXPECT_EQ(report.exitStatus, GetParam().exitStatus) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RunEndTest,
    testing::Values(
        EndCase{"ends on the second key", "key a\nwait 18t\nkey b c\n",
                [](pc::Host& host) {
                  pc::PowerOn(host);
                  ReadKey();
                  // The script's 18-tick wait holds "b" back, so this second read returns at tick
                  // 18. The program then ends and "c" is never taken.
                  ReadKey();
                  return 5;
                },
                "program ended (the end) with status 5 at tick 18", 5},
        EndCase{"waits for a key", "key a\nwait 2s\n",
                [](pc::Host& host) {
                  pc::PowerOn(host);
                  // The loop takes "a" at tick 0 and waits again. The script's two seconds are
                  // about 36.4 ticks, and the summary gives the whole number, 36.
                  for (;;) ReadKey();
                  // Not reached, but it makes the lambda's return type int; without it the type
                  // would be void and the lambda would not fit the function pointer.
                  return 0;
                },
                "program waiting for a key at tick 36", 0},
        EndCase{"never waits for a key", "",
                [](pc::Host& host) {
                  pc::PowerOn(host);
                  // Rests without ever polling for a key, so the run can only stop at its time
                  // limit. The script is empty, so the 48 hours count from tick 0: 172800 seconds
                  // at about 18.2 ticks each is roughly 3.146 million ticks.
                  for (;;) pc::IdleUntilTicksPassed(pc::TickCount(), 1000);
                  return 0;
                },
                "program still busy at tick 3146085: no key wait in 48 hours of machine time "
                "after the script",
                0},
        EndCase{"fails", "key a\n",
                [](pc::Host& host) -> int {
                  // This lambda has no return statement, so the "-> int" on it is what lets it
                  // match the function pointer type.
                  pc::PowerOn(host);
                  ReadKey();
                  // 09:00 falls inside a tick: three tick counts on is 2.x ticks after the start.
                  pc::IdleUntilTicksPassed(pc::TickCount(), 3);
                  throw std::out_of_range("board index 9");
                },
                "program stopped by an unexpected error (board index 9) at tick 2", 4}));

TEST(RunScriptTest, WritesSnapshotsStateAndSoundLog) {
  const fs::path dir = TestDir();
  hosts::script::RunOptions options;
  // Two levels that do not exist yet: the run itself has to create them before it can write there.
  options.outDir = (dir / "deep" / "out").string();
  options.soundLogPath = (dir / "sound.log").string();
  game::GameState state;
  state.teamCount = 3;
  const hosts::script::RunReport report = RunText(
      "key a\nsnap one\nstate one\n",
      [](pc::Host& host) {
        pc::PowerOn(host);
        pc::PrintText("HELLO", true);
        pc::PlayTone(440, 3);
        pc::Beep();
        for (;;) ReadKey();
        return 0;
      },
      options, state);
  EXPECT_EQ(report.exitStatus, 0);
  // The script has no wait, so taking the key and writing both files leave virtual time at tick 0.
  EXPECT_EQ(report.summary, "program waiting for a key at tick 0");
  // The sixth character is a blank from the rest of the screen row, which shows that the text ends
  // after HELLO.
  EXPECT_EQ(ReadFile(dir / "deep" / "out" / "one.txt").substr(0, 6), "HELLO ");
  EXPECT_TRUE(fs::exists(dir / "deep" / "out" / "one.png"));
  EXPECT_EQ(ReadFile(dir / "deep" / "out" / "one.state").substr(0, 12), "teamCount=3\n");
  const std::string log = ReadFile(dir / "sound.log");
  EXPECT_EQ(log.substr(0, log.find('\n')), "0.00 440 3.00 tone");
  // The beep is started after the tone, so it is looked for anywhere in the log and not on the
  // first line.
  EXPECT_NE(log.find(" beep\n"), std::string::npos) << log;
}

TEST(RunScriptTest, AnOutputFileThatCannotBeWrittenStopsTheRun) {
  const fs::path dir = TestDir();
  fs::create_directories(dir);
  // A folder of that name makes opening the file fail whatever rights the test runs with, which a
  // read-only file would not.
  fs::create_directories(dir / "one.txt");  // a folder where the snapshot should go
  hosts::script::RunOptions options;
  options.outDir = dir.string();
  const hosts::script::RunReport report = RunText(
      "snap one\n",
      [](pc::Host& host) {
        pc::PowerOn(host);
        for (;;) ReadKey();
        return 0;
      },
      options);
  EXPECT_EQ(report.exitStatus, hosts::script::kBadUsage);
  EXPECT_EQ(report.summary, "runner stopped: cannot write " + (dir / "one").string() + ".txt");
}

}  // namespace
