// Teachers' boards read at run time: the board files of a folder, the checks and the boards left
// out with their messages, the boards installed after the eight and built by BuildBoard through
// the one read position, the limit on their number, the answer key of a file, and the desktop
// start (the boards folder, --boards, a board file, the errors file beside the boards folder,
// replaced whole and never through a link), and file names with control characters in messages.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/gamestate.h"
#include "board/board.h"
#include "board/boardstore.h"
#include "board/source/boardsource.h"
#include "board/teacherboards.h"
#include "pc/machine.h"

namespace {

namespace fs = std::filesystem;

// A playable board; its first category is `topic`.
std::string BoardText(const std::string& name, const std::string& topic = "TOPIC") {
  std::string text = "name: " + name + "\ndaily double: column 5, row 1\n";
  for (int c = 1; c <= 6; ++c) {
    text += "category: " + (c == 1 ? topic : "TOPIC " + std::to_string(c)) + "\n";
    for (int r = 1; r <= 5; ++r) {
      // Column and row make up the response's number, so column 3, row 4 gives "What is 34?" and a
      // response that lands in the wrong cell shows up at once.
      text += std::to_string(r * 100) + ": CLUE " + std::to_string(c) + " " + std::to_string(r) +
              " | What is " + std::to_string(c * 10 + r) + "?\n";
    }
  }
  return text + "final: THE END | What is the end?\n";
}

// Returns the bytes unchanged. A file that cannot be opened gives an empty string, so tests that
// must know a file is absent ask fs::exists instead.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a folder of its own and puts back what outlives a test in the process: the two
// environment variables that decide the default boards folder, and the extra boards installed in
// the library.
class TeacherBoardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart, and the test's name does the
    // same for tests within one process. A folder left under the same name by an earlier run is
    // cleared before use.
    root_ = fs::temp_directory_path() /
            ("quibblex-teacherboards-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // getenv's null must not reach std::string, and the flag keeps an unset variable apart from
      // one set to an empty value, so that TearDown can restore either state.
      saved_.push_back({name, value ? value : "", value != nullptr});
    }
    // The board store, the library with its read position and the game state are shared by the
    // whole process, so a test starts from known values whatever ran before it.
    game::InstallBuiltInBoardStore();
    game::ResetBoardLibrary();
    game::game = game::GameState{};
  }

  void TearDown() override {
    // Extra boards stay installed until another set replaces them; the empty set brings the
    // library back to the built-in boards for the next test.
    game::InstallExtraBoards({});
    for (const auto& variable : saved_) {
      if (variable.set) {
        setenv(variable.name.c_str(), variable.value.c_str(), 1);
      } else {
        unsetenv(variable.name.c_str());
      }
    }
    fs::remove_all(root_);
  }

  // Makes the folders on the way and replaces a file already there, which lets a test mend a board
  // by writing it again. The path must be relative, since joining an absolute one would drop
  // root_.
  fs::path Write(const fs::path& relative, const std::string& text) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the game reads it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Only forms the name and creates nothing, so it also serves for files and folders that are
  // meant to be missing.
  std::string Path(const fs::path& relative) const { return (root_ / relative).string(); }

  fs::path root_;

 private:
  struct Variable {
    std::string name, value;
    bool set;
  };
  std::vector<Variable> saved_;
};

TEST_F(TeacherBoardsTest, BoardFilesOfAFolderAreItsBoardEntriesSorted) {
  Write("boards/b.board", "x");
  Write("boards/A.board", "x");
  Write("boards/notes.txt", "x");
  Write("boards/old.board.txt", "x");
  Write("boards/.hidden.board", "x");
  fs::create_directories(root_ / "boards/folder.board");
  // The folder named folder.board is listed because only the name is looked at here; loading is
  // what refuses it later. The hidden file and the one ending in .txt are left out.
  EXPECT_EQ(game::BoardFilesOf(Path("boards")),
            (std::vector<std::string>{Path("boards/A.board"), Path("boards/b.board"),
                                      Path("boards/folder.board")}));
  EXPECT_TRUE(game::BoardFilesOf(Path("missing")).empty());
}

