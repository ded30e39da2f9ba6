// The two screens of their own: the Daily Double, which announces itself before the cell's
// answer, and the Final, with its rules, the Final answer and the music while the teams write.
#include <string>

#include "app/events.h"
#include "app/gamestate.h"
#include "console/console.h"
#include "gfx/gfx.h"
#include "setup/setup.h"
#include "sound/effects.h"

namespace {

const char kDailyDoubleBanner[] = "   THE      DAILY    DOUBLE ! ";
const char kFinalBanner[] = "  FINAL   QUIBBLEX !           ";  // the 31st character is not shown
static_assert(sizeof(kDailyDoubleBanner) - 1 == 30);
static_assert(sizeof(kFinalBanner) - 1 == 31);

constexpr std::int16_t kDailyDoublePauseTicks = 18;

}  // namespace

void ShowDailyDouble() {
  game.bannerText = kDailyDoubleBanner;
  ShowBanner();
  DailyDoubleSound();
  WaitTicks(kDailyDoublePauseTicks);
  FillTextPanel(2, 1,
                {" The 'last correct questioner', may  ",
                 " wager all of their earnings (or up to ",
                 " $500 whichever is greater).",
                 "",
                 " They are the only ones allowed to ",
                 " answer this question.",
                 "",
                 "  <any key will display the answer>   "});
  FlushKeyboard();  // keys typed during the banner, the sound or the pause cannot skip the panel
  ShowTextLines();
}

void PlayFinal() {
  GameEvent finalShown;
  finalShown.kind = GameEvent::Kind::Final;
  finalShown.text = game.board.finalAnswer;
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
