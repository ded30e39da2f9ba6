// Graphics presentation: big letters and banners, the board screen (cells, labels, clock line),
// the scaled text writer, and the special screens (Daily Double, buzz-in).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "pc/machine.h"

namespace game {

struct BoardContents;

// Big letters: slot k of the big font holds the letter of code 32 + k.
inline constexpr int kBigFontSlots = 60;
using BigFont = std::array<pc::BlockImage, kBigFontSlots>;
// Cuts `font` out of the three font sheets, each loaded onto the screen in turn; `nextSlot`
// gives the slot of each sheet cell in loading order.
void CutBigFont(BigFont& font, const std::function<std::int16_t()>& nextSlot);
// The game's big font, cut with the board library's glyph index.
void LoadBigFont();
// The banner of game.bannerText on a cleared screen, with its sound.
void ShowBanner();
// The banner's frame and `text` as three lines of ten big letters of `font`, on the screen as
// it is.
void DrawBanner(const std::string& text, const BigFont& font);

// Text at any pixel position in the 8x8 font, each font pixel a block of pixels, one colour.
void DrawScaledText(const std::string& text, std::int16_t x, std::int16_t y,
                    std::int16_t verticalRepeat, std::int16_t horizontalRepeat,
                    std::int16_t colour);

// Board screen.
void HighlightCell();
void UnhighlightCell();
void DrawUsedMark();
void DrawCategoryLabels();
void DrawCategoryLabels(const BoardContents& board);
// The highlight of the cell in `column` (1-6) and `row` (1-5).
void HighlightCellAt(int column, int row);
void StartGameClock();  // the round's clock starts now with the full clockMinutes
bool ShowMinutesLeft();  // true when the time is up

// Special screens.
void ShowDailyDouble();
// The line below the banner naming the cell's category and worth.
void ShowCellWorth(const BoardContents& board, int column, int row, bool doubleValues);
void TakeBuzzIn();

}  // namespace game
