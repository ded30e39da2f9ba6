// The help menu opened with F1 on the board: instructions, the sound switch, the jumps to the
// Final and to the double-value board, quitting with a question, and the way back to the board.
#include <string>

#include "app/screens.h"
#include "app/gamestate.h"
#include "app/program.h"
#include "board/board.h"
#include "pc/machine.h"

namespace game {

namespace {

// The help window in screen coordinates, and its box outline two pixels inside it.
void OpenHelpWindow() { pc::SetViewport(3, 34, 242, 154, false); }

void ClearHelpWindow() {
  pc::ClearScreen();
  pc::DrawLine(5, 36, 240, 152, -1, true);
}

void PrintAt(int row, int column, const std::string& text) {
  pc::Locate(row, column);
  pc::PrintText(text, false);
}

void DrawHelpMenu() {
  OpenHelpWindow();
  ClearHelpWindow();
  PrintAt(7, 3, "I   Go to <I>nstructions");
  PrintAt(9, 3, "S   <S>ound is " + game.soundSwitch + " ");
  PrintAt(11, 3, "F   Go to <F>inal Quibblex");
  if (game.doubleBoard != "Y") PrintAt(13, 3, "D   Go to <D>ouble Quibblex");
  PrintAt(15, 3, "Q   <Q>uit");
  PrintAt(18, 3, "<space>   Return to Game ");
}

// The quit question; true when the moderator confirms with Y.
bool ConfirmQuit() {
  ClearHelpWindow();
  PrintAt(11, 7, "Are you sure you ");
  PrintAt(12, 7, "wish to quit (Y/N)?");
  GetKey();
  return game.keyPress.firstCode == 89;
}

}  // namespace

void ShowInstructions() {
  static const struct {
    int row;
    const char* text;
  } kInstructionLines[] = {
      {7, "The 'last correct questioner'"},  {8, "should use the arrow keys to "},
      {9, "move around the board.  Type"},   {10, "the carriage return or any"},
      {11, "TEAM KEY in order to display"},  {12, "the question. Once the answer"},
      {13, "is displayed, any team cap-"},   {14, "tain can type their TEAM KEY."},
      {16, "The moderator should make "},    {17, "certain the response is in "},
      {18, "the form of a question."},
  };
  ClearHelpWindow();
  for (const auto& line : kInstructionLines) PrintAt(line.row, 2, line.text);
  GetKey();
}

void HelpMenu() {
  for (;;) {
    DrawHelpMenu();
    GetKey();
    switch (game.keyPress.firstCode) {
      case 73:  // I
        ShowInstructions();
        break;
      case 83:  // S
        game.soundSwitch = game.soundSwitch == "ON" ? "OFF" : "ON";
        break;
      case 68:  // D: a new round on the double-value board
        pc::ResetViewport();
        game.doubleBoard = "Y";
        RewindBoardLibrary();
        EnterScreen(Screen::Round);
      case 70:  // F: the Final, then the game-over menu
        pc::ResetViewport();
        EnterScreen(Screen::FinalThenGameOver);
      case 81:  // Q
        if (ConfirmQuit()) {
          pc::ResetViewport();
          EnterScreen(Screen::GameOver);
        }
        break;
      case 32:  // space
      case 27:  // Esc
        pc::ResetViewport();
        return;
      default:
        break;
    }
  }
}

}  // namespace game
