// The built-in board library: the shared read position of the glyph index and the boards,
// BuildBoard's reading and cutting of the record, the Daily Double digits, and the content of
// the eight compiled boards.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/gamestate.h"
#include "board/board.h"
#include "board/boardstore.h"
#include "pc/machine.h"
#include "board/source/boardsource.h"

namespace {

// The store, the read position and game::game are global, so each test starts from the built-in
// store, the position before the glyph index and a fresh game state. Reading only moves forward:
// first the glyph index, then seven pieces for each board, until a rewind goes back to the first
// board.
class BoardLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::InstallBuiltInBoardStore();
    game::ResetBoardLibrary();
    game::game = game::GameState{};
  }
  void TearDown() override { game::InstallBuiltInBoardStore(); }

  // Moves the read position from 0 to kGlyphIndexEntries, where the first board's pieces begin. It
  // needs a position just reset: a read past the last entry throws.
  static void ReadWholeGlyphIndex() {
    for (int i = 0; i < game::kGlyphIndexEntries; ++i) game::ReadGlyphIndexEntry();
  }

  // BuildBoard takes the index from game::game.chosenBoard and leaves its result in
  // game::game.board. The index counts from the current read position, so it names a board of the
  // library only while that position stands at the first board.
  static void Build(int index) {
    game::game.chosenBoard = static_cast<std::int16_t>(index);
    game::BuildBoard();
  }
};

// The board contents as one text, so that two builds can be compared at once.
std::string Flatten(const game::BoardContents& board) {
  std::string text;
  for (int column = 1; column <= 6; ++column) {
    for (int row = 1; row <= 5; ++row) text += board.answers[column][row] + "|";
    text += board.categoryNames[column] + "|";
  }
  return text + board.finalAnswer + "|" + std::to_string(board.dailyDoubleColumn) + "," +
         std::to_string(board.dailyDoubleRow);
}

// A board record in reading order whose every field can be told apart: answer (c, r) reads
// "C<c>R<r>" between blanks, the ignored characters after each category name are "@@".
std::string DistinctRecord(char dailyDoubleColumn, char dailyDoubleRow) {
  // The parts add up to 1002 characters: 30 answers of 30 (900), six names of 10 with five pairs
  // between them (70), the final of 30 and the two digits.
  std::string record;
  for (int c = 1; c <= 6; ++c) {
    for (int r = 1; r <= 5; ++r) {
      std::string answer(30, ' ');
      // Four characters replace four blanks, so the answer keeps its length of 30. With 12 blanks
      // before and 14 after, a trimmed or shifted cut shows.
      answer.replace(12, 4, "C" + std::to_string(c) + "R" + std::to_string(r));
      record += answer;
    }
  }
  for (int k = 1; k <= 6; ++k) {
    record += "NAME" + std::to_string(k) + "     ";
    // Names start every 12 characters from 900 on. The sixth has no pair after it, so it ends at
    // 969 and the final answer starts at 970.
    if (k < 6) record += "@@";
  }
  record += "  FINAL   " + std::string(20, ' ');
  record += dailyDoubleColumn;
  record += dailyDoubleRow;
  return record;
}

// Gives all boards of the store the same record, so that a test may build any index and get the
// same contents. The glyph index has to be there too, because it is read before the boards.
game::BoardStoreImage StoreOfRecords(const std::string& record) {
  game::BoardStoreImage store;
  store.glyphIndex = game::kBuiltInBoardStore.glyphIndex;
  for (auto& board : store.pieces) {
    const auto pieces = boardsource::CutIntoStorePieces(record);
    std::copy(pieces.begin(), pieces.end(), board.begin());
  }
  return store;
}

TEST_F(BoardLibraryTest, ChooserNamesAreTheCompiledBoardsInOrder) {
  for (int b = 0; b < game::kBoardCount; ++b) {
    EXPECT_EQ(game::LibraryBoardName(b), game::kBuiltInBoardNames[b]);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(QX_SOURCE_DIR) + "/board/boards/" +
                                                 game::kBuiltInBoardNames[b] + ".board"))
        << game::kBuiltInBoardNames[b];
  }
}

TEST_F(BoardLibraryTest, GlyphIndexIsTheFontSheetListAndThenTheFirstBuildNeedsNoRewind) {
  const auto expected = boardsource::ParseGlyphSheets(
      boardsource::ReadWholeFile(QX_SOURCE_DIR "/assets/glyphsheets.txt"), "glyphsheets.txt");
  for (int i = 0; i < game::kGlyphIndexEntries; ++i) {
    EXPECT_EQ(game::ReadGlyphIndexEntry(), expected[i]) << "entry " << i;
  }
  EXPECT_EQ(game::BoardLibraryReadPosition(), game::kGlyphIndexEntries);
  // Nothing is rewound between the last glyph entry and this build: the position already stands at
  // the first board.
  Build(0);
  EXPECT_EQ(game::game.board.answers[1][1], game::BoardRecordText(0).substr(0, 30));
}

