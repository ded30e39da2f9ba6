// The Daily Double's screen of its own, which announces itself before the cell's answer.
#include <string>

#include "app/events.h"
#include "app/gamestate.h"
#include "console/console.h"
#include "gfx/gfx.h"
#include "setup/setup.h"
#include "sound/effects.h"

namespace game {

namespace {

const char kDailyDoubleBanner[] = "   THE      DAILY    DOUBLE ! ";
static_assert(sizeof(kDailyDoubleBanner) - 1 == 30);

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

}  // namespace game
