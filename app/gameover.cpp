// The game-over menu: the end banner, then the small menu over the board picture that plays
// again, plays the double-value board, plays the Final or ends the program.
#include <string>

#include "app/events.h"
#include "app/screens.h"
#include "app/gamestate.h"
#include "app/program.h"
#include "board/board.h"
#include "console/console.h"
#include "gfx/gfx.h"
#include "pc/machine.h"

namespace game {

namespace {

const char kEndBanner[] = " QUIBBLEX     IS       OVER.  ";
constexpr std::int16_t kEndBannerTicks = 20;

struct MenuLine {
  int row;
  int column;
  const char* text;
};

// Each notice line has at most 24 characters so that it stays inside the box.
constexpr MenuLine kMenuLines[] = {
    {6, 8, "Do you want to:"},
    {8, 9, "P = Play Quibblex Again"},
    {10, 9, "D = Play Double Quibblex"},
    {12, 9, "F = Play Final Quibblex"},
    {15, 9, "Q = Quit"},
    {18, 10, "Scores are kept by hand."},
    {19, 10, "Teams and names stay the"},
    {20, 10, "same in every new round."},
};

void DrawMenu() {
  GameEvent over;
  over.kind = GameEvent::Kind::GameOver;
  TellGameEvent(over);
  game.bannerText = kEndBanner;
  ShowBanner();
  WaitTicks(kEndBannerTicks);
  pc::SetGraphicsMode();
  pc::ClearScreen();
  pc::LoadPicture("SQ.BRD");
  SaveScreen();  // selects the colours of play; the copy itself is not used here
  pc::SetViewport(40, 30, 270, 170, true);
  pc::ClearScreen();
  for (const MenuLine& line : kMenuLines) {
    pc::Locate(line.row, line.column);
    pc::PrintText(line.text, false);
  }
  pc::DrawLine(2, 2, 228, 138, -1, true);
}

}  // namespace

void GameOverMenu() {
  for (;;) {
    DrawMenu();
    for (;;) {
      GetKey();
      const std::string& choice = game.keyPress.text;
      if (choice == "P") {
        pc::ResetViewport();
        RewindBoardLibrary();
        game.fontLoaded = "Y";
        game.doubleBoard = "N";
        EnterScreen(Screen::Round);
      }
      if (choice == "D") {
        pc::ResetViewport();
        game.doubleBoard = "Y";
        RewindBoardLibrary();
        EnterScreen(Screen::Round);
      }
      if (choice == "F") {
        pc::ResetViewport();
        PlayFinal();
        break;  // the menu again, end banner first
      }
      if (choice == "Q") EndProgram(0, "Q in the game-over menu");
      pc::Beep();
    }
  }
}

}  // namespace game
