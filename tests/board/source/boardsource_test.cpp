// The board sources: the glyph sheet list, laying clues out as big-letter banners, reading board
// sources and refusing the ones that cannot be shown (with file, line and reason), and the record
// layout.
#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/source/boardsource.h"
#include "tests/support/board_source_lines.h"

namespace {

using boardsource::BigLetters;
using boardsource::SourceError;
using testboards::CategoryLine;
using testboards::ClueLine;
using testboards::Joined;
using testboards::ValidSourceLines;

// Tells which character codes have a big letter, taken from the sheet list in the source tree and
// not from the compiled store. The parser needs it to refuse characters that cannot be shown.
BigLetters SheetLetters() {
  return boardsource::BigLettersOf(boardsource::ParseGlyphSheets(
      boardsource::ReadWholeFile(QX_SOURCE_DIR "/assets/glyphsheets.txt"), "glyphsheets.txt"));
}

TEST(GlyphSheetList, GivesTheSlotOfEachCellAndBlankForEmptyCells) {
  const auto index = boardsource::ParseGlyphSheets(
      boardsource::ReadWholeFile(QX_SOURCE_DIR "/assets/glyphsheets.txt"), "glyphsheets.txt");
  // A slot is the character code less 32, so 'A' (65) gives 33 and a blank gives 0. An empty cell
  // gives 0 as well and so counts as a blank.
  EXPECT_EQ(index[0], 'A' - 32);
  EXPECT_EQ(index[25], 'Z' - 32);
  EXPECT_EQ(index[26], 0);  // "_": an empty cell
  EXPECT_EQ(index[30], '0' - 32);
  const BigLetters letters = boardsource::BigLettersOf(index);
  for (int code = 32; code <= 90; ++code) EXPECT_TRUE(letters[code]) << code;
  // Small letters have no glyph of their own; a source may still use them, because its clues are
  // turned into capitals.
  EXPECT_FALSE(letters['a']);
  EXPECT_FALSE(letters['_']);
}

TEST(GlyphSheetList, RefusesRowsOfTheWrongShape) {
  // Refused here are a row of nine, a single row of ten with no others after it, and 99 letters in
  // one row.
  EXPECT_THROW(boardsource::ParseGlyphSheets("# list\nABCDEFGHI\n", "sheets"), SourceError);
  EXPECT_THROW(boardsource::ParseGlyphSheets("ABCDEFGHIJ\n", "sheets"), SourceError);
  EXPECT_THROW(boardsource::ParseGlyphSheets(std::string(9 * 11, 'A'), "sheets"), SourceError);
}

struct LayoutCase {
  const char* text;
  const char* banner;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class BannerLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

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

void PrintTo(const RefusedLayout& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class BannerRefusalTest : public ::testing::TestWithParam<RefusedLayout> {};

TEST_P(BannerRefusalTest, SaysWhyTheClueDoesNotFit) {
  try {
    boardsource::LayOutBanner(GetParam().text);
    // This is reached only if the layout was accepted. An exception of another type is not caught
    // below, and googletest then fails the test.
    FAIL() << "laid out: " << GetParam().text;
  } catch (const std::invalid_argument& refusal) {
    EXPECT_NE(std::string(refusal.what()).find(GetParam().reason), std::string::npos)
        << refusal.what();
  }
}

// The limit is on lines, not on characters: "THE LONGEST BONE IN THE BODY" has only 28 but wraps
// as THE, LONGEST, BONE IN and THE BODY. Single letters go five to a line with their blanks, so
// the sixteen from A to P need a fourth line.
INSTANTIATE_TEST_SUITE_P(
    Clues, BannerRefusalTest,
    ::testing::Values(RefusedLayout{"THE LONGEST BONE IN THE BODY", "three lines"},
                      RefusedLayout{"A B C D E F G H I J K L M N O P", "three lines"},
                      RefusedLayout{"A CATERPILLAR", "\"CATERPILLAR\" is longer than ten"},
                      RefusedLayout{"   ", "empty"}));


TEST(BoardSource, ValidSourceBuildsTheRecordPositionByPosition) {
  std::vector<std::string> lines = ValidSourceLines();
  lines[ClueLine(1, 1) - 1] = "100: it is the red planet | What is Mars?";  // small letters
  const auto board = boardsource::ParseBoardSource(Joined(lines), "t.board", "Sample",
                                                   SheetLetters());
  const std::string record = boardsource::BuildBoardRecord(board);
  ASSERT_EQ(record.size(), 1002u);
  EXPECT_EQ(record.substr(0, 30), "IT IS THE RED PLANET          ");
  // A column takes 150 characters and a row 30, so clue (3, 4) starts at 2 * 150 + 3 * 30 = 390.
  EXPECT_EQ(record.substr(150 * 2 + 30 * 3, 30), boardsource::LayOutBanner("CLUE 3 4"));
  // A name is filled up with blanks to ten; the two characters after it are the ignored ones,
  // blanks here.
  EXPECT_EQ(record.substr(900, 12), "TOPIC 1     ");
  EXPECT_EQ(record.substr(900 + 12 * 5, 10), "TOPIC 6   ");
  EXPECT_EQ(record.substr(970, 30), boardsource::LayOutBanner("THE FINAL CLUE"));
  EXPECT_EQ(record.substr(1000), "23");
  // Categories and clues count from 0 in the parsed board, so this is category 4, clue 500.
  // Responses are not part of the record and have to be checked on the board.
  EXPECT_EQ(board.categories[3].clues[4].response, "What is 45?");

  const auto pieces = boardsource::CutIntoStorePieces(record);
  const int lengths[7] = {102, 150, 150, 150, 150, 150, 150};
  for (int p = 0; p < 7; ++p) EXPECT_EQ(static_cast<int>(pieces[p].size()), lengths[p]);
  // Pieces are stored backwards: the closing "23" of the record comes out as "32", and the last
  // piece ends with the record's first character.
  EXPECT_EQ(pieces[0].substr(0, 2), "32");
  EXPECT_EQ(pieces[6].back(), 'I');
}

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
    // The std::string makes this a test of the characters; comparing the bare pointers would not
    // be one.
    if (std::string(refusal.newLine).empty()) {
      lines.erase(lines.begin() + refusal.line - 1);
    } else {
      lines[refusal.line - 1] = refusal.newLine;
    }
  }
  // Counted after the edit, so where a line was removed this is the last line of the shortened
  // file.
  const int reportedLine =
      refusal.reportedLine < 0 ? static_cast<int>(lines.size()) : refusal.reportedLine;
  try {
    boardsource::ParseBoardSource(Joined(lines), "boards/Sample.board", "Sample", SheetLetters());
    FAIL() << "accepted";
  } catch (const SourceError& error) {
    EXPECT_EQ(error.lineNumber, reportedLine) << error.what();
    const std::string message = error.what();
    // A search with rfind from position 0 can match only at the start, so this asks whether the
    // message begins with the file and line.
    EXPECT_EQ(message.rfind("boards/Sample.board:" + std::to_string(reportedLine) + ": ", 0), 0u)
        << message;
    EXPECT_NE(message.find(refusal.reason), std::string::npos) << message;
  }
}

// A missing clue has no line to point at, so the report names its category's line. When a category
// line goes, the lines below move up by one and its first clue becomes the sixth of the category
// before, hence ClueLine(6, 1) - 1. A missing name or final is reported on the last line of the
// file.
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
      // googletest allows only letters, digits and underscores in a test name and wants each name
      // once, so the texts in what must still differ after this change. The cast is needed because
      // isalnum is undefined for negative values.
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace
