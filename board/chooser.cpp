// The board chooser of every round start: the list of the eight built-in boards, then any extra
// boards, drawn over the board picture of the coming round, moved with the cursor keys and
// taken with Enter.
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "app/gamestate.h"
#include "board/board.h"
#include "board/boardstore.h"
#include "pc/machine.h"

namespace game {

namespace {

constexpr int kLeftX = 30, kRightX = 200, kTopY = 30, kBottomY = 190;
constexpr int kShownEntries = 10;

// The list of board names, counted from 1 (entry 0 unused); the list shows up to entry
// count - 1 + 10, so it holds empty entries past the last name.
std::vector<std::string> boardNames;
std::int16_t boardNameCount = 0;
constexpr int kFirstListRow = 13;
constexpr int kListColumn = 12;
constexpr std::size_t kEntryWidth = 9;

void PrintAt(int row, int column, const std::string& text, bool lineEnd) {
  pc::Locate(row, column);
  pc::PrintText(text, lineEnd);
}

void DrawInstructions() {
  static const char* const kLines[] = {"Use the cursor keys", "and then type the",
                                       "<CR> to choose the", "answers to be used",
                                       "for QUIBBLEX."};
  int row = 6;
  for (const char* line : kLines) PrintAt(row++, 6, line, true);
}

void ShowList() {
  for (int i = 1; i <= kShownEntries; ++i) {
    const std::string& entry = boardNames[game.chosenBoard + i];
    const int row = kFirstListRow - 1 + i;
    const std::size_t padding = entry.size() < kEntryWidth ? kEntryWidth - entry.size() : 0;
    PrintAt(row, kListColumn, entry + std::string(padding, ' '), true);
    if (entry.empty()) PrintAt(row, kListColumn, std::string(8, ' '), false);
  }
  PrintAt(kFirstListRow, 8, std::string{char(45), char(16)}, false);
  PrintAt(kFirstListRow, 21, std::string{char(17), char(45)}, false);
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The board a host asked the next chooser to select.
std::string boardToSelect;

// The entry the chooser opens at: the board asked for when it is listed (once), else the first.
std::int16_t FirstSelection() {
  const std::string wanted = UpperCase(boardToSelect);
  boardToSelect.clear();
  for (int n = 1; n <= boardNameCount && !wanted.empty(); ++n) {
    if (UpperCase(boardNames[n]) == wanted) return static_cast<std::int16_t>(n - 1);
  }
  return 0;
}

void MoveSelection(int step) {
  int index = game.chosenBoard + step;
  if (index < 0) index = 0;
  if (index > boardNameCount - 1) index = boardNameCount - 1;
  game.chosenBoard = static_cast<std::int16_t>(index);
}

}  // namespace

void ChooseBoard() {
  pc::SetGraphicsMode();
  pc::ClearScreen();
  pc::LoadPicture(game.doubleBoard == "Y" ? "DQ.BRD" : "SQ.BRD");
  SaveScreen();
  game.chosenBoard = FirstSelection();
  pc::SetViewport(kLeftX, kTopY, kRightX, kBottomY, true);
  pc::ClearScreen();
  DrawInstructions();
  pc::DrawLine(2, 2, kRightX - kLeftX - 2, kBottomY - kTopY - 2, -1, true);
  for (;;) {
    ShowList();
    GetKey();
    switch (game.keyPress.lastCode) {
      case 13:  // Enter
        pc::ResetViewport();
        RestoreScreen();
        return;
      case 73:  // PgUp, "9", "I"
      case 57:
        MoveSelection(-10);
        break;
      case 72:  // Up, "8", "H"
      case 56:
        MoveSelection(-1);
        break;
      case 81:  // PgDn, "3", "Q"
      case 51:
        MoveSelection(10);
        break;
      case 80:  // Down, "2", "P"
      case 50:
        MoveSelection(1);
        break;
      default:
        break;
    }
  }
}

void SelectBoardAtNextChooser(const std::string& name) { boardToSelect = name; }

std::string ChosenBoardName() {
  const int entry = game.chosenBoard + 1;
  if (entry < 1 || entry > boardNameCount || entry >= static_cast<int>(boardNames.size())) return "";
  return boardNames[entry];
}

void BoardStep() {
  // The boards listed are the boards BuildBoard reads, even if a new set of extra boards is
  // installed meanwhile (the browser can add boards while the chooser is open).
  struct Hold {
    Hold() { HoldExtraBoards(true); }
    ~Hold() { HoldExtraBoards(false); }
  } hold;
  const int count = LibraryBoardCount();
  boardNames.assign(count + kShownEntries + 1, std::string{});
  for (int n = 0; n < count; ++n) boardNames[n + 1] = LibraryBoardName(n);
  boardNameCount = static_cast<std::int16_t>(count);
  ChooseBoard();
  BuildBoard();
}

}  // namespace game