// Within a folder, notes.txt passes silently, since nothing in its name suggests a board. A file
// named by itself is judged more strictly: BoardFileNameFault tells class/quiz.txt too, and
// proposes the name without its folder.
TEST_F(TeacherBoardsTest, FilesMeantAsBoardsButMisnamedAreToldWithTheNameToGiveThem) {
  Write("boards/A.board", "x");
  Write("boards/notes.txt", "x");
  Write("boards/old.board.txt", "x");
  Write("boards/LOUD.BOARD", "x");
  Write("boards/.hidden.board.txt", "x");
  const std::string rule = ": the game reads only files whose names end in \".board\"; ";
  EXPECT_EQ(game::MisnamedBoardFilesOf(Path("boards")),
            (std::vector<std::string>{
                Path("boards/LOUD.BOARD") + rule + "rename the file to LOUD.board",
                Path("boards/old.board.txt") + rule + "rename the file to old.board"}));
  EXPECT_EQ(game::BoardFileNameFault("class/Quiz.board"), "");
  EXPECT_EQ(game::BoardFileNameFault("class/quiz.txt"),
            "class/quiz.txt" + rule + "rename the file to quiz.board");
  EXPECT_EQ(game::BoardFileNameFault("quiz"), "quiz" + rule + "rename the file to quiz.board");

  // The desktop start tells them with the boards left out.
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  game::StartBoards start;
  start.folder = Path("boards");
  start.folderGiven = true;
  std::ostringstream messages;
  const game::TeacherBoardsReport report = game::LoadStartBoards(start, messages);
  // A.board holds only "x" and brings errors of its own, so the count is a lower bound. It must
  // stop the test when too small, because the next lines index the list; they also fix that
  // misnamed files are told before faults in the contents.
  ASSERT_GE(report.errors.size(), 2u);
  EXPECT_EQ(report.errors[0], Path("boards/LOUD.BOARD") + rule + "rename the file to LOUD.board");
  EXPECT_EQ(report.errors[1], Path("boards/old.board.txt") + rule + "rename the file to old.board");
}

