// Runs the quibblex-script program itself on small scripts: its summary line, exit status,
// error messages and the files it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so a test that expects
// empty content must check that the file exists as well. Binary mode keeps the bytes as the
// program wrote them.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts the bytes that begin a character, skipping the continuation bytes of the form 10xxxxxx.
// The two bytes C3 A9 make one character: C3 is counted and A9 is not.
std::size_t Utf8Length(const std::string& text) {
  std::size_t characters = 0;
  for (unsigned char byte : text) {
    if ((byte & 0xC0) != 0x80) ++characters;
  }
  return characters;
}

struct RunOutput {
  // Stays -1 when there was no normal exit; real exit statuses run from 0 to 255, so the two
  // cannot be confused.
  int status = -1;
  std::string out, err;
};

// Gives each test a folder named after it, for its script, the program's output files and the
// captured stdout and stderr. The usual order is Script, then Run, then looking at the files.
class ScriptProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(QX_CLI_WORK_DIR) / testing::UnitTest::GetInstance()->current_test_info()->name();
    // What an earlier run left must go first, or the checks that a file was not written would fail
    // on old files. The folder is left in place after the test, for a look at a failure.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  // The name is fixed, so a second call in the same test replaces the first script. The stream is
  // a temporary that closes at the end of its statement, so the text is on disk before the path is
  // returned.
  fs::path Script(const std::string& text) {
    const fs::path path = dir_ / "test.qxs";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // `asUser` goes before the program, e.g. to run it as another user.
  RunOutput Run(const std::string& arguments, const std::string& asUser = "") {
    // The arguments go to the shell without quotes so that it splits them into words; a path among
    // them must therefore have no spaces. Input comes from /dev/null, so the program cannot sit
    // waiting on a terminal.
    const std::string command = asUser + " \"" + QX_SCRIPT_PROGRAM + "\" " + arguments + " > \"" +
                                (dir_ / "stdout").string() + "\" 2> \"" + (dir_ / "stderr").string() +
                                "\" < /dev/null";
    const int raw = std::system(command.c_str());
    RunOutput output;
    // std::system gives a wait status, not the exit code, which must be taken out of it and is
    // there only after a normal exit.
    output.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    output.out = ReadFile(dir_ / "stdout");
    output.err = ReadFile(dir_ / "stderr");
    return output;
  }

  // This folder is not made here: the program makes it itself, and some tests rely on its absence
  // to show that nothing was run.
  std::string Out() const { return (dir_ / "out").string(); }

  fs::path dir_;
};

TEST_F(ScriptProgramTest, BadScriptLineStopsBeforeTheProgramStarts) {
  const fs::path script = Script("key 2\n# fine\nkey ctr+a\nsnap never\n");
  const RunOutput run = Run(script.string() + " --out " + Out());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, script.string() + ":3: unknown key name 'ctr+a'\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(dir_ / "out" / "never.txt"));
}

// In turn: no --out, --out without a value, an hour past the day's end, an hour of one digit, an
// unknown option, no script, and a script that does not exist. Only the status and the presence of
// some message are fixed here, not its wording.
TEST_F(ScriptProgramTest, BadCommandLinesAreUsageErrors) {
  const std::string script = Script("snap a\n").string();
  for (const std::string& arguments :
       {script, script + " --out", script + " --out " + Out() + " --time 25:00",
        script + " --out " + Out() + " --time 9:00", script + " --out " + Out() + " --colour",
        "--out " + Out(), dir_.string() + "/missing.qxs --out " + Out()}) {
    const RunOutput run = Run(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err, "") << arguments;
    EXPECT_EQ(run.out, "") << arguments;
  }
}

