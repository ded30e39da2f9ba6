// The display state as a picture: text mode at 640x400 (80x25 cells of 8x16 pixels), graphics
// mode at 320x200, in the colours of the colour display adapter.
#include "hosts/shared/render.h"

#include "pc/codepage.h"

namespace hosts {

namespace {

// Draws video memory into a frame of RGB pixels. RenderFrame picks the size from the mode and
// makes room for the pixels, then RenderText or RenderGraphics writes every one of them, so
// nothing of the previous frame remains. This table serves both modes: text takes its foreground
// and background from it, graphics its colour 0.
constexpr std::uint32_t kTextRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// Colours 1-3 of the two palettes, high intensity.
constexpr std::uint32_t kPaletteRgb[2][3] = {
    {0x55FF55, 0xFF5555, 0xFFFF55},
    {0x55FFFF, 0xFF55FF, 0xFFFFFF},
};

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// The cursor fills rows 14 and 15, the bottom two of the cell.
constexpr int kCursorFirstRow = 14;

void RenderText(const pc::Video& video, bool blinkOn, Frame& frame) {
  const int width = pc::kTextColumns * kCellWidth;
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      // A cell is two bytes, the character and then its attribute: row 1, column 0 starts at byte
      // 160.
      const int at = 2 * (row * pc::kTextColumns + column);
      const std::uint8_t code = video.memory[at];
      const std::uint8_t attribute = video.memory[at + 1];
      // Three bits only, since bit 7 is the blink flag: backgrounds come from the first eight
      // colours.
      const std::uint32_t background = kTextRgb[(attribute >> 4) & 7];
      const std::uint32_t foreground = kTextRgb[attribute & 15];
      const bool showGlyph = !(attribute & 0x80) || blinkOn;
      // The cursor position counts from 1, the loops from 0.
      const bool cursorHere = video.cursorVisible && blinkOn && row + 1 == video.cursorRow &&
                              column + 1 == video.cursorColumn;
      const std::uint8_t* glyph = &pc::kFont8x16Data[code * kCellHeight];
      // The cell's top left pixel; adding `width` moves down one pixel row. Row 1, column 2 starts
      // at 1 * 16 * 640 + 16 = 10256.
      std::uint32_t* out = &frame.pixels[std::size_t(row) * kCellHeight * width + column * kCellWidth];
      for (int y = 0; y < kCellHeight; ++y, out += width) {
        std::uint8_t bits = showGlyph ? glyph[y] : 0;
        if (cursorHere && y >= kCursorFirstRow) bits = 0xFF;
        // The highest bit is the leftmost pixel.
        for (int x = 0; x < kCellWidth; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
      }
    }
  }
}

void RenderGraphics(const pc::Video& video, Frame& frame) {
  std::uint32_t colours[4];
  for (int c = 0; c < 4; ++c) colours[c] = GraphicsColourRgb(video, c);
  std::uint32_t* out = frame.pixels.data();
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const std::uint8_t* row = &video.memory[pc::PixelRowOffset(y)];
    for (int b = 0; b < pc::kBytesPerPixelRow; ++b) {
      // Four pixels of two bits, leftmost in the top bits: 0x1B gives colours 0, 1, 2, 3.
      const std::uint8_t byte = row[b];
      *out++ = colours[byte >> 6];
      *out++ = colours[(byte >> 4) & 3];
      *out++ = colours[(byte >> 2) & 3];
      *out++ = colours[byte & 3];
    }
  }
}

}  // namespace

std::uint32_t TextColourRgb(int colour) { return kTextRgb[colour & 15]; }

std::uint32_t GraphicsColourRgb(const pc::Video& video, int colour) {
  colour &= 3;
  // Colour 0 must leave here, as the palettes hold only colours 1-3 and are indexed from `colour -
  // 1`.
  if (colour == 0) return kTextRgb[video.background & 15];
  return kPaletteRgb[video.palette & 1][colour - 1];
}


void RenderFrame(const pc::Video& video, bool blinkOn, Frame& frame) {
  const bool text = video.mode == pc::VideoMode::Text80;
  frame.width = text ? pc::kTextColumns * kCellWidth : pc::kScreenWidth;
  frame.height = text ? pc::kTextRows * kCellHeight : pc::kScreenHeight;
  // Must come before drawing, as both renderers write through plain pointers without checking the
  // size.
  frame.pixels.resize(std::size_t(frame.width) * frame.height);
  if (text)
    RenderText(video, blinkOn, frame);
  else
    RenderGraphics(video, frame);
}

}  // namespace hosts