TEST_F(TeacherBoardsTest, GoodBoardsFollowTheEightSortedByNameAndBadOnesAreLeftOutWithAMessage) {
  Write("boards/1.board", BoardText("zeta", "ZETA"));
  Write("boards/2.board", BoardText("Alpha", "ALPHA"));
  // The built-in board is spelled El_Math, so this clash, like ZETA against zeta below, shows that
  // names are compared without regard to letter case.
  Write("boards/3.board", BoardText("EL_MATH"));        // a built-in board's name
  Write("boards/4.board", BoardText("ZETA"));           // an earlier file's name
  std::string broken = BoardText("Broken");
  // The lengths given to replace, 13 here and 29 below, are those of the whole text being swapped
  // out, so the lines around it stay put. CATERPILLAR has eleven letters, one over the limit. With
  // two faults in one file, the report must hold both, in line order.
  broken.replace(broken.find("500: CLUE 2 5"), 13, "500: A CATERPILLAR");
  broken.replace(broken.find("daily double: column 5, row 1"), 29, "daily double: row 1, row 2");
  Write("boards/5.board", broken);
  fs::create_directories(root_ / "boards/6.board");
  std::vector<std::string> files = game::BoardFilesOf(Path("boards"));
  // Listing a folder cannot yield a file that is not there, so this path is added by hand.
  files.push_back(Path("boards/missing.board"));

  const game::TeacherBoardsReport report = game::LoadTeacherBoards(files);
  EXPECT_EQ(report.boardNames, (std::vector<std::string>{"Alpha", "zeta"}));
  const std::string dir = Path("boards/");
  EXPECT_EQ(report.errors,
            (std::vector<std::string>{
                dir + "3.board:1: the name \"EL_MATH\" is already used by a built-in board; choose "
                      "another name",
                dir + "4.board:1: the name \"ZETA\" is already used by " + dir +
                    "1.board; choose another name",
                dir + "5.board:2: the Daily Double names the row twice; e.g. \"daily double: "
                      "column 4, row 2\"",
                dir + "5.board:14: the word \"CATERPILLAR\" is longer than ten letters",
                dir + "6.board: this is a folder, not a board file",
                dir + "missing.board: there is no such file",
            }));

  // The two good files join the eight built-in boards. The count is asserted because the names
  // below are asked for by index, 7 being the last built-in board and 8 the first extra one.
  ASSERT_EQ(game::LibraryBoardCount(), 10);
  EXPECT_EQ(game::LibraryBoardName(7), "Wld_Geog");
  EXPECT_EQ(game::LibraryBoardName(8), "Alpha");
  EXPECT_EQ(game::LibraryBoardName(9), "zeta");

  // BuildBoard reads the extra boards through the one read position, like the built-in ones:
  // index 9 reads ten boards and keeps the last; nothing is left to read after it.
  for (int i = 0; i < game::kGlyphIndexEntries; ++i) game::ReadGlyphIndexEntry();
  // The glyph index entries come first in the one read position and have to be read before
  // BuildBoard can find the boards, which the loop above does.
  game::game.chosenBoard = 9;
  game::BuildBoard();
  // Ten boards, indexes 0 to 9, at seven entries each make 70 entries past the glyph index.
  EXPECT_EQ(game::BoardLibraryReadPosition(), game::kGlyphIndexEntries + 7 * 10);
  // Category names count from 1 and are padded with spaces to ten characters, whereas the
  // responses below count from 0, so clues[2][3] is column 3, row 4.
  EXPECT_EQ(game::game.board.categoryNames[1], "ZETA      ");
  EXPECT_EQ(game::game.board.dailyDoubleColumn, 5);
  // Its expected responses come with it, for the game's events (column 3, row 4: "34").
  EXPECT_EQ(game::BuiltBoardResponses().clues[2][3], "What is 34?");
  EXPECT_EQ(game::BuiltBoardResponses().final, "What is the end?");
  // The record kept in the library must equal the one built straight from the same source text
  // with the built-in store's big letters.
  EXPECT_EQ(game::BoardRecordText(9),
            boardsource::BuildBoardRecord(boardsource::ParseBoardSource(
                BoardText("zeta", "ZETA"), "z", "",
                boardsource::BigLettersOf(game::kBuiltInBoardStore.glyphIndex))));
  // The position stands at the end of the library, so another build without a rewind runs out of
  // entries and throws.
  EXPECT_THROW(game::BuildBoard(), pc::RunTimeError);
  // After the rewind, BuildBoard works at once, with no glyph index entries read again by the
  // test.
  game::RewindBoardLibrary();
  game::game.chosenBoard = 8;
  game::BuildBoard();
  EXPECT_EQ(game::game.board.categoryNames[1], "ALPHA     ");
  EXPECT_EQ(game::BuiltBoardResponses().clues[0][0], "What is 11?");
  // A built-in board's responses are built into the program.
  game::RewindBoardLibrary();
  game::game.chosenBoard = 0;
  game::BuildBoard();
  EXPECT_EQ(game::BuiltBoardResponses().clues[0][0], "What is Mars?");

  // A new set replaces the old one; no files leave the eight alone.
  game::LoadTeacherBoards({Path("boards/2.board")});
  // Eight and one: had the new set been added to the old one, the count would be eleven.
  EXPECT_EQ(game::LibraryBoardCount(), 9);
  EXPECT_TRUE(game::LoadTeacherBoards({}).errors.empty());
  EXPECT_EQ(game::LibraryBoardCount(), game::kBoardCount);
}

TEST_F(TeacherBoardsTest, AtMostAHundredExtraBoards) {
  std::vector<game::BoardFileText> files;
  for (int n = 1; n <= game::kMaxExtraBoards + 2; ++n) {
    // Starting from 1001 keeps the numbers at four digits, so sorting by name gives the same order
    // as the loop: B1099 comes before B1100.
    const std::string name = "B" + std::to_string(1000 + n);
    files.push_back({name + ".board", BoardText(name)});
  }
  // The empty file sits well before the limit is reached. If it took a place, the last board
  // accepted would be B1099 and not B1100.
  files.insert(files.begin() + 50, {"bad.board", ""});  // a bad file does not count
  const game::TeacherBoardsReport report = game::LoadTeacherBoardTexts(files);
  EXPECT_EQ(report.boardNames.size(), 100u);
  EXPECT_EQ(report.boardNames.back(), "B1100");
  EXPECT_EQ(report.errors,
            (std::vector<std::string>{
                "bad.board: the file is empty; a board file holds a name, six categories and a final",
                "B1101.board: left out: at most 100 boards of your own fit after the eight built-in ones",
                "B1102.board: left out: at most 100 boards of your own fit after the eight built-in ones",
            }));
  EXPECT_EQ(game::LibraryBoardCount(), game::kBoardCount + 100);
}