// The program ends by itself at tick 0, yet the snapshot, the picture and the state asked for by
// the script are still written, and show the message that ended it.
TEST_F(ScriptProgramTest, WithoutGraphicsTheStartUpMessageEndsTheProgram) {
  const fs::path script = Script("snap start\nstate start\n");
  const RunOutput run = Run(script.string() + " --out " + Out() + " --no-graphics --sound-log " +
                            (dir_ / "sound.log").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "program ended (start-up: no colour graphics) with status 1 at tick 0\n");
  const std::string text = ReadFile(dir_ / "out" / "start.txt");
  const std::string message = "This program requires color/graphics capabilites.";
  // The first 81 bytes are one full row: the message, blanks up to 80 columns, and the line break.
  EXPECT_EQ(text.substr(0, 81), message + std::string(80 - message.size(), ' ') + "\n");
  EXPECT_TRUE(fs::exists(dir_ / "out" / "start.png"));
  EXPECT_NE(ReadFile(dir_ / "out" / "start.state").find("teamCount=0\n"), std::string::npos);
  // Needed beside the next check, since ReadFile gives an empty string for a missing file too. The
  // log is made even when no sound was played.
  EXPECT_TRUE(fs::exists(dir_ / "sound.log"));
  EXPECT_EQ(ReadFile(dir_ / "sound.log"), "");
}

TEST_F(ScriptProgramTest, AnswersTheFirstSetupQuestion) {
  const fs::path script = Script(
      "snap teams      # the first question\n"
      "key 2\n"
      "snap keys\n"
      "state keys\n"
      "wait 1m\n");
  // Starting at 23:59:30 and waiting one minute takes the run over midnight, and it must still end
  // normally.
  const RunOutput run = Run(script.string() + " --out " + Out() + " --time 23:59:30");
  EXPECT_EQ(run.status, 0) << run.err;
  // rfind from position 0 can match only at the beginning, so this tests the opening words and
  // leaves the tick number open.
  EXPECT_EQ(run.out.rfind("program waiting for a key at tick ", 0), 0u) << run.out;

  const std::string teams = ReadFile(dir_ / "out" / "teams.txt");
  EXPECT_NE(teams.find("How many teams will play? (1-3)"), std::string::npos) << teams;
  const std::string keys = ReadFile(dir_ / "out" / "keys.txt");
  EXPECT_NE(keys.find("CHOOSING 'TEAM KEYS'"), std::string::npos) << keys;
  const std::string state = ReadFile(dir_ / "out" / "keys.state");
  EXPECT_NE(state.find("teamCount=2\n"), std::string::npos) << state;
  EXPECT_NE(state.find("keyPress.text=\"2\"\n"), std::string::npos) << state;
  // A text snapshot is 25 rows of 80 characters, trailing blanks kept.
  std::istringstream rows(keys);
  int count = 0;
  // getline gives no extra row after a final line break, so the count is 25 with or without one.
  for (std::string row; std::getline(rows, row); ++count) {
    EXPECT_EQ(Utf8Length(row), 80u) << row;
  }
  EXPECT_EQ(count, 25);
}

TEST_F(ScriptProgramTest, WaitsPastTheLimitAreRefusedBeforeTheRun) {
  // Two hundred waits of 999,999,999 minutes would overrun the machine's clock.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "wait 999999999m\n";
  text += "snap end\n";
  const fs::path script = Script(text);
  const RunOutput run = Run(script.string() + " --out " + Out());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, script.string() +
                         ":1: the waits add up to more than 1000 days, the limit of a script\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(dir_ / "out" / "end.txt"));
}

TEST_F(ScriptProgramTest, ASoundLogThatCannotBeWrittenWhollyIsStatus2) {
  // Two teams, no clock, sound on; the first board plays the round's sounds.
  const fs::path script =
      Script("key 2 q o w l s enter space z f o x e s enter space n y\nkey enter\n");
  // /dev/full can be opened but refuses the bytes written to it, so this reaches the failure of
  // the writing itself. The script has to get as far as a sound, or there would be nothing to
  // write.
  const RunOutput run = Run(script.string() + " --out " + Out() + " --sound-log /dev/full");
  EXPECT_EQ(run.status, 2) << run.out << run.err;
  EXPECT_NE(run.err.find("cannot write /dev/full"), std::string::npos) << run.err;
}

