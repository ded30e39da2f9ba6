// Graphics presentation: big letters and banners, the board screen (cells, labels, clock line),
// the scaled text writer, and the special screens (Daily Double, buzz-in).
#pragma once
#include <cstdint>
#include <string>

// Big letters.
void LoadBigFont();
void ShowBanner();

// Text at any pixel position in the 8x8 font, each font pixel a block of pixels, one colour.
void DrawScaledText(const std::string& text, std::int16_t x, std::int16_t y,
                    std::int16_t verticalRepeat, std::int16_t horizontalRepeat,
                    std::int16_t colour);

// Board screen.
void HighlightCell();
void UnhighlightCell();
void DrawUsedMark();
void DrawCategoryLabels();
void StartGameClock();  // the round's clock starts now with the full clockMinutes
bool ShowMinutesLeft();  // true when the time is up

// Special screens.
void ShowDailyDouble();
void TakeBuzzIn();
