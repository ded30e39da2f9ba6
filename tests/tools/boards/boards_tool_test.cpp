// quibblex-boards: the answer key, the check of the built-in and of a teacher's boards folder as
// the game judges them, the template of a new board and the board list.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "tests/support/board_source_lines.h"

namespace {

using testboards::ClueLine;
using testboards::Joined;
using testboards::ValidSourceLines;

// Runs quibblex-boards and returns its output (stdout and stderr) and exit status.
int RunTool(const std::string& arguments, std::string& output,
            const std::string& environment = "") {
  // The environment text goes straight in front of the program's path, so a caller must end it
  // with a blank. The shell then reads it as variable assignments and a wrapper, as in
  // "XDG_DATA_HOME=... timeout 60 TOOL check".
  const std::string command =
      environment + std::string(QX_BOARDS_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  // Tests pass the same string to several runs, so the text of the previous run has to go first.
  output.clear();
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // pclose waits for the command and returns a wait status, not an exit code. A command ended by a
  // signal gives -1, which no test here expects.
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BoardsTool, KeyShowsEveryClueAsItShowsWithItsResponse) {
  std::string key;
  ASSERT_EQ(RunTool("key Sample", key), 0) << key;
  EXPECT_NE(key.find("1. SPACE"), std::string::npos);
  // "IT IS THE RED PLANET" breaks after "THE" because adding "RED" would make 13 characters in a
  // line of ten. Nine letters leave (10 - 9) / 2 = 0 blanks on the left and one on the right; two
  // lines start at the top, so the third stays blank.
  EXPECT_NE(key.find("   100/200   |IT IS THE |  What is Mars?\n"
                     "             |RED PLANET|\n"
                     "             |          |\n"),
            std::string::npos)
      << key;
  EXPECT_NE(key.find("DAILY"), std::string::npos);
  EXPECT_NE(key.find("FINAL QUIBBLEX"), std::string::npos);
  EXPECT_NE(key.find("What is gold?"), std::string::npos);
  EXPECT_EQ(key.find("note:"), std::string::npos) << "the game holds another version";
}

// check FOLDER judges a folder as the game's start does: copies of the built-in boards are all
// left out (their names are taken), a renamed copy is played.
TEST(BoardsTool, CheckOfAFolderJudgesItAsTheGameDoes) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quibblex-boards-check-" + std::to_string(getpid()));
  // A run that stopped before its cleanup may have left a folder under the same process id, and a
  // stray file would change the counts checked below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const char* name : game::kBuiltInBoardNames) {
    std::filesystem::copy_file(std::string(QX_SOURCE_DIR "/board/boards/") + name + ".board",
                               folder / (std::string(name) + ".board"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string output;
  EXPECT_EQ(RunTool("check " + folder.string(), output), 1);
  // The 6 is the line of "name:" in Sample.board, so adding or removing a line above it in that
  // source changes this text.
  EXPECT_NE(output.find(folder.string() + "/Sample.board:6: the name \"Sample\" is already used "
                        "by a built-in board; choose another name"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("8 board files checked: none can be played."), std::string::npos) << output;

  std::ifstream in(folder / "El_Sci.board");
  std::stringstream text;
  text << in.rdbuf();
  std::string renamed = text.str();
  // 12 is the length of "name: El_Sci". If the source no longer holds that text, find returns npos
  // and replace throws, which fails the test. The file keeps its name; only the board's name
  // inside changes.
  renamed.replace(renamed.find("name: El_Sci"), 12, "name: MySci");
  // copy_file carries the permissions over, so a copy of a read-only source could not be opened
  // for writing. Removing it lets the next line create a new file.
  std::filesystem::remove(folder / "El_Sci.board");
  std::ofstream(folder / "El_Sci.board") << renamed;
  // Still 1 although one board can now be played: the seven other copies are refused.
  EXPECT_EQ(RunTool("check " + folder.string(), output), 1);
  EXPECT_NE(output.find("8 board files checked: 1 can be played after the eight built-in boards "
                        "(MySci)"),
            std::string::npos)
      << output;
  std::filesystem::remove_all(folder);
}

// check with no argument also checks the teacher's boards folder; key NAME reads that folder
// with the game's guards, so a pipe in it is passed over instead of waited on.
TEST(BoardsTool, CheckAndKeyReadTheTeachersFolderAsTheGameDoes) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("quibblex-boards-guards-" + std::to_string(getpid()));
  const std::filesystem::path folder = data / "quibblex" / "boards";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(folder);
  std::vector<std::string> lines = ValidSourceLines();
  lines[1] = "name: Volcano";
  std::ofstream(folder / "volcano.board") << Joined(lines);
  // Opening a pipe that has no writer blocks the reader. The "timeout 60" below turns such a wait
  // into a wrong exit status instead of a test that hangs.
  ASSERT_EQ(mkfifo((folder / "a-pipe.board").c_str(), 0600), 0);
  const std::string environment = "XDG_DATA_HOME=" + data.string() + " timeout 60 ";
  std::string output;
  // Looking up one board succeeds despite the pipe beside it, while the full check below reports
  // the pipe and returns 1.
  EXPECT_EQ(RunTool("key Volcano", output, environment), 0) << output;
  EXPECT_NE(output.find("QUIBBLEX ANSWER KEY: board Volcano"), std::string::npos) << output;
  EXPECT_EQ(RunTool("check", output, environment), 1) << output;
  EXPECT_NE(output.find("All eight boards in"), std::string::npos) << output;
  EXPECT_NE(output.find(folder.string() + "/a-pipe.board: this is not a plain file"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("2 board files checked: 1 can be played after the eight built-in boards "
                        "(Volcano)"),
            std::string::npos)
      << output;
  std::filesystem::remove_all(data);
}

TEST(BoardsTool, CheckOfATeachersFolderReportsEveryErrorOfEveryFile) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("quibblex-boards-teacher-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  // This makes the test folder and, inside it, a folder whose name ends like a board file's.
  std::filesystem::create_directories(folder / "old.board");
  std::vector<std::string> lines = ValidSourceLines();
  lines[1] = "name: Good";
  std::ofstream(folder / "good.board") << Joined(lines);
  lines[1] = "name: Twice";
  lines[2] = "daily double: row 2, row 3";
  lines[ClueLine(5, 5) - 1] = "500: A CATERPILLAR | What?";
  std::ofstream(folder / "twice.board") << Joined(lines);
  std::ofstream(folder / "empty.board");

  std::string output;
  EXPECT_EQ(RunTool("check " + folder.string(), output), 1);
  const std::string dir = folder.string() + "/";
  // The last entry is made a std::string by hand because a braced list in a range for needs one
  // element type. Each text is searched from the start of the output, so the order of the reports
  // is not checked.
  for (const std::string& expected :
       {dir + "empty.board: the file is empty", dir + "old.board: this is a folder",
        dir + "twice.board:3: the Daily Double names the row twice",
        dir + "twice.board:" + std::to_string(ClueLine(5, 5)) + ": the word \"CATERPILLAR\"",
        std::string("4 board files checked: 1 can be played after the eight built-in boards "
                    "(Good); the errors above leave the rest out.")}) {
    EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
  }
  // Given a single file, the check judges that file alone, so the faults of its neighbours do not
  // count.
  EXPECT_EQ(RunTool("check " + dir + "good.board", output), 0) << output;
  // The same board under a name the game does not read (an editor added ".txt") is refused.
  std::filesystem::copy_file(folder / "good.board", folder / "good.board.txt");
  EXPECT_EQ(RunTool("check " + dir + "good.board.txt", output), 1) << output;
  EXPECT_NE(output.find(dir + "good.board.txt: the game reads only files whose names end in "
                              "\".board\"; rename the file to good.board"),
            std::string::npos)
      << output;
  std::filesystem::remove_all(folder);
}

TEST(BoardsTool, NewPrintsATemplateThatPassesTheCheckOnceFilledIn) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("quibblex-boards-new-" + std::to_string(getpid()) + ".board");
  std::string output;
  ASSERT_EQ(RunTool("new Volcano", output), 0) << output;
  EXPECT_NE(output.find("\nname: Volcano\n"), std::string::npos) << output;
  std::ofstream(file) << output;
  // Unfilled, the check names every line still to fill in.
  std::string check;
  EXPECT_EQ(RunTool("check " + file.string(), check), 1);
  EXPECT_NE(check.find(": the category name is missing"), std::string::npos) << check;
  EXPECT_NE(check.find(": the clue is missing"), std::string::npos) << check;

  // Filled in line by line, as a teacher would.
  std::istringstream in(output);
  std::string filled, line;
  int category = 0, clue = 0;
  while (std::getline(in, line)) {
    // The comparison is exact: a template line with a blank after the colon would stay unfilled
    // and fail the check below.
    if (line == "category:") {
      line += " TOPIC " + std::to_string(++category);
    } else if (line.size() == 4 && line[3] == ':' && line[0] != '#') {
      line += " CLUE " + std::to_string(++clue) + " | What is it?";
    } else if (line == "final:") {
      line += " THE LAST CLUE | What is the end?";
    }
    filled += line + "\n";
  }
  std::ofstream(file, std::ios::trunc) << filled;
  EXPECT_EQ(RunTool("check " + file.string(), check), 0) << check << filled;
  ASSERT_EQ(RunTool("key " + file.string(), check), 0) << check;
  EXPECT_NE(check.find("QUIBBLEX ANSWER KEY: board Volcano"), std::string::npos) << check;

  EXPECT_EQ(RunTool("new Sample", output), 2);
  EXPECT_NE(output.find("already used by a built-in board"), std::string::npos) << output;
  // Only the status is checked here, not the reason given for refusing the name.
  EXPECT_EQ(RunTool("new Geography", output), 2);
  std::filesystem::remove(file);
}

TEST(BoardsTool, ListNamesTheBoardsInChooserOrder) {
  std::string list;
  ASSERT_EQ(RunTool("list", list), 0);
  std::size_t at = 0;
  for (const char* name : game::kBuiltInBoardNames) {
    // Each search starts where the previous name was found, so a name listed too early is missed.
    // After one miss, at is npos and the remaining names fail as well.
    at = list.find(name, at);
    EXPECT_NE(at, std::string::npos) << name;
  }
}

TEST(BoardsTool, ListNamesTheTeachersBoardsAfterTheEight) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("quibblex-boards-list-" + std::to_string(getpid()));
  const std::filesystem::path folder = data / "quibblex" / "boards";
  std::filesystem::create_directories(folder);
  std::vector<std::string> lines = ValidSourceLines();
  lines[1] = "name: Volcano";
  std::ofstream(folder / "volcano.board") << Joined(lines);
  std::ofstream(folder / "empty.board");
  // The tool inherits this process's environment. The variable is removed right after the run,
  // before the checks, so that it does not reach later tests.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  std::string list;
  const int status = RunTool("list", list);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(status, 0);
  const std::size_t last = list.find("Wld_Geog");
  const std::size_t teachers = list.find("Then your boards in " + folder.string() + ": Volcano\n");
  // npos is the largest value, so a missing teacher's list would pass the comparison alone; both
  // positions are therefore tested first.
  EXPECT_TRUE(last != std::string::npos && teachers != std::string::npos && last < teachers) << list;
  // The file left out is empty.board. Unlike check, list still returns 0 when a file is refused.
  EXPECT_NE(list.find("(1 of the 2 files there are left out; quibblex-boards check"),
            std::string::npos)
      << list;
  std::filesystem::remove_all(data);
}

}  // namespace
