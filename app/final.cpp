// The Final: its rules, the Final answer and the music while the teams write their responses.
#include "app/events.h"
#include "app/screens.h"
#include "app/gamestate.h"
#include "board/board.h"
#include "console/console.h"
#include "gfx/gfx.h"
#include "setup/setup.h"
#include "sound/effects.h"

namespace game {

namespace {

const char kFinalBanner[] = "  FINAL   QUIBBLEX !           ";  // the 31st character is not shown
static_assert(sizeof(kFinalBanner) - 1 == 31);

}  // namespace

void PlayFinal() {
  GameEvent finalShown;
  finalShown.kind = GameEvent::Kind::Final;
  finalShown.text = game.board.finalAnswer;
  finalShown.response = BuiltBoardResponses().final;
  TellGameEvent(finalShown);
  game.bannerText = kFinalBanner;
  ShowBanner();
  FillTextPanel(2, 1,
                {" Each team that has any money may wager  ",
                 " up to all of their  earnings.  In a",
                 " moment, the FINAL QUIBBLEX answer will",
                 " be displayed, and you will have a ",
                 " chance to write your response.  Be sure",
                 " your response is in the form of a",
                 " question. ",
                 " ",
                 " <any key will display Final Quibblex>"});
  ShowTextLines();
  game.bannerText = game.board.finalAnswer;
  ShowBanner();
  FinalMusic();
  WaitForSpace();
}

}  // namespace game