// /dev/null is not a folder, so nothing can be made below it, whatever rights the test runs with.
TEST_F(ScriptProgramTest, AnOutputFolderThatCannotBeMadeIsReportedOnStderr) {
  const fs::path script = Script("snap a\n");
  const RunOutput run = Run(script.string() + " --out /dev/null/out");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "cannot make the output folder /dev/null/out\n");
}

TEST_F(ScriptProgramTest, AFolderGivenAsTheScriptIsStatus2) {
  // The folder has a script's name, which shows that the program looks at what the path is and not
  // at its ending.
  fs::create_directories(dir_ / "scripts.qxs");
  const RunOutput run = Run((dir_ / "scripts.qxs").string() + " --out " + Out());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, (dir_ / "scripts.qxs").string() + ": cannot read the script (a folder)\n");
  EXPECT_EQ(run.out, "");
}

// A boards folder is read by the game's own start: misnamed board files are named in the game's
// words and the run goes on; the game's errors file is left alone.
TEST_F(ScriptProgramTest, ABoardsFolderNamesItsMisnamedFilesAsTheGameDoes) {
  const fs::path boards = dir_ / "boards";
  fs::create_directories(boards);
  // Two names come close to the .board ending and are reported; notes.txt does not, and is passed
  // over in silence.
  for (const char* name : {"Quiz.board.txt", "QUIZ.BOARD", "notes.txt"})
    std::ofstream(boards / name) << "name: Quiz\n";
  const fs::path data = dir_ / "data";
  fs::create_directories(data / "quibblex");
  // The program inherits this variable, so the game's data folder lies inside the test's own. It
  // is made beforehand, so a missing errors file at the end cannot be put down to a missing
  // folder. The variable is unset right after the run to keep it from later tests.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  const RunOutput run = Run(Script("snap start\n").string() + " --out " + Out() + " --boards " +
                            boards.string());
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("program waiting for a key at tick ", 0), 0u) << run.out;
  const std::string rule = ": the game reads only files whose names end in \".board\"; "
                           "rename the file to ";
  // The report is sorted, not in the order of creation: in byte order 'U' comes before 'u', so
  // QUIZ.BOARD leads. The advice mends only the ending and keeps the case of the rest.
  EXPECT_EQ(run.err, "quibblex: boards left out of the chooser:\n" "  " +
                         (boards / "QUIZ.BOARD").string() + rule + "QUIZ.board\n" "  " +
                         (boards / "Quiz.board.txt").string() + rule + "Quiz.board\n");
  EXPECT_FALSE(fs::exists(data / "quibblex" / "boards-errors.txt"));
}

// A boards folder that is missing or cannot be read is told as the game tells it, and the run
// stops before the program starts, as for any bad input.
TEST_F(ScriptProgramTest, ABoardsFolderThatCannotBeReadIsStatus2) {
  const fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::none);
  // For root every folder is readable: the runner then runs as the user nobody, when it can.
  std::string asUser;
  // True when no way was found to run the program as somebody who is shut out of the folder; that
  // case is then left out.
  bool lockedReadable = false;
  if (access(locked.c_str(), R_OK) == 0) {
    asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    // A trial as the other user, with three conditions: the runner can be executed, the script can
    // be read, and the locked folder cannot. Any other outcome, a missing setpriv included, gives
    // a status other than 0 and drops the case.
    lockedReadable = std::system((asUser + " test -x " + QX_SCRIPT_PROGRAM + " -a -r " +
                                  Script("snap start\n").string() + " -a ! -r " + locked.string())
                                     .c_str()) != 0;
  }
  const struct {
    fs::path folder;
    const char* reason;
  } cases[] = {{dir_ / "nowhere", ": there is no such folder"},
               {locked, ": the folder cannot be read"}};
  for (const auto& c : cases) {
    // Passes over this case alone, so the missing folder is checked on every machine.
    if (c.folder == locked && lockedReadable) continue;
    const RunOutput run = Run(Script("snap start\n").string() + " --out " + Out() + " --boards " +
                                  c.folder.string(),
                              c.folder == locked ? asUser : "");
    EXPECT_EQ(run.status, 2) << c.folder;
    EXPECT_EQ(run.err, "quibblex: boards left out of the chooser:\n  " + c.folder.string() +
                           c.reason + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(dir_ / "out" / "start.txt"));
  }
  // Gives the permissions back so that SetUp can clear the folder next time. It has to come before
  // GTEST_SKIP, which returns from the test.
  fs::permissions(locked, fs::perms::owner_all);
  if (lockedReadable) GTEST_SKIP() << "a folder without permissions is readable here (root)";
}