// The page's editor checks its board without installing it, and opens a board file into its
// fields as well as the file can be read.
TEST_F(TeacherBoardsTest, TextsAreCheckedWithoutInstallingAndReadAsFarAsTheyGo) {
  const int before = game::LibraryBoardCount();
  EXPECT_EQ(game::CheckTeacherBoardTexts({{"Rocks.board", BoardText("Rocks")}}).boardNames,
            (std::vector<std::string>{"Rocks"}));
  std::string text = BoardText("Rocks");
  text.replace(text.find("CLUE 2 3"), 8, "CLUE [2]");
  const game::TeacherBoardsReport report = game::CheckTeacherBoardTexts({{"Rocks.board", text}});
  EXPECT_TRUE(report.boardNames.empty());
  EXPECT_EQ(report.errors, (std::vector<std::string>{
                               "Rocks.board:12: in the clue, \"[\" has no big letter"}));
  EXPECT_EQ(game::LibraryBoardCount(), before);

  const boardsource::BoardCheck read = game::ReadTeacherBoardText({"Rocks.board", text});
  EXPECT_EQ(read.errors.size(), 1u);
  EXPECT_EQ(read.board.name, "Rocks");
  EXPECT_EQ(read.board.dailyDoubleColumn, 5);
  EXPECT_EQ(read.board.categories[1].clues[4].text, "CLUE 2 5");
  EXPECT_EQ(read.board.categories[1].clues[4].response, "What is 25?");
  EXPECT_EQ(read.board.finalClue.text, "THE END");
}

// A built-in board's key from its source, as the page makes it: the tool's title, and the
// source must be that board's.
TEST(BuiltInAnswerKey, FromTheBoardsSourceWithTheChoosersNumber) {
  std::ifstream in(QX_SOURCE_DIR "/board/boards/El_Math.board", std::ios::binary);
  // The extra parentheses around the first iterator are needed; without them the compiler would
  // take this line for the declaration of a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The index counts from 0, so board 1 is number 2 in the chooser.
  const std::string key = game::BuiltInAnswerKeyOfText(1, text, "El_Math.board");
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with this title.
  EXPECT_EQ(key.rfind("QUIBBLEX ANSWER KEY: board El_Math (number 2 in the chooser)\n", 0), 0u) << key;
  EXPECT_NE(key.find("FINAL QUIBBLEX"), std::string::npos);
  EXPECT_THROW(game::BuiltInAnswerKeyOfText(0, text, "El_Math.board"), boardsource::SourceError);
}

TEST_F(TeacherBoardsTest, AnswerKeyOfAFileOrEveryErrorThatKeepsItOut) {
  const std::string good = Write("Rocks.board", BoardText("Rocks", "STONES")).string();
  const std::string key = game::AnswerKeyOfFile(good);
  EXPECT_EQ(key.rfind("QUIBBLEX ANSWER KEY: board Rocks (from Rocks.board", 0), 0u) << key;
  // STONES is one letter longer than what the board shows in that heading, and the key tells the
  // teacher both forms.
  EXPECT_NE(key.find("1. STONES   (column 1, the board shows \"STONE\")"), std::string::npos) << key;
  EXPECT_NE(key.find("   100/200   |          |  What is 11?\n"
                     "             | CLUE 1 1 |\n"),
            std::string::npos)
      << key;

  std::string text = BoardText("Sample");
  // The two bytes C3 89 are one accented capital E in UTF-8. The message has to quote the
  // character whole, since half of it would not be valid text.
  text.replace(text.find("final: THE END"), 14, "final: THE\xC3\x89ND");
  const std::string bad = Write("bad.board", text).string();
  try {
    game::AnswerKeyOfFile(bad);
    FAIL() << "a key for a board the game leaves out";
  } catch (const game::BoardFileError& error) {
    EXPECT_EQ(error.errors,
              (std::vector<std::string>{
                  bad + ":1: the name \"Sample\" is already used by a built-in board; choose "
                        "another name",
                  bad + ":39: in the clue, \"\xC3\x89\" has no big letter; write it without the "
                        "accent"}));
  }
  EXPECT_THROW(game::AnswerKeyOfFile(Path("none.board")), game::BoardFileError);
}

