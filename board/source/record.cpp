// A board as the game stores it: its 1,002-character record and the store's seven pieces.
#include "board/source/boardsource.h"

#include <stdexcept>

namespace boardsource {

// Joins a board's clue banners, category by category, with its names, final banner and daily
// double digits into one record, and throws on a wrong length. The cutter reverses such a record
// before slicing it, so the first piece holds the record's end.
std::string BuildBoardRecord(const BoardSource& board) {
  std::string record;
  record.reserve(kRecordLength);
  for (const Category& category : board.categories) {
    for (const Clue& clue : category.clues) record += clue.banner;
  }
  for (int k = 0; k < kCategoryCount; ++k) {
    std::string name = board.categories[k].name;
    // Cuts a longer name as well as padding a shorter one.
    name.resize(kCategoryNameLength, ' ');
    record += name;
    if (k < kCategoryCount - 1) record += "  ";  // two characters the game never shows
  }
  record += board.finalClue.banner;
  record += static_cast<char>('0' + board.dailyDoubleColumn);
  record += static_cast<char>('0' + board.dailyDoubleRow);
  // Banners go in unpadded, so one of the wrong length would shift everything after it.
  if (static_cast<int>(record.size()) != kRecordLength) {
    throw std::logic_error("board record of " + std::to_string(record.size()) + " characters");
  }
  return record;
}

std::array<std::string, kPieceCount> CutIntoStorePieces(const std::string& record) {
  std::string backwards(record.rbegin(), record.rend());
  std::array<std::string, kPieceCount> pieces;
  std::size_t at = 0;
  for (int i = 0; i < kPieceCount; ++i) {
    // Record ABCDE with lengths 2 and 3 would give ED, then CBA.
    pieces[i] = backwards.substr(at, kPieceLengths[i]);
    at += kPieceLengths[i];
  }
  return pieces;
}

}  // namespace boardsource
