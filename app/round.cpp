// The round loop: the round start, the turns played on the board, the keys the board waits for,
// and the walk of the cursor to the next open cell.
#include <string>

#include "app/events.h"
#include "app/screens.h"
#include "app/gamestate.h"
#include "app/program.h"
#include "board/board.h"
#include "console/console.h"
#include "gfx/gfx.h"
#include "pc/machine.h"
#include "sound/effects.h"

namespace game {

namespace {

// The lastCode of the latest key the board handled; it gives AdvanceCursor its direction.
std::int16_t lastBoardKeyCode = 0;

constexpr std::int16_t kEnterCode = 13;
constexpr std::int16_t kAdvanceStepLimit = 50;
constexpr std::int16_t kHintTicks = 30;

const std::string kBlankRow(40, ' ');
const char kHelpHint[] = "    During QUIBBLEX, type F1 for help.   ";

bool CursorCellUsed() { return game.usedCells[game.cursorRow][game.cursorColumn] != 0; }

bool GoingUp() { return lastBoardKeyCode == 72 || lastBoardKeyCode == 56; }

// Moves on first when the cursor rests on a used cell, then highlights: a used cell is never
// highlighted.
void HighlightOpenCell() {
  if (CursorCellUsed()) AdvanceCursor();
  HighlightCell();
}

// The help hint over rows 10 to 12 for a moment; the board comes back without it.
void ShowHelpHint() {
  SaveScreen();
  pc::Locate(10, 1);
  pc::PrintText(kBlankRow, false);
  pc::Locate(11, 1);
  pc::PrintText(kHelpHint, false);  // 41 characters: the last blank wraps into row 12
  pc::Locate(12, 1);
  pc::PrintText(kBlankRow, false);
  WaitTicks(kHintTicks);
  RestoreScreen();
}

// A key opens the cell when it is Enter, or when its text names one of the team keys.
bool KeyOpensCell() {
  if (lastBoardKeyCode == kEnterCode) return true;
  std::int16_t found = 0;
  KeyInList(game.keyPress.text, game.allTeamKeys, found);
  return found != 0;
}

void TellCellOpened(bool dailyDouble) {
  GameEvent opened;
  opened.kind = GameEvent::Kind::CellOpened;
  opened.column = game.cursorColumn;
  opened.row = game.cursorRow;
  opened.value = game.cursorRow * (game.doubleBoard == "Y" ? 200 : 100);
  opened.dailyDouble = dailyDouble;
  opened.text = game.board.answers[game.cursorColumn][game.cursorRow];
  opened.category = game.board.categoryNames[game.cursorColumn];
  opened.response = BuiltBoardResponses().clues[game.cursorColumn - 1][game.cursorRow - 1];
  TellGameEvent(opened);
}

void PlayTurn() {
  if (game.clockOn == 1 && ShowMinutesLeft()) EnterScreen(Screen::GameOver);

  HighlightOpenCell();
  FlushKeyboard();
  game.keyPress.text.clear();
  do {
    GetKey();
    DispatchBoardKey();
  } while (!KeyOpensCell());

  DrawUsedMark();
  SaveScreen();
  pc::ClearScreen();
  const bool dailyDouble = game.cursorRow == game.board.dailyDoubleRow &&
                           game.cursorColumn == game.board.dailyDoubleColumn;
  TellCellOpened(dailyDouble);
  if (dailyDouble) ShowDailyDouble();
  game.bannerText = game.board.answers[game.cursorColumn][game.cursorRow];
  game.usedCells[game.cursorRow][game.cursorColumn] = 1;
  ShowBanner();
  GameEvent shown;
  shown.kind = GameEvent::Kind::AnswerShown;
  shown.column = game.cursorColumn;
  shown.row = game.cursorRow;
  shown.text = game.bannerText;
  TellGameEvent(shown);
  TakeBuzzIn();
  RestoreScreen();
  AdvanceCursor();
}

void MoveCursor(std::int16_t rowStep, std::int16_t columnStep) {
  CursorMoveSound();
  UnhighlightCell();
  game.cursorRow = static_cast<std::int16_t>(game.cursorRow + rowStep);
  game.cursorColumn = static_cast<std::int16_t>(game.cursorColumn + columnStep);
  if (game.cursorRow < 1) game.cursorRow = 5;
  if (game.cursorRow > 5) game.cursorRow = 1;
  if (game.cursorColumn < 1) game.cursorColumn = 6;
  if (game.cursorColumn > 6) game.cursorColumn = 1;
  HighlightOpenCell();
}

}  // namespace

void ResetRoundLoop() { lastBoardKeyCode = 0; }

void StartRound() {
  for (auto& row : game.usedCells) row.fill(0);
  pc::ClearScreen();
  ForceKeyboardLocks();
  pc::SetGraphicsMode();
  if (game.doubleBoard != "Y" && game.fontLoaded != "Y") LoadBigFont();
  BoardStep();
  GameEvent started;
  started.kind = GameEvent::Kind::RoundStart;
  started.board = ChosenBoardName();
  started.doubleValues = game.doubleBoard == "Y";
  TellGameEvent(started);
  RoundStartSound();
  game.cursorRow = 1;
  game.cursorColumn = 1;
  DrawCategoryLabels();
  ThemeTune();
  ShowHelpHint();
  if (game.clockOn == 1) StartGameClock();
}

void PlayRound() {
  StartRound();
  for (;;) PlayTurn();
}

void DispatchBoardKey() {
  const std::int16_t code = game.keyPress.lastCode;
  lastBoardKeyCode = code;
  switch (code) {
    case 59:  // F1, or ";"
      SaveScreen();
      HelpMenu();
      game.keyPress.text.clear();
      RestoreScreen();
      break;
    case 62:  // F4, or ">"
      EndProgram(0, "F4 on the board");
    case 72:  // up, or "H" and "8"
    case 56:
      MoveCursor(-1, 0);
      break;
    case 80:  // down, or "P" and "2"
    case 50:
      MoveCursor(1, 0);
      break;
    case 75:  // left, or "K" and "4"
    case 52:
      MoveCursor(0, -1);
      break;
    case 77:  // right, or "M" and "6"
    case 54:
      MoveCursor(0, 1);
      break;
    default:
      break;
  }
}

void AdvanceCursor() {
  std::int16_t stepsInColumn = 0;
  std::int16_t totalSteps = 0;
  do {
    ++totalSteps;
    ++game.cursorRow;
    ++stepsInColumn;
    if (GoingUp()) game.cursorRow = static_cast<std::int16_t>(game.cursorRow - 2);
    if (game.cursorRow < 1) game.cursorRow = 5;
    if (game.cursorRow > 5) game.cursorRow = 1;
    if (game.cursorColumn > 6) game.cursorColumn = 1;
    if (stepsInColumn > 6) {
      ++game.cursorColumn;
      stepsInColumn = 0;
      if (game.cursorColumn > 6) game.cursorColumn = 1;
    }
  } while (CursorCellUsed() && totalSteps <= kAdvanceStepLimit);
  if (totalSteps > kAdvanceStepLimit) EnterScreen(Screen::GameOver);
}

}  // namespace game