TEST_F(TeacherBoardsTest, DefaultBoardsFolderFollowsXdgDataHomeThenHome) {
  // Only paths are computed here, so none of these folders has to exist.
  setenv("HOME", "/home/teacher", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(game::DefaultBoardsFolder(), "/data/quibblex/boards");
  EXPECT_EQ(game::BoardsErrorsFile(), "/data/quibblex/boards-errors.txt");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not valid: ignored
  EXPECT_EQ(game::DefaultBoardsFolder(), "/home/teacher/.local/share/quibblex/boards");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(game::DefaultBoardsFolder(), "/home/teacher/.local/share/quibblex/boards");
}

TEST_F(TeacherBoardsTest, DesktopStartReadsTheBoardsFolderAndRewritesTheErrorsFileBesideIt) {
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  const fs::path errorsFile = root_ / "quibblex/boards-errors.txt";
  std::ostringstream messages;

  // No boards folder: nothing to tell and nothing written.
  game::TeacherBoardsReport report = game::LoadStartBoards(game::StartBoards{}, messages);
  EXPECT_TRUE(report.boardNames.empty() && report.errors.empty());
  EXPECT_EQ(messages.str(), "");
  // Even the data folder must not be created by a start that finds no boards.
  EXPECT_FALSE(fs::exists(root_ / "quibblex"));

  // A good board and a bad one.
  Write("quibblex/boards/Good.board", BoardText("Good"));
  const fs::path bad = Write("quibblex/boards/bad.board", "name: Bad\n");
  report = game::LoadStartBoards(game::StartBoards{}, messages);
  EXPECT_EQ(report.boardNames, std::vector<std::string>{"Good"});
  EXPECT_EQ(game::LibraryBoardName(8), "Good");
  const std::string badLine = bad.string() + ":1: the Daily Double is missing";
  EXPECT_NE(messages.str().find("quibblex: boards left out of the chooser:\n  " + badLine),
            std::string::npos)
      << messages.str();
  EXPECT_NE(messages.str().find("(this list is also in " + errorsFile.string() + ")"),
            std::string::npos);
  std::string written = ReadFile(errorsFile);
  // In the file the message begins its line, while on the terminal it is indented by two spaces
  // under a heading.
  EXPECT_NE(written.find("\n" + badLine), std::string::npos) << written;
  EXPECT_NE(written.find("In the chooser after the eight built-in boards: Good\n"), std::string::npos);

  // The next start rewrites it: the bad board mended, nothing is left out.
  Write("quibblex/boards/bad.board", BoardText("Bad"));
  // The stream gathers the text of successive starts, so it is emptied to show what this one alone
  // says.
  messages.str("");
  report = game::LoadStartBoards(game::StartBoards{}, messages);
  EXPECT_EQ(report.boardNames, (std::vector<std::string>{"Bad", "Good"}));
  EXPECT_EQ(messages.str(), "");
  written = ReadFile(errorsFile);
  EXPECT_EQ(written.find(badLine), std::string::npos) << written;
  // With boards to read, the file is written even when nothing is wrong; otherwise the old
  // complaint about the mended board would stay in it.
  EXPECT_NE(written.find("No board was left out.\n"), std::string::npos) << written;
  EXPECT_NE(written.find("In the chooser after the eight built-in boards: Bad, Good\n"),
            std::string::npos);
}

// Without teachers' boards the game writes nothing, though its data folder is there, whether the
// boards folder is missing, empty or holds other files only.
TEST_F(TeacherBoardsTest, DesktopStartWithoutTeachersBoardsWritesNoErrorsFile) {
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  const fs::path errorsFile = root_ / "quibblex/boards-errors.txt";
  fs::create_directories(root_ / "quibblex");
  std::ostringstream messages;
  // The steps build on each other in this order: each start finds the folder as the step before
  // left it, with one thing added.
  for (const char* step : {"no boards folder", "an empty one", "notes only"}) {
    if (std::string(step) == "an empty one") fs::create_directories(root_ / "quibblex/boards");
    if (std::string(step) == "notes only") Write("quibblex/boards/notes.txt", "not a board");
    const game::TeacherBoardsReport report = game::LoadStartBoards(game::StartBoards{}, messages);
    EXPECT_TRUE(report.boardNames.empty() && report.errors.empty()) << step;
    EXPECT_FALSE(fs::exists(errorsFile)) << step;
  }
  EXPECT_EQ(messages.str(), "");
}

// The scripted runner's start: the same report on the terminal, and no errors file.
TEST_F(TeacherBoardsTest, AStartThatKeepsTheErrorsFileTellsTheTerminalOnly) {
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  const fs::path bad = Write("quibblex/boards/bad.board", "name: Bad\n");
  game::StartBoards boards;
  boards.writeErrorsFile = false;
  std::ostringstream messages;
  const game::TeacherBoardsReport report = game::LoadStartBoards(boards, messages);
  EXPECT_EQ(messages.str().rfind("quibblex: boards left out of the chooser:\n  " + bad.string() +
                                     ":1: the Daily Double is missing (", 0),
            0u)
      << messages.str();
  EXPECT_EQ(messages.str().find("this list is also in"), std::string::npos) << messages.str();
  // A bad board inside a folder that can be read is no fault of the folder, so this field stays
  // empty.
  EXPECT_EQ(report.folderFault, "");
  EXPECT_FALSE(fs::exists(root_ / "quibblex/boards-errors.txt"));
}

TEST_F(TeacherBoardsTest, DesktopStartWithAFolderOrBoardFilesReadsOnlyThose) {
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  // This board lies in the default folder and must not turn up once a folder or a file is given.
  Write("quibblex/boards/Default.board", BoardText("Default"));
  Write("class/Other.board", BoardText("Other"));
  const std::string single = Write("Single.board", BoardText("Single")).string();
  std::ostringstream messages;

  game::StartBoards folder;
  folder.folder = Path("class");
  folder.folderGiven = true;
  EXPECT_EQ(game::LoadStartBoards(folder, messages).boardNames, std::vector<std::string>{"Other"});

  game::StartBoards file;
  file.files = {single};
  EXPECT_EQ(game::LoadStartBoards(file, messages).boardNames, std::vector<std::string>{"Single"});
  // Single has taken the place of Other, which the start before had installed, so one extra board
  // remains.
  EXPECT_EQ(game::LibraryBoardCount(), game::kBoardCount + 1);
  EXPECT_EQ(messages.str(), "");

  // A folder that is not there is told like a bad board; the errors file goes beside the
  // default boards folder, never into the folder or file given.
  game::StartBoards missing;
  missing.folder = Path("nowhere");
  missing.folderGiven = true;
  const game::TeacherBoardsReport report = game::LoadStartBoards(missing, messages);
  EXPECT_EQ(report.errors, std::vector<std::string>{Path("nowhere") + ": there is no such folder"});
  EXPECT_EQ(report.folderFault, Path("nowhere") + ": there is no such folder");
  EXPECT_NE(ReadFile(root_ / "quibblex/boards-errors.txt").find(Path("nowhere")), std::string::npos);
  // Beside the folder "nowhere" would mean directly in root_, so a report placed by the folder
  // given would show up here.
  EXPECT_FALSE(fs::exists(root_ / "boards-errors.txt"));
  EXPECT_FALSE(fs::exists(root_ / "class/boards-errors.txt"));
}

// Only a board that can be played takes its name; two files whose names differ only in letter
// case are told; a pipe or a device in the folder is refused without being read.
TEST_F(TeacherBoardsTest, OnlyPlayableBoardsTakeANameAndOddEntriesAreToldNotRead) {
  std::string broken = BoardText("fr-verbs");
  broken.replace(broken.find("final: THE END | What is the end?"), 33, "final: THE END | the end");
  // This name sorts before fr-verbs.board, because "-" comes before "." in byte order. The broken
  // board is therefore met first and would keep the name from the good one if a failed board could
  // claim it.
  Write("boards/fr-verbs-first-try.board", broken);
  Write("boards/fr-verbs.board", BoardText("fr-verbs"));
  Write("boards/Quiz.board", BoardText("Quiz"));
  // The boards inside are named Quiz and Quiz2, so only the file names clash. The test needs a
  // file system that tells small and capital letters apart, or the second write would replace the
  // first file.
  Write("boards/quiz.board", BoardText("Quiz2"));
  // Opening a pipe for reading waits until someone opens it for writing, and /dev/zero below never
  // ends. An attempt to read either would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(Path("boards/pipe.board").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", root_ / "boards/zero.board");

  game::StartBoards start;
  start.folder = Path("boards");
  start.folderGiven = true;
  const game::TeacherBoardsReport report = game::CheckStartBoards(start);
  // Letter case does not decide the order: by plain byte values the capital Q would come before
  // the small f.
  EXPECT_EQ(report.boardNames, (std::vector<std::string>{"fr-verbs", "Quiz"}));
  const std::string dir = Path("boards/");
  EXPECT_EQ(report.errors,
            (std::vector<std::string>{
                dir + "fr-verbs-first-try.board:39: the expected response must be a question "
                      "ending in \"?\"",
                dir + "pipe.board: this is not a plain file",
                dir + "quiz.board: another board file, Quiz.board, has the same name but for "
                      "small and capital letters (one file on Windows and macOS); keep one of the "
                      "two: delete or rename the other",
                dir + "zero.board: this is not a plain file",
            }));
  // The check installs nothing; the start itself reads the same.
  EXPECT_EQ(game::LibraryBoardCount(), game::kBoardCount);
  std::ostringstream messages;
  start.writeErrorsFile = false;
  EXPECT_EQ(game::LoadStartBoards(start, messages).errors, report.errors);
  // The lookup ignores letter case and leads to the playable board's file, not to the broken one
  // carrying the same name. A name that no board has gives an empty string.
  EXPECT_EQ(game::TeacherBoardFileNamed(Path("boards"), "FR-VERBS"), dir + "fr-verbs.board");
  EXPECT_EQ(game::TeacherBoardFileNamed(Path("boards"), "nothing"), "");
}

TEST_F(TeacherBoardsTest, ADefaultBoardsFolderThatIsAFileIsTold) {
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  // A file is put where the default boards folder would be.
  Write("quibblex/boards", "not a folder");
  std::ostringstream messages;
  game::StartBoards start;
  start.writeErrorsFile = false;
  const game::TeacherBoardsReport report = game::LoadStartBoards(start, messages);
  EXPECT_EQ(report.errors,
            std::vector<std::string>{Path("quibblex/boards") +
                                     ": this is a file, not a folder; the game reads your boards "
                                     "from a folder of this name: rename the file and make the "
                                     "folder"});
  // The fault is told among the errors only, unlike a missing folder that was given by name, which
  // fills this field too.
  EXPECT_EQ(report.folderFault, "");
}

TEST_F(TeacherBoardsTest, TheErrorsFileIsReplacedWholeAndNeverWrittenThroughALink) {
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  Write("quibblex/boards/bad.board", "name: Bad\n");
  const fs::path errorsFile = root_ / "quibblex/boards-errors.txt";
  const std::string refused = "quibblex: " + errorsFile.string() +
                              " cannot be written (it is a symbolic link, which is not followed)\n";

  // A link to another file: that file keeps its text; a link to no file makes none.
  const fs::path other = Write("notes.txt", "the teacher's notes\n");
  // Each round puts a link in the place of the errors file, first to a file that exists and then
  // to one that does not. Following the second would create its target.
  for (const fs::path& target : {other, root_ / "missing.txt"}) {
    fs::create_symlink(target, errorsFile);
    std::ostringstream messages;
    game::LoadStartBoards(game::StartBoards{}, messages);
    EXPECT_NE(messages.str().find(refused), std::string::npos) << messages.str();
    EXPECT_TRUE(fs::is_symlink(errorsFile));
    // Removes the link itself and not its target, which frees the path for the next round and for
    // the real report later.
    fs::remove(errorsFile);
  }
  EXPECT_EQ(ReadFile(other), "the teacher's notes\n");
  EXPECT_FALSE(fs::exists(root_ / "missing.txt"));

  // A report, then a start whose write fails (files are limited to 64 bytes in a child
  // process): the report before it is kept whole, and no half-written file is left beside it.
  std::ostringstream messages;
  game::LoadStartBoards(game::StartBoards{}, messages);
  const std::string before = ReadFile(errorsFile);
  ASSERT_NE(before.find("bad.board:1: the Daily Double is missing"), std::string::npos) << before;
  // A further good board makes the next report differ from the one kept in before. Otherwise the
  // comparison at the end would hold even if the write had gone through.
  Write("quibblex/boards/Good.board", BoardText("Good"));
  // The size limit applies to a whole process, and without privileges a lowered hard limit cannot
  // be raised again, so it is set in a child that ends right after.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that the game can tell.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::ostringstream childMessages;
    game::LoadStartBoards(game::StartBoards{}, childMessages);
    // _exit leaves out the parent's exit handlers and buffered output, and the child never gets to
    // TearDown, which would delete the folder the parent still checks. Code 0 means that the
    // failure was told.
    _exit(childMessages.str().find(" cannot be written (") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended normally, so that is asked first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write was not told";
  EXPECT_EQ(ReadFile(errorsFile), before);
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(root_ / "quibblex")) {
    entries.push_back(entry.path().filename().string());
  }
  // A directory iterator gives its entries in no fixed order.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"boards", "boards-errors.txt"}));
}

TEST_F(TeacherBoardsTest, ControlCharactersInFileNamesAreEscapedInMessagesAndTheReport) {
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  // The escape byte followed by [31m would turn the text red on many terminals, and the newline in
  // the next name would break a message in two.
  Write("quibblex/boards/Red\x1b[31m.board", "name: Red\n");
  Write("quibblex/boards/Two\nLines.BOARD", BoardText("Two"));
  const std::string boards = Path("quibblex/boards");
  std::ostringstream messages;
  const game::TeacherBoardsReport report = game::LoadStartBoards(game::StartBoards{}, messages);
  ASSERT_GE(report.errors.size(), 2u);
  // The name proposed for the file is escaped as well as the path.
  EXPECT_EQ(report.errors[0], boards + "/Two\\x0ALines.BOARD: the game reads only files whose names "
                                       "end in \".board\"; rename the file to Two\\x0ALines.board");
  EXPECT_EQ(report.errors[1].rfind(boards + "/Red\\x1B[31m.board:1: the Daily Double is missing", 0),
            0u)
      << report.errors[1];
  const std::string written = ReadFile(root_ / "quibblex/boards-errors.txt");
  for (const std::string& text : {messages.str(), written}) {
    // The cast matters where char is signed: bytes of 128 and above would be negative and be taken
    // for control characters. Newlines are allowed because they separate the messages.
    for (const char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 32) << text;
    EXPECT_NE(text.find(boards + "/Red\\x1B[31m.board:1:"), std::string::npos) << text;
  }

  // A folder or file named on the command line, and the answer key of a file.
  game::StartBoards given;
  given.folder = Path("no\tfolder");
  given.folderGiven = true;
  // A folder and single files can be given together; the folder's fault is told first. The tab
  // becomes \x09 and the bell \x07.
  given.files = {Path("Bell\a.board")};
  EXPECT_EQ(game::LoadStartBoards(given, messages).errors,
            (std::vector<std::string>{Path("no\\x09folder") + ": there is no such folder",
                                      Path("Bell\\x07.board") + ": there is no such file"}));
  // The line naming the sources repeats the paths given, so they have to be escaped there too.
  EXPECT_NE(ReadFile(root_ / "quibblex/boards-errors.txt").find("Read from: the folder " +
                                                                 Path("no\\x09folder") + ", " +
                                                                 Path("Bell\\x07.board") + "\n"),
            std::string::npos);
  // Byte 7F lies above 32 and would pass the check made in the loop, so its escape is looked for
  // by itself, in the heading of the answer key.
  const fs::path key = Write("Key\x7f.board", BoardText("Key"));
  EXPECT_NE(game::AnswerKeyOfFile(key.string()).find("(from Key\\x7F.board,"), std::string::npos);
}

}  // namespace
