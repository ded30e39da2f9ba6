// The board screen: the highlight and the used mark of the cursor's cell, the category labels,
// and the minutes-left line of the game clock. The board picture decides how every cell looks;
// these operations only recolour it with fills from each cell's seed point.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/gamestate.h"
#include "console/console.h"
#include "gfx/gfx.h"
#include "pc/machine.h"

namespace game {

namespace {

// The machine's day: its clock goes back to 0 after 1,573,040 ticks, 86,399.853 seconds.
constexpr double kSecondsPerDay = double(pc::kCyclesPerDay) / double(pc::kTimerHz);
constexpr std::int16_t kClockLineTicks = 20;

int SeedX() { return 50 * game.cursorColumn; }
int SeedY() { return 30 * game.cursorRow + 30; }

}  // namespace

void HighlightCell() { HighlightCellAt(game.cursorColumn, game.cursorRow); }

void HighlightCellAt(int column, int row) { pc::FloodFill(50 * column, 30 * row + 30, 1, 0); }

void UnhighlightCell() { pc::FloodFill(SeedX(), SeedY(), 3, 0); }

void DrawUsedMark() {
  const int x = SeedX(), y = SeedY();
  pc::PlotPoint(x, y, 3);  // only moves the pen to the seed point
  pc::DrawTurtle("C0");
  pc::DrawTurtle("L10 ");
  pc::DrawTurtle("P3,3");
  pc::FloodFill(x, y, 3, 0);
}

void DrawCategoryLabels() { DrawCategoryLabels(game.board); }

void DrawCategoryLabels(const BoardContents& board) {
  for (int k = 0; k < 6; ++k) {
    const std::string label = board.categoryNames[std::size_t(k + 1)].substr(0, 5);
    DrawScaledText(label, std::int16_t(50 * k + 12), 35, 1, 1, 0);
  }
}

void StartGameClock() { pc::ReadClock(game.clockStart, game.clockStartDay); }

bool ShowMinutesLeft() {
  SaveScreen();

  // The clock counts on through midnight, and through every midnight of a game left open for
  // days: the reading starts again from 0 at each one.
  float reading = 0;
  std::int32_t day = 0;
  pc::ReadClock(reading, day);
  const double now = double(reading) + double(day - game.clockStartDay) * kSecondsPerDay;
  const long elapsedMinutes = long(std::floor((now - double(game.clockStart)) / 60.0));
  const long minutesLeft = long(game.clockMinutes) - elapsedMinutes;
  if (minutesLeft < 0) return true;

  const std::string text = " " + std::to_string(minutesLeft) + " MINUTES LEFT.";

  // Close the clock strip at x = 160 and blank it.
  pc::PlotPoint(160, 30, 3);
  pc::DrawTurtle("C0");
  pc::DrawTurtle("U27 ");
  pc::FloodFill(61, 15, 0, 0);
  pc::FloodFill(107, 13, 0, 0);
  pc::FloodFill(122, 15, 0, 0);
  pc::FloodFill(134, 15, 0, 0);
  pc::FloodFill(140, 20, 0, 0);

  DrawScaledText(text, 20, 4, 3, 1, 3);
  WaitTicks(kClockLineTicks);
  RestoreScreen();
  return false;
}

}  // namespace game
