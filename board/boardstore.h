// The built-in board store as data: the glyph index of the big letters, then the eight boards,
// each written backwards and cut into seven pieces (102, then six of 150 characters). The board
// compiler generates the built-in one; tests may install another in its place.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

namespace game {

inline constexpr int kBoardPieceCount = 7;
inline constexpr std::array<int, kBoardPieceCount> kBoardPieceLengths = {102, 150, 150, 150,
                                                                         150, 150, 150};
// Items in the built-in store: the glyph index entries, then every built-in board's pieces. The
// extra boards' pieces follow them.
inline constexpr int kBoardStoreItems = kGlyphIndexEntries + kBoardCount * kBoardPieceCount;

struct BoardStoreImage {
  std::array<std::int16_t, kGlyphIndexEntries> glyphIndex{};
  std::array<std::array<std::string, kBoardPieceCount>, kBoardCount> pieces;
};

extern const BoardStoreImage kBuiltInBoardStore;
// The built-in boards' expected responses, beside the store (which holds none).
extern const std::array<BoardResponses, kBoardCount> kBuiltInBoardResponses;

// For tests: reads come from `store` from now on (the read position is left where it is).
void InstallBoardStoreForTesting(const BoardStoreImage& store);
// Reads come from the built-in store again.
void InstallBuiltInBoardStore();
// How many items have been read since power-on or since the last rewind moved the position
// (0 = the first glyph index entry, kGlyphIndexEntries = piece 1 of board 1).
int BoardLibraryReadPosition();

// A board added after the eight built-in ones: its name, its 1,002-character record in reading
// order and its expected responses.
struct ExtraBoard {
  std::string name;
  std::string record;
  BoardResponses responses;
};

// Replaces the extra boards by `boards` (at most kMaxExtraBoards, in chooser order): they are
// stored after the eighth board like the built-in ones, written backwards in seven pieces. The
// read position is left where it is. While a board step holds the extra boards (its list is on
// the screen and BuildBoard is still to come), the new set waits until the step is over; the
// chooser shows it when it next opens.
void InstallExtraBoards(const std::vector<ExtraBoard>& boards);
// The board step holds the set of extra boards from the list it shows to the board it builds.
void HoldExtraBoards(bool hold);

}  // namespace game
