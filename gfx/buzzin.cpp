// The buzz-in after every answer: the cell's worth below the banner, the first team key, that
// team's name and sound, then the wait for the space bar.
#include <string>

#include "app/events.h"
#include "app/gamestate.h"
#include "console/console.h"
#include "gfx/gfx.h"
#include "pc/machine.h"
#include "setup/setup.h"
#include "sound/effects.h"

namespace game {

namespace {

constexpr std::int16_t kNameY = 180;
constexpr std::int16_t kLeftNameX = 1;
// Ten 8-pixel letters from x = 240 end exactly at 320, the right edge in the four-colour mode.
constexpr std::int16_t kRightNameX = 240;

}  // namespace

void ShowCellWorth(const BoardContents& board, int column, int row, bool doubleValues) {
  // `row` counts from 1, so row 4 is worth 400, or 800 on the double board.
  const int value = row * (doubleValues ? 200 : 100);
  pc::Locate(24, 11);
  pc::PrintText(board.categoryNames[std::size_t(column)] + pc::NumberText(value) + "  ", false);
}

void TakeBuzzIn() {
  ShowCellWorth(game.board, game.cursorColumn, game.cursorRow, game.doubleBoard == "Y");

  // The space lets the wait end without a team. Unless a team has it as its key, no branch below
  // matches, `shown` stays blank and no TeamNamed event goes out.
  const std::string accepted = game.allTeamKeys + " ";
  std::string key = " ";
  GameEvent buzzIn;
  buzzIn.kind = GameEvent::Kind::BuzzInOpen;
  TellGameEvent(buzzIn);
  GetKeyFromList(accepted, key);
  buzzIn.kind = GameEvent::Kind::BuzzInClosed;
  TellGameEvent(buzzIn);

  std::string shown = " ";
  std::int16_t nameX = kLeftNameX;
  if (key == game.teamKey[1]) {
    BuzzSound1();
    shown = game.teamName[1];
    nameX = kLeftNameX;
  } else if (key == game.teamKey[2]) {
    BuzzSound2();
    shown = game.teamName[2];
    nameX = kRightNameX;
  } else if (key == game.teamKey[3]) {
    BuzzSound3();
    shown = game.teamName[3];
    nameX = kRightNameX;
  }
  // The search runs upward from team 1 like the branches above and stops at the first match, so if
  // two teams share a key, the name drawn and the team announced agree.
  for (int team = 1; team <= kMaxTeams; ++team) {
    if (key == game.teamKey[team]) {
      GameEvent named;
      named.kind = GameEvent::Kind::TeamNamed;
      named.team = team;
      named.name = game.teamName[team];
      TellGameEvent(named);
      break;
    }
  }
  DrawScaledText(shown, nameX, kNameY, 2, 1, 2);
  WaitForSpace();
}

}  // namespace game