// An endless script (a device) or one past the size limit is a bad script, read no further.
TEST_F(ScriptProgramTest, AScriptPastTheSizeLimitIsABadScript) {
  const std::string tooBig = "the script has more than 4194304 bytes, the limit of a script\n";
  // /dev/zero has no end and Run sets no time limit, so a program that read the whole script
  // before measuring it would hang here.
  const RunOutput endless = Run("/dev/zero --out " + Out());
  EXPECT_EQ(endless.status, 2);
  EXPECT_EQ(endless.err, "/dev/zero: " + tooBig);
  EXPECT_EQ(endless.out, "");

  // Each line has 8 bytes, so 524,288 lines make exactly 4,194,304, which is still allowed; the
  // loop adds one more and stops 8 bytes past the limit.
  std::string text;
  while (text.size() <= 4 * 1024 * 1024) text += "wait 1t\n";
  const fs::path script = Script(text);
  const RunOutput big = Run(script.string() + " --out " + Out());
  EXPECT_EQ(big.status, 2);
  EXPECT_EQ(big.err, script.string() + ": " + tooBig);
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

// A picture that is a FIFO or a folder: the game stops at once with the reason (status 3)
// instead of waiting for ever on the FIFO. The runner is copied beside pictures of our own.
TEST_F(ScriptProgramTest, APictureThatIsNoRegularFileEndsTheGameWithTheReason) {
  const struct {
    const char* kind;
    const char* report;
  } cases[] = {{"fifo", "program reports: File not readable: SQ.BRD (not a regular file)\n"},
               {"folder", "program reports: File not readable: SQ.BRD (a folder)\n"}};
  for (const auto& c : cases) {
    const fs::path bin = dir_ / c.kind;
    fs::create_directories(bin);
    // All the pictures but SQ.BRD are copied, so the one put in its place below is the only thing
    // wrong. The build's own folder stays untouched.
    for (const char* name : {"quib1.drw", "quib2.drw", "quib3.drw", "DQ.BRD"})
      fs::copy_file(fs::path(QX_BIN_DIR) / name, bin / name);
    fs::copy_file(QX_SCRIPT_PROGRAM, bin / "quibblex-script");
    if (std::string(c.kind) == "fifo") {
      // Nobody ever writes to this FIFO, so a plain open for reading would block.
      ASSERT_EQ(mkfifo((bin / "SQ.BRD").c_str(), 0600), 0);
    } else {
      fs::create_directories(bin / "SQ.BRD");
    }
    const fs::path script = Script("key 1 q o w l s enter space n n\n");
    // The command is built by hand because Run starts the program from its usual place. If the
    // game hangs, timeout ends it after 20 seconds with status 124, and the test fails instead of
    // hanging too.
    const std::string command = "timeout 20 \"" + (bin / "quibblex-script").string() + "\" " +
                                script.string() + " --out " + Out() + " > \"" +
                                (dir_ / "stdout").string() + "\" 2> \"" +
                                (dir_ / "stderr").string() + "\" < /dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 3) << c.kind;
    EXPECT_EQ(ReadFile(dir_ / "stderr"), c.report);
  }
}

}  // namespace
