// The built-in board library (the glyph index of the big letters, then eight boards stored
// reversed in seven pieces each, read through one shared read position, then the teachers'
// extra boards when any are installed), the board record cut into its contents, and the board
// chooser.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace game {

struct BoardContents;

inline constexpr int kBoardCount = 8;
inline constexpr int kBoardRecordLength = 1002;
inline constexpr int kGlyphIndexEntries = 90;
// The built-in boards' names in chooser order, compiled into the board store from the build's
// list (QX_BUILTIN_BOARDS in cmake/game.cmake).
extern const std::array<const char*, kBoardCount> kBuiltInBoardNames;
// The most extra boards the library takes after the eight built-in ones.
inline constexpr int kMaxExtraBoards = 100;

// Every board of the library: the eight built-in ones, then the extra boards.
int LibraryBoardCount();
// The name of board `index` (0-based, chooser order).
std::string LibraryBoardName(int index);

// Power-on state of the store: the read position at the first glyph index entry.
void ResetBoardLibrary();
// Reads the next glyph index entry (the font loader does this 90 times).
std::int16_t ReadGlyphIndexEntry();
// Glyph index entry `index` (0-89), leaving the read position where it is.
std::int16_t GlyphIndexEntryAt(int index);
// Builds board `chosenBoard` of the game state into `board`. The read position must be at piece
// 1 of board 1.
void BuildBoard();
// A 1,002-character record in reading order cut into the game's board contents, as BuildBoard
// cuts the record it reads.
BoardContents BoardContentsOfRecord(const std::string& record);
void RewindBoardLibrary();

// The round start's board step: the chooser, then BuildBoard.
void BoardStep();
void ChooseBoard();
// The next chooser opens with board `name` (letter case aside) selected when it lists it, in
// place of the first board; asked for by a host (the page's editor plays the board it made).
// An empty name asks for nothing.
void SelectBoardAtNextChooser(const std::string& name);
// The name the last board step listed for the board it built ("" before the first step).
std::string ChosenBoardName();

// The 1,002-character record of board `index` (0-7, or an extra board after them) in reading
// order, for tools and tests.
std::string BoardRecordText(int index);

// A board's expected responses, which the game itself never shows: they go out with its events
// (a cell opened, the Final) for whoever listens, e.g. the moderator's phone.
struct BoardResponses {
  std::array<std::array<std::string, 5>, 6> clues;  // [column 0-5][row 0-4]
  std::string final;
};
// The responses of the board BuildBoard built last; empty ones when they are not known (a store
// installed for tests, or before any board was built).
const BoardResponses& BuiltBoardResponses();

}  // namespace game
