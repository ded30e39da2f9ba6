// The two screens of their own: the Daily Double, which announces itself before the cell's
// answer, and the Final, with its rules, the Final answer and the music while the teams write.
#include <iterator>
#include <string>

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

// Fills the panel at row 2, column 1 with `lineCount` lines, line i standing on text row 2 + i.
void FillPanel(const char* const* lines, std::int16_t lineCount) {
  TextPanel& panel = game.panel;
  panel.row = 2;
  panel.column = 1;
  panel.lineCount = lineCount;
  for (std::string& line : panel.lines) line.clear();
  for (std::int16_t i = 0; i < lineCount; ++i) panel.lines[i + 1] = lines[i];
  panel.width = static_cast<std::int16_t>(panel.lines[2].size() + 2);
}

}  // namespace

void ShowDailyDouble() {
  static const char* const kLines[] = {
      " The 'last correct questioner', may  ",
      " wager all of their earnings (or up to ",
      " $500 whichever is greater).",
      "",
      " They are the only ones allowed to ",
      " answer this question.",
      "",
      "  <any key will display the answer>   ",
  };
  game.bannerText = kDailyDoubleBanner;
  ShowBanner();
  DailyDoubleSound();
  WaitTicks(kDailyDoublePauseTicks);
  FillPanel(kLines, static_cast<std::int16_t>(std::size(kLines)));
  FlushKeyboard();  // keys typed during the banner, the sound or the pause cannot skip the panel
  ShowTextLines();
}

void PlayFinal() {
  static const char* const kLines[] = {
      " Each team that has any money may wager  ",
      " up to all of their  earnings.  In a",
      " moment, the FINAL QUIBBLEX answer will",
      " be displayed, and you will have a ",
      " chance to write your response.  Be sure",
      " your response is in the form of a",
      " question. ",
      " ",
      " <any key will display Final Quibblex>",
  };
  game.bannerText = kFinalBanner;
  ShowBanner();
  FillPanel(kLines, static_cast<std::int16_t>(std::size(kLines)));
  ShowTextLines();
  game.bannerText = game.board.finalAnswer;
  ShowBanner();
  FinalMusic();
  WaitForSpace();
}
