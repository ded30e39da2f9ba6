// The scaled text writer: text at any pixel position of the graphics screen in the 8x8 font,
// each font pixel enlarged to a block, one colour, no background. It writes straight into the
// display memory and leaves the viewport, the pen and the drawing colour alone.
#include <cstdint>
#include <string>

#include "gfx/gfx.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace game {

namespace {

constexpr std::uint8_t kTwoColourMode = 6;  // 640x200, eight pixels a byte
constexpr int kFontCharacters = 128;        // the 8x8 font covers codes 0-127

// Sets one pixel to `colour`, in the layout of the mode the firmware says is on. Nothing is
// clipped to the screen; a pixel whose byte would lie outside the display memory (a text placed
// off the screen's bottom or left) is not drawn, so memory beyond the display is never touched.
void PlotScaledPixel(int px, int py, std::uint8_t colour) {
  if (px < 0 || py < 0) return;
  const long rowStart = long(py / 2) * pc::kBytesPerPixelRow + long(py % 2) * pc::kOddRowsOffset;
  long offset;
  std::uint8_t mask, bits;
  if (pc::VideoModeNumber() == kTwoColourMode) {
    offset = rowStart + px / 8;
    mask = std::uint8_t(0x80 >> (px % 8));
    bits = std::uint8_t(colour << (7 - px % 8));
  } else {
    offset = rowStart + px / 4;
    mask = std::uint8_t(0xC0 >> (2 * (px % 4)));
    bits = std::uint8_t(colour << (6 - 2 * (px % 4)));
  }
  if (offset >= pc::kVideoMemoryBytes) return;
  std::uint8_t& byte = pc::VideoMemory()[offset];
  byte = std::uint8_t((byte & ~mask) | (bits & mask));
}

}  // namespace

void DrawScaledText(const std::string& text, std::int16_t x, std::int16_t y,
                    std::int16_t verticalRepeat, std::int16_t horizontalRepeat,
                    std::int16_t colour) {
  if (text.empty()) return;
  // Only the low bytes count. A repeat of 0 draws nothing and moves nothing.
  const int rowsPerFontRow = verticalRepeat & 0xFF;
  const int columnsPerFontColumn = horizontalRepeat & 0xFF;
  const std::uint8_t paint = std::uint8_t(colour & 0xFF);
  const std::uint8_t* font = pc::Font8x8();

  int py = y;
  for (int fontRow = 0; fontRow < 8; ++fontRow) {
    for (int repeatDown = 0; repeatDown < rowsPerFontRow; ++repeatDown, ++py) {
      int px = x;
      for (unsigned char code : text) {
        // Codes 128-255 have no 8x8 picture: they draw as blanks and only move on.
        const std::uint8_t bitsOfRow = code < kFontCharacters ? font[8 * code + fontRow] : 0;
        for (int bit = 0; bit < 8; ++bit)
          for (int repeatAcross = 0; repeatAcross < columnsPerFontColumn; ++repeatAcross, ++px)
            if (bitsOfRow & (0x80 >> bit)) PlotScaledPixel(px, py, paint);
      }
    }
  }
}

}  // namespace game
