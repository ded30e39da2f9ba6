// The built-in board library: the read-once store of the glyph index and the eight boards with
// its one read position, followed by the extra boards when any are installed, and BuildBoard,
// which reads the chosen board out of it and cuts the record into the game's board contents.
#include <algorithm>
#include <optional>
#include <utility>
#include <stdexcept>
#include <vector>

#include "app/gamestate.h"
#include "board/board.h"
#include "board/boardstore.h"
#include "console/console.h"
#include "pc/machine.h"

namespace game {

namespace {

const BoardStoreImage* activeStore = &kBuiltInBoardStore;
BoardStoreImage testStore;
const std::array<BoardResponses, kBoardCount> kNoResponses{};
const std::array<BoardResponses, kBoardCount>* activeResponses = &kBuiltInBoardResponses;

// The extra boards after the eight: their names, pieces and responses, in chooser order.
struct ExtraBoards {
  std::vector<std::string> names;
  std::vector<std::array<std::string, kBoardPieceCount>> pieces;
  std::vector<BoardResponses> responses;
};
ExtraBoards extras;

// While a board step runs, a new set waits here until it is over.
bool extrasHeld = false;
std::optional<ExtraBoards> pendingExtras;

// The responses of the board built last.
BoardResponses builtResponses;

// Items read so far: 0 to 89 are the glyph index entries, then board 1 piece 1 and on.
int readPosition = 0;

int StoreItems() {
  return kBoardStoreItems + static_cast<int>(extras.pieces.size()) * kBoardPieceCount;
}

const std::array<std::string, kBoardPieceCount>& BoardPieces(int index) {
  return index < kBoardCount ? activeStore->pieces[index] : extras.pieces[index - kBoardCount];
}

const std::string& ReadBoardPiece() {
  if (readPosition >= StoreItems()) throw pc::RunTimeError("Out of DATA");
  if (readPosition < kGlyphIndexEntries) {
    throw pc::RunTimeError("Board library read out of order: a glyph index entry is next");
  }
  const int item = readPosition - kGlyphIndexEntries;
  ++readPosition;
  return BoardPieces(item / kBoardPieceCount)[item % kBoardPieceCount];
}

// A Daily Double digit: a digit gives its value, any other character 0; 0 stands for 3.
std::int16_t DailyDoubleNumber(char digit) {
  std::int16_t value = (digit >= '0' && digit <= '9') ? static_cast<std::int16_t>(digit - '0') : 0;
  return value == 0 ? 3 : value;
}

}  // namespace

void ResetBoardLibrary() { readPosition = 0; }

void RewindBoardLibrary() { readPosition = kGlyphIndexEntries; }

std::int16_t ReadGlyphIndexEntry() {
  if (readPosition >= StoreItems()) throw pc::RunTimeError("Out of DATA");
  if (readPosition >= kGlyphIndexEntries) {
    throw pc::RunTimeError("Board library read out of order: board text is next");
  }
  return activeStore->glyphIndex[readPosition++];
}

std::int16_t GlyphIndexEntryAt(int index) {
  if (index < 0 || index >= kGlyphIndexEntries) throw std::out_of_range("no such glyph index entry");
  return activeStore->glyphIndex[index];
}

void BuildBoard() {
  // Boards 1 to chosenBoard + 1 are read, seven pieces each; the slots keep the last of them.
  std::array<std::string, kBoardPieceCount + 1> slots;  // slot 1 to 7
  std::int16_t counter = 0;
  do {
    ++counter;
    for (int slot = 1; slot <= kBoardPieceCount; ++slot) slots[slot] = ReadBoardPiece();
  } while (counter <= game.chosenBoard);

  std::string record;
  for (int slot = 1; slot <= kBoardPieceCount; ++slot) record += slots[slot];
  ReverseText(record);
  game.board = BoardContentsOfRecord(record);
  const int index = counter - 1;
  builtResponses = index < kBoardCount ? (*activeResponses)[index]
                   : index - kBoardCount < static_cast<int>(extras.responses.size())
                       ? extras.responses[index - kBoardCount]
                       : BoardResponses{};
}

const BoardResponses& BuiltBoardResponses() { return builtResponses; }

BoardContents BoardContentsOfRecord(const std::string& record) {
  if (static_cast<int>(record.size()) != kBoardRecordLength) {
    throw std::invalid_argument("a board record of the wrong length");
  }
  // Positions below count from 1, as in the record's layout.
  auto field = [&record](int position, int length) { return record.substr(position - 1, length); };
  BoardContents board;
  for (int column = 1; column <= 6; ++column) {
    for (int row = 1; row <= 5; ++row) {
      board.answers[column][row] = field(150 * (column - 1) + 30 * (row - 1) + 1, 30);
    }
  }
  for (int k = 0; k <= 5; ++k) board.categoryNames[k + 1] = field(901 + 12 * k, 10);
  board.finalAnswer = field(971, 30);
  board.dailyDoubleColumn = DailyDoubleNumber(record[1001 - 1]);
  board.dailyDoubleRow = DailyDoubleNumber(record[1002 - 1]);
  return board;
}

int LibraryBoardCount() { return kBoardCount + static_cast<int>(extras.names.size()); }

std::string LibraryBoardName(int index) {
  if (index < 0 || index >= LibraryBoardCount()) {
    throw std::out_of_range("no board " + std::to_string(index) + " in the library");
  }
  return index < kBoardCount ? kBuiltInBoardNames[index] : extras.names[index - kBoardCount];
}

std::string BoardRecordText(int index) {
  if (index < 0 || index >= LibraryBoardCount()) {
    throw std::out_of_range("no board " + std::to_string(index) + " in the library");
  }
  std::string record;
  for (const std::string& piece : BoardPieces(index)) record += piece;
  std::reverse(record.begin(), record.end());
  return record;
}

void InstallBoardStoreForTesting(const BoardStoreImage& store) {
  for (const auto& board : store.pieces) {
    for (int piece = 0; piece < kBoardPieceCount; ++piece) {
      if (static_cast<int>(board[piece].size()) != kBoardPieceLengths[piece]) {
        throw std::invalid_argument("a board store piece of the wrong length");
      }
    }
  }
  testStore = store;
  activeStore = &testStore;
  activeResponses = &kNoResponses;
}

void InstallBuiltInBoardStore() {
  activeStore = &kBuiltInBoardStore;
  activeResponses = &kBuiltInBoardResponses;
}

int BoardLibraryReadPosition() { return readPosition; }

void HoldExtraBoards(bool hold) {
  extrasHeld = hold;
  if (!hold && pendingExtras) {
    extras = std::move(*pendingExtras);
    pendingExtras.reset();
  }
}

void InstallExtraBoards(const std::vector<ExtraBoard>& boards) {
  if (static_cast<int>(boards.size()) > kMaxExtraBoards) {
    throw std::invalid_argument("more than " + std::to_string(kMaxExtraBoards) + " extra boards");
  }
  ExtraBoards set;
  for (const ExtraBoard& board : boards) {
    if (static_cast<int>(board.record.size()) != kBoardRecordLength) {
      throw std::invalid_argument("an extra board record of the wrong length");
    }
    // Written backwards and cut like the built-in boards: 102 characters, then six of 150.
    const std::string backwards(board.record.rbegin(), board.record.rend());
    std::array<std::string, kBoardPieceCount> cut;
    std::size_t at = 0;
    for (int piece = 0; piece < kBoardPieceCount; ++piece) {
      cut[piece] = backwards.substr(at, kBoardPieceLengths[piece]);
      at += kBoardPieceLengths[piece];
    }
    set.names.push_back(board.name);
    set.pieces.push_back(cut);
    set.responses.push_back(board.responses);
  }
  if (extrasHeld) {
    pendingExtras = std::move(set);
  } else {
    extras = std::move(set);
  }
}

}  // namespace game