// Index i reads boards 1 to i + 1 (seven pieces each) and keeps the last one.
TEST_F(BoardLibraryTest, EachIndexReadsItsBoardAndAllBeforeIt) {
  for (int index = 0; index < game::kBoardCount; ++index) {
    SCOPED_TRACE("index " + std::to_string(index));
    // The rewind goes straight to the first board, even in the first pass, where the glyph index
    // has not been read. Without it each build would go on after the board before it.
    game::RewindBoardLibrary();
    Build(index);
    EXPECT_EQ(game::BoardLibraryReadPosition(), game::kGlyphIndexEntries + 7 * (index + 1));
    const std::string record = game::BoardRecordText(index);
    // Answer (6, 5) is the thirtieth, so it starts at 29 * 30 = 870.
    EXPECT_EQ(game::game.board.answers[6][5], record.substr(870, 30));
    EXPECT_EQ(game::game.board.categoryNames[1], record.substr(900, 10));
    EXPECT_EQ(game::game.board.finalAnswer, record.substr(970, 30));
  }
}

TEST_F(BoardLibraryTest, TheLastBoardLeavesNothingToRead) {
  ReadWholeGlyphIndex();
  Build(7);
  EXPECT_EQ(game::BoardLibraryReadPosition(), game::kBoardStoreItems);
  EXPECT_EQ(game::game.board.categoryNames[1], game::BoardRecordText(7).substr(900, 10));
  // A second build without a rewind runs out of data: the program stops with an error report.
  EXPECT_THROW(Build(0), pc::RunTimeError);
}

TEST_F(BoardLibraryTest, RewindGivesTheSameBoardAgainAndNeverReturnsToTheGlyphIndex) {
  ReadWholeGlyphIndex();
  Build(1);
  const std::string first = Flatten(game::game.board);
  Build(0);  // an unrelated board in between, read further on
  game::RewindBoardLibrary();
  // Counted from the first board again, index 1 is the second board. The build before the rewind
  // took index 0 as the third, because two had been read.
  Build(1);
  EXPECT_EQ(Flatten(game::game.board), first);
  game::RewindBoardLibrary();
  EXPECT_EQ(game::BoardLibraryReadPosition(), game::kGlyphIndexEntries);
  // The next item is a board piece, not a glyph entry, and asking for the wrong kind is an error.
  EXPECT_THROW(game::ReadGlyphIndexEntry(), pc::RunTimeError);
}

TEST_F(BoardLibraryTest, BuildBeforeTheGlyphIndexIsReadIsARunTimeError) {
  // The position is still at the first glyph entry, where BuildBoard needs a board piece. The
  // index has to be read, or skipped by a rewind, before any build.
  EXPECT_THROW(Build(0), pc::RunTimeError);
}

struct DailyDoubleCase {
  char columnDigit;
  char rowDigit;
  std::int16_t column;
  std::int16_t row;
};

void PrintTo(const DailyDoubleCase& c, std::ostream* out) {
  *out << "digits '" << c.columnDigit << c.rowDigit << "'";
}

class DailyDoubleDigitTest : public BoardLibraryTest,
                             public ::testing::WithParamInterface<DailyDoubleCase> {};

TEST_P(DailyDoubleDigitTest, DigitGivesItsValueAnythingElseAndZeroGiveThree) {
  const DailyDoubleCase& c = GetParam();
  game::InstallBoardStoreForTesting(StoreOfRecords(DistinctRecord(c.columnDigit, c.rowDigit)));
  ReadWholeGlyphIndex();
  Build(4);
  EXPECT_EQ(game::game.board.dailyDoubleColumn, c.column);
  EXPECT_EQ(game::game.board.dailyDoubleRow, c.row);
}

// '4' and '2' give 4 and 2. The blank and 'X' are no digits and '0' is treated like them, so they
// give 3. '7' and '9' pass through, as the digits are not checked against the size of the board.
INSTANTIATE_TEST_SUITE_P(
    Digits, DailyDoubleDigitTest,
    ::testing::Values(DailyDoubleCase{'4', '2', 4, 2}, DailyDoubleCase{'6', '5', 6, 5},
                      DailyDoubleCase{'0', ' ', 3, 3}, DailyDoubleCase{'X', '0', 3, 3},
                      // Digits that name no cell are kept: that board has no Daily Double.
                      DailyDoubleCase{'7', '9', 7, 9}, DailyDoubleCase{'1', '6', 1, 6}));

