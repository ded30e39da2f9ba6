// The board compiler's side: laying clues out as big-letter banners, reading board sources and
// refusing the ones that cannot be shown (with file, line and reason), the record layout, and
// the quibblex-boards tool on the real and on a faulty board folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/source/boardsource.h"

namespace {

using boardsource::BigLetters;
using boardsource::SourceError;

// Reads the real sheet list, so the source tests accept the same characters as that list provides.
// The path is joined to QX_SOURCE_DIR at compile time and does not depend on the folder the test
// is run from.
BigLetters SheetLetters() {
  return boardsource::BigLettersOf(boardsource::ParseGlyphSheets(
      boardsource::ReadWholeFile(QX_SOURCE_DIR "/assets/glyphsheets.txt"), "glyphsheets.txt"));
}

TEST(GlyphSheetList, GivesTheSlotOfEachCellAndBlankForEmptyCells) {
  const auto index = boardsource::ParseGlyphSheets(
      boardsource::ReadWholeFile(QX_SOURCE_DIR "/assets/glyphsheets.txt"), "glyphsheets.txt");
  // A slot is the character code minus 32, so "A" (65) is slot 33. Slot 0 is the blank, which is
  // why an empty cell gives 0.
  EXPECT_EQ(index[0], 'A' - 32);
  EXPECT_EQ(index[25], 'Z' - 32);
  EXPECT_EQ(index[26], 0);  // "_": an empty cell
  EXPECT_EQ(index[30], '0' - 32);
  const BigLetters letters = boardsource::BigLettersOf(index);
  // The unbroken run from blank (32) to "Z" (90) must have letters. Small letters have none of
  // their own; a source may still use them because its clues are turned into capitals.
  for (int code = 32; code <= 90; ++code) EXPECT_TRUE(letters[code]) << code;
  EXPECT_FALSE(letters['a']);
  EXPECT_FALSE(letters['_']);
}

TEST(GlyphSheetList, RefusesRowsOfTheWrongShape) {
  EXPECT_THROW(boardsource::ParseGlyphSheets("# list\nABCDEFGHI\n", "sheets"), SourceError);
  EXPECT_THROW(boardsource::ParseGlyphSheets("ABCDEFGHIJ\n", "sheets"), SourceError);
  // Ninety-nine letters without a line break make one long row, however many cells they would fill
  // if cut up.
  EXPECT_THROW(boardsource::ParseGlyphSheets(std::string(9 * 11, 'A'), "sheets"), SourceError);
}

struct LayoutCase {
  const char* text;
  // Thirty characters: three lines of ten, joined without separators.
  const char* banner;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class BannerLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// In "IT HAS 88 KEYS" the first nine characters fill line one with one blank on the right, and
// KEYS gets three blanks on either side in line two. "BIRD OF" has three to spare, so one goes
// left and two go right.
TEST_P(BannerLayoutTest, WrapsWholeWordsAndCentresEachLine) {
  EXPECT_EQ(boardsource::LayOutBanner(GetParam().text), GetParam().banner);
}

INSTANTIATE_TEST_SUITE_P(
    Clues, BannerLayoutTest,
    ::testing::Values(
        // One line stands in the middle.
        LayoutCase{"F=MA", "             F=MA             "},
        // Two lines stand on top; an odd spare blank goes to the right.
        LayoutCase{"IT IS THE RED PLANET", "IT IS THE RED PLANET          "},
        LayoutCase{"IT HAS 88 KEYS", "IT HAS 88    KEYS             "},
        // Three lines, words of exactly ten letters included.
        LayoutCase{"FLIGHTLESS BIRD OF ANTARCTICA", "FLIGHTLESS BIRD OF  ANTARCTICA"},
        // Extra blanks between and around words count as one.
        LayoutCase{"  RISE   OVER  RUN ", "RISE OVER    RUN              "}));

struct RefusedLayout {
  const char* text;
  const char* reason;
};

// The quotes make leading and trailing blanks visible in a failure message.
void PrintTo(const RefusedLayout& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class BannerRefusalTest : public ::testing::TestWithParam<RefusedLayout> {};

// LayOutBanner knows no file or line, so it throws std::invalid_argument with just the reason.
// BoardSourceRefusalTest checks that the same reasons arrive as a SourceError that carries the
// place.
TEST_P(BannerRefusalTest, SaysWhyTheClueDoesNotFit) {
  try {
    boardsource::LayOutBanner(GetParam().text);
    // Reached only when nothing was thrown; without it an accepted clue would pass the test
    // unnoticed.
    FAIL() << "laid out: " << GetParam().text;
  } catch (const std::invalid_argument& refusal) {
    EXPECT_NE(std::string(refusal.what()).find(GetParam().reason), std::string::npos)
        << refusal.what();
  }
}

// Length alone does not decide. "THE LONGEST BONE IN THE BODY" has 28 characters, yet whole words
// break it into THE, LONGEST, BONE IN and THE BODY, which is four lines. Of the sixteen single
// letters five fit on a line, so P is left over.
INSTANTIATE_TEST_SUITE_P(
    Clues, BannerRefusalTest,
    ::testing::Values(RefusedLayout{"THE LONGEST BONE IN THE BODY", "three lines"},
                      RefusedLayout{"A B C D E F G H I J K L M N O P", "three lines"},
                      RefusedLayout{"A CATERPILLAR", "\"CATERPILLAR\" is longer than ten"},
                      RefusedLayout{"   ", "empty"}));

// A complete, valid board source; tests change one line of it.
std::vector<std::string> ValidSourceLines() {
  std::vector<std::string> lines = {"# a test board", "name: Sample",
                                    "daily double: column 2, row 3", ""};
  for (int c = 1; c <= 6; ++c) {
    lines.push_back("category: TOPIC " + std::to_string(c));
    for (int r = 1; r <= 5; ++r) {
      // Clue and response both carry the column and row, so a misplaced one can be recognised:
      // column 4, row 5 reads "500: Clue 4 5 | What is 45?".
      lines.push_back(std::to_string(r * 100) + ": Clue " + std::to_string(c) + " " +
                      std::to_string(r) + " | What is " + std::to_string(c * 10 + r) + "?");
    }
  }
  lines.push_back("final: THE FINAL CLUE | What is the end?");
  return lines;
}

// Every line gets a line break, the last one too, so line n of the text is element n - 1 of the
// list.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Line numbers in ValidSourceLines (counted from 1).
int CategoryLine(int column) { return 5 + (column - 1) * 6; }
int ClueLine(int column, int row) { return CategoryLine(column) + row; }

TEST(BoardSource, ValidSourceBuildsTheRecordPositionByPosition) {
  std::vector<std::string> lines = ValidSourceLines();
  lines[ClueLine(1, 1) - 1] = "100: it is the red planet | What is Mars?";  // small letters
  const auto board = boardsource::ParseBoardSource(Joined(lines), "t.board", "Sample",
                                                   SheetLetters());
  const std::string record = boardsource::BuildBoardRecord(board);
  // Thirty clues of 30 characters take 900, six names of 10 with five gaps of 2 take 70, the final
  // clue takes 30 and the Daily Double 2. This must hold before the pieces are cut out below,
  // since substr throws when it starts past the end.
  ASSERT_EQ(record.size(), 1002u);
  EXPECT_EQ(record.substr(0, 30), "IT IS THE RED PLANET          ");
  // Clues are stored column by column, 150 characters to a column, so column 3, row 4 starts at
  // 300 + 90 = 390.
  EXPECT_EQ(record.substr(150 * 2 + 30 * 3, 30), boardsource::LayOutBanner("CLUE 3 4"));
  EXPECT_EQ(record.substr(900, 12), "TOPIC 1     ");
  // The last name has no gap after it: it ends at 970, where the final clue begins.
  EXPECT_EQ(record.substr(900 + 12 * 5, 10), "TOPIC 6   ");
  EXPECT_EQ(record.substr(970, 30), boardsource::LayOutBanner("THE FINAL CLUE"));
  EXPECT_EQ(record.substr(1000), "23");
  EXPECT_EQ(board.categories[3].clues[4].response, "What is 45?");

  const auto pieces = boardsource::CutIntoStorePieces(record);
  // The first piece takes the odd remainder: 102 + 6 * 150 = 1002.
  const int lengths[7] = {102, 150, 150, 150, 150, 150, 150};
  for (int p = 0; p < 7; ++p) EXPECT_EQ(static_cast<int>(pieces[p].size()), lengths[p]);
  EXPECT_EQ(pieces[0].substr(0, 2), "32");
  EXPECT_EQ(pieces[6].back(), 'I');
}

// One change to the valid source and the fault it must cause. The changed line and the reported
// line are kept apart because a missing clue, for example, is reported at its category's heading.
struct Refusal {
  const char* what;
  int line;              // the line to change (0: none), counted from 1
  const char* newLine;   // its new text ("" removes the line)
  int reportedLine;      // where the fault is reported (-1: the last line of the file)
  const char* reason;
};

class BoardSourceRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(BoardSourceRefusalTest, NamesFileLineAndReason) {
  const Refusal& refusal = GetParam();
  std::vector<std::string> lines = ValidSourceLines();
  if (refusal.line > 0) {
    if (std::string(refusal.newLine).empty()) {
      lines.erase(lines.begin() + refusal.line - 1);
    } else {
      lines[refusal.line - 1] = refusal.newLine;
    }
  }
  // Worked out after the change, so that -1 means the last line of the shortened text: 40 when one
  // line was removed.
  const int reportedLine =
      refusal.reportedLine < 0 ? static_cast<int>(lines.size()) : refusal.reportedLine;
  try {
    boardsource::ParseBoardSource(Joined(lines), "boards/Sample.board", "Sample", SheetLetters());
    FAIL() << "accepted";
  } catch (const SourceError& error) {
    EXPECT_EQ(error.lineNumber, reportedLine) << error.what();
    const std::string message = error.what();
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with file and line.
    EXPECT_EQ(message.rfind("boards/Sample.board:" + std::to_string(reportedLine) + ": ", 0), 0u)
        << message;
    EXPECT_NE(message.find(refusal.reason), std::string::npos) << message;
  }
}

// The final clue is line ClueLine(6, 5) + 1, that is 41. A removed clue stands below its own
// heading, so the heading keeps its number and CategoryLine still gives the right place.
INSTANTIATE_TEST_SUITE_P(
    Faults, BoardSourceRefusalTest,
    ::testing::Values(
        Refusal{"clue too long", ClueLine(2, 3), "300: A CLUE FAR TOO LONG TO SHOW ON THREE LINES | What?",
                ClueLine(2, 3), "three lines"},
        Refusal{"word over ten letters", ClueLine(1, 2), "200: A CATERPILLAR | What is it?",
                ClueLine(1, 2), "longer than ten letters"},
        Refusal{"character without a big letter", ClueLine(4, 1), "100: SNAKE_CASE | What?",
                ClueLine(4, 1), "\"_\" has no big letter"},
        Refusal{"bracket has no big letter", ClueLine(4, 5), "500: [TWO] | What is 2?",
                ClueLine(4, 5), "\"[\" has no big letter"},
        Refusal{"category name too long", CategoryLine(3), "category: GEOGRAPHICAL",
                CategoryLine(3), "longer than ten characters"},
        Refusal{"category name character", CategoryLine(3), "category: A~B", CategoryLine(3),
                "no big letter"},
        Refusal{"missing middle clue", ClueLine(2, 4), "", CategoryLine(2), "has no 400 clue"},
        Refusal{"missing last clue", ClueLine(5, 5), "", CategoryLine(5), "has no 500 clue"},
        Refusal{"missing last clue of the last category", ClueLine(6, 5), "", CategoryLine(6),
                "has no 500 clue"},
        Refusal{"missing category", CategoryLine(6), "", ClueLine(6, 1) - 1,
                "already has its five clues"},
        Refusal{"missing final", ClueLine(6, 5) + 1, "", -1, "final clue is missing"},
        Refusal{"missing name", 2, "", -1, "name is missing"},
        Refusal{"missing response", ClueLine(1, 1), "100: A CLUE", ClueLine(1, 1),
                "has no response"},
        Refusal{"response not a question", ClueLine(1, 1), "100: A CLUE | Mars", ClueLine(1, 1),
                "question"},
        Refusal{"Daily Double column 7", 3, "daily double: column 7, row 2", 3,
                "column \"7\" names no cell"},
        Refusal{"Daily Double row 0", 3, "daily double: 2 0", 3, "row \"0\" names no cell"},
        Refusal{"Daily Double row 6", 3, "daily double: 2 6", 3, "row \"6\" names no cell"},
        Refusal{"Daily Double not a digit", 3, "daily double: X 2", 3,
                "column \"X\" names no cell"},
        Refusal{"Daily Double one number", 3, "daily double: 2", 3, "a column and a row"},
        Refusal{"wrong board name", 2, "name: El_Math", 2, "it must be \"Sample\""},
        Refusal{"unknown line", 4, "points: 100", 4, "unknown line"},
        Refusal{"seventh category", ClueLine(6, 5) + 1, "category: EXTRA", ClueLine(6, 5) + 1,
                "seventh"}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
      std::string name;
      // Test names allow letters, digits and underscores, so "Daily Double row 0" becomes
      // Daily_Double_row_0. The cast is needed because isalnum is undefined for negative char
      // values.
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Runs quibblex-boards and returns its output (stdout and stderr) and exit status.
int RunTool(const std::string& arguments, std::string& output,
            const std::string& environment = "") {
  // The environment text is put directly before the tool's path, so a caller must end it with a
  // blank. A shell runs the line, which lets it hold variable settings and another command in
  // front. Error output is merged into the one stream that popen reads.
  const std::string command =
      environment + std::string(QX_BOARDS_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  output.clear();
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // pclose waits for the tool to end. A tool stopped by a signal has no exit status and gives -1,
  // which no test here expects.
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BoardsTool, KeyShowsEveryClueAsItShowsWithItsResponse) {
  std::string key;
  ASSERT_EQ(RunTool("key Sample", key), 0) << key;
  EXPECT_NE(key.find("1. SPACE"), std::string::npos);
  // The clue appears as its banner, ten characters between the bars. The text fills two lines and
  // the third is shown blank; the response stands beside the first.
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
  // The process number keeps test runs going on at the same time apart. Anything left under the
  // same name by an earlier run is removed first, as stray files would change the counts checked
  // below.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quibblex-boards-check-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const char* name : game::kBuiltInBoardNames) {
    std::filesystem::copy_file(std::string(QX_SOURCE_DIR "/board/boards/") + name + ".board",
                               folder / (std::string(name) + ".board"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string output;
  // Status 1 means that at least one file was refused; it stays 1 further down, where one of the
  // eight can be played.
  EXPECT_EQ(RunTool("check " + folder.string(), output), 1);
  EXPECT_NE(output.find(folder.string() + "/Sample.board:6: the name \"Sample\" is already used "
                        "by a built-in board; choose another name"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("8 board files checked: none can be played."), std::string::npos) << output;

  std::ifstream in(folder / "El_Sci.board");
  std::stringstream text;
  text << in.rdbuf();
  std::string renamed = text.str();
  // 12 is the length of "name: El_Sci". If the text were not found, replace would throw and the
  // test would fail here.
  renamed.replace(renamed.find("name: El_Sci"), 12, "name: MySci");
  std::filesystem::remove(folder / "El_Sci.board");
  // The unnamed stream closes at the end of the statement, so the file is complete on disk before
  // the tool reads it.
  std::ofstream(folder / "El_Sci.board") << renamed;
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
  // The teacher's folder lies under quibblex/boards in the data folder that XDG_DATA_HOME names.
  const std::filesystem::path folder = data / "quibblex" / "boards";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(folder);
  std::vector<std::string> lines = ValidSourceLines();
  lines[1] = "name: Volcano";
  std::ofstream(folder / "volcano.board") << Joined(lines);
  // Opening a pipe for reading normally blocks until something opens it for writing, and here
  // nothing does.
  ASSERT_EQ(mkfifo((folder / "a-pipe.board").c_str(), 0600), 0);
  // If the tool did wait on the pipe, timeout would end it after 60 seconds with a nonzero status,
  // so the test fails instead of hanging.
  const std::string environment = "XDG_DATA_HOME=" + data.string() + " timeout 60 ";
  std::string output;
  EXPECT_EQ(RunTool("key Volcano", output, environment), 0) << output;
  EXPECT_NE(output.find("QUIBBLEX ANSWER KEY: board Volcano"), std::string::npos) << output;
  // The same pipe that key passes over counts as an error for check, and as one of the two files
  // in its summary.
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
  // A folder whose name ends like a board file; creating it also creates the test folder above it.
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
  // Four entries are counted: good, twice, empty and the folder old.board. The one good board does
  // not hide the errors, and they do not keep it from being played.
  for (const std::string& expected :
       {dir + "empty.board: the file is empty", dir + "old.board: this is a folder",
        dir + "twice.board:3: the Daily Double names the row twice",
        dir + "twice.board:" + std::to_string(ClueLine(5, 5)) + ": the word \"CATERPILLAR\"",
        std::string("4 board files checked: 1 can be played after the eight built-in boards "
                    "(Good); the errors above leave the rest out.")}) {
    EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
  }
  // Given a single file, check judges that file alone, so the faulty neighbours do not affect the
  // status.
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
  // The template is the whole output and is saved as it is, so anything else the tool printed
  // would have to pass the check as well.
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
    if (line == "category:") {
      line += " TOPIC " + std::to_string(++category);
    } else if (line.size() == 4 && line[3] == ':' && line[0] != '#') {
      // The running number makes all the clues different, and even "CLUE 30" fits on one banner
      // line.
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

  // A name that cannot be taken gives status 2, unlike the 1 that check gives for a faulty file.
  EXPECT_EQ(RunTool("new Sample", output), 2);
  EXPECT_NE(output.find("already used by a built-in board"), std::string::npos) << output;
  EXPECT_EQ(RunTool("new Geography", output), 2);
  std::filesystem::remove(file);
}

TEST(BoardsTool, ListNamesTheBoardsInChooserOrder) {
  std::string list;
  ASSERT_EQ(RunTool("list", list), 0);
  std::size_t at = 0;
  for (const char* name : game::kBuiltInBoardNames) {
    // Each search starts where the previous name was found, so a name listed out of order is not
    // found, even though it is in the text.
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
  // The tool inherits this variable through popen. It is removed straight after the run, before
  // any expectation, so that later tests do not read this folder.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  std::string list;
  const int status = RunTool("list", list);
  unsetenv("XDG_DATA_HOME");
  // A file left out does not make list fail; it is mentioned in the text, while check would return
  // 1.
  EXPECT_EQ(status, 0);
  const std::size_t last = list.find("Wld_Geog");
  const std::size_t teachers = list.find("Then your boards in " + folder.string() + ": Volcano\n");
  // Both positions are tested for npos before they are compared, since npos is the largest value
  // and would pass as "after".
  EXPECT_TRUE(last != std::string::npos && teachers != std::string::npos && last < teachers) << list;
  EXPECT_NE(list.find("(1 of the 2 files there are left out; quibblex-boards check"),
            std::string::npos)
      << list;
  std::filesystem::remove_all(data);
}

}  // namespace