TEST_F(BoardLibraryTest, RecordIsCutByPositionWithBlanksKeptAndIgnoredCharactersDropped) {
  game::InstallBoardStoreForTesting(StoreOfRecords(DistinctRecord('2', '3')));
  ReadWholeGlyphIndex();
  Build(0);
  for (int c = 1; c <= 6; ++c) {
    for (int r = 1; r <= 5; ++r) {
      std::string expected(30, ' ');
      expected.replace(12, 4, "C" + std::to_string(c) + "R" + std::to_string(r));
      EXPECT_EQ(game::game.board.answers[c][r], expected) << "column " << c << " row " << r;
    }
    EXPECT_EQ(game::game.board.categoryNames[c], "NAME" + std::to_string(c) + "     ");
  }
  EXPECT_EQ(game::game.board.finalAnswer, "  FINAL   " + std::string(20, ' '));
  EXPECT_EQ(Flatten(game::game.board).find('@'), std::string::npos);
}

TEST_F(BoardLibraryTest, StorePiecesHoldTheRecordBackwards) {
  for (int b = 0; b < game::kBoardCount; ++b) {
    const auto& pieces = game::kBuiltInBoardStore.pieces[b];
    for (int p = 0; p < game::kBoardPieceCount; ++p) {
      EXPECT_EQ(static_cast<int>(pieces[p].size()), game::kBoardPieceLengths[p]);
    }
    // Piece 1 holds the record's characters 1001 down to 900, piece 2 holds 899 down to 750, and
    // so on to piece 7 with 149 down to 0.
    const std::string record = game::BoardRecordText(b);
    EXPECT_EQ(pieces[0].front(), record[1001]);  // the Daily Double row digit comes first
    EXPECT_EQ(pieces[0].back(), record[900]);    // piece 1 ends with the first category name
    EXPECT_EQ(pieces[1].front(), record[899]);   // column 6 starts piece 2
    EXPECT_EQ(pieces[6].back(), record[0]);      // answer (1, 1) ends piece 7
  }
}

// Accepts the codes 32 (blank) to 90 ('Z'). Bytes above 127 fail whether char is signed or not,
// being either below 32 or above 90. An empty text passes, so the lengths are checked beside it.
bool AllBigLetterCodes(const std::string& text) {
  for (char c : text) {
    if (c < 32 || c > 90) return false;
  }
  return true;
}

TEST_F(BoardLibraryTest, EveryCompiledBoardIsPlayable) {
  std::set<std::pair<int, int>> dailyDoubleCells;
  for (int index = 0; index < game::kBoardCount; ++index) {
    SCOPED_TRACE(game::kBuiltInBoardNames[index]);
    game::RewindBoardLibrary();
    Build(index);
    const game::BoardContents& board = game::game.board;
    for (int c = 1; c <= 6; ++c) {
      for (int r = 1; r <= 5; ++r) {
        const std::string& answer = board.answers[c][r];
        EXPECT_EQ(answer.size(), 30u) << "column " << c << " row " << r;
        EXPECT_TRUE(AllBigLetterCodes(answer)) << answer;
        EXPECT_NE(answer.find_first_not_of(' '), std::string::npos) << "empty clue";
      }
      EXPECT_EQ(board.categoryNames[c].size(), 10u);
      EXPECT_TRUE(AllBigLetterCodes(board.categoryNames[c]));
      EXPECT_NE(board.categoryNames[c][0], ' ') << "the board label would start blank";
    }
    EXPECT_EQ(board.finalAnswer.size(), 30u);
    EXPECT_TRUE(AllBigLetterCodes(board.finalAnswer));
    // BuildBoard keeps digits that name no cell, so only this check shows that the board really
    // has a Daily Double.
    EXPECT_GE(board.dailyDoubleColumn, 1);
    EXPECT_LE(board.dailyDoubleColumn, 6);
    EXPECT_GE(board.dailyDoubleRow, 1);
    EXPECT_LE(board.dailyDoubleRow, 5);
    dailyDoubleCells.insert({board.dailyDoubleColumn, board.dailyDoubleRow});
  }
  // The set drops repeated cells, so its size reaches the number of boards only if all the cells
  // differ.
  EXPECT_EQ(dailyDoubleCells.size(), static_cast<std::size_t>(game::kBoardCount))
      << "two boards share a Daily Double cell";
}

TEST_F(BoardLibraryTest, CompiledBoardsMatchTheirSources) {
  const boardsource::BigLetters letters =
      boardsource::BigLettersOf(game::kBuiltInBoardStore.glyphIndex);
  for (int b = 0; b < game::kBoardCount; ++b) {
    const auto source = boardsource::LoadBoardSource(QX_SOURCE_DIR "/board/boards",
                                                     game::kBuiltInBoardNames[b], letters);
    // Compares the compiled record with one built afresh from the source, so a change made to only
    // one of the two fails here.
    EXPECT_EQ(game::BoardRecordText(b), boardsource::BuildBoardRecord(source))
        << game::kBuiltInBoardNames[b];
  }
}

}  // namespace
