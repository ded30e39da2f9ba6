// Text output on the display: the attribute of the current colours, printing at the cursor with
// wrapping and scrolling, in the 80x25 text mode (cells of memory) and on the 40x25 character
// grid of the graphics mode (8x8 cells drawn in the 8x8 font).
#include <cstring>

#include "pc/codepage.h"
#include "pc/video.h"

namespace pc {

namespace {

constexpr int kCellPixels = 8;

// Draws a character into its 8x8 cell of the graphics grid: set font bits in the foreground
// colour, clear bits in colour 0. Codes 128-255 have no glyph in the 8x8 font: a blank cell.
void DrawGridCharacter(Video& video, int row, int column, std::uint8_t code) {
  const std::uint8_t* glyph = code < kFont8x8Characters ? &kFont8x8Data[code * 8] : nullptr;
  const int x = (column - 1) * kCellPixels;
  const int colour = video.foreground & 3;
  // One glyph row is eight pixels, two bytes of memory: build them and store them whole.
  for (int r = 0; r < kCellPixels; ++r) {
    const int y = (row - 1) * kCellPixels + r;
    const std::uint8_t bits = glyph ? glyph[r] : 0;
    std::uint16_t packed = 0;
    for (int b = 0; b < 8; ++b)
      if (bits & (0x80 >> b)) packed |= std::uint16_t(colour << (14 - 2 * b));
    std::uint8_t* out = &video.memory[PixelRowOffset(y) + x / 4];
    out[0] = std::uint8_t(packed >> 8);
    out[1] = std::uint8_t(packed & 0xFF);
  }
}

void WriteCell(Video& video, std::uint8_t code) {
  if (video.mode == VideoMode::Graphics320) {
    DrawGridCharacter(video, video.cursorRow, video.cursorColumn, code);
    return;
  }
  const int at = 2 * ((video.cursorRow - 1) * kTextColumns + video.cursorColumn - 1);
  video.memory[at] = code;
  video.memory[at + 1] = TextAttribute(video);
}

}  // namespace

std::uint8_t TextAttribute(const Video& video) {
  return std::uint8_t(((video.textBackground & 15) << 4) | ((video.textForeground & 16) ? 128 : 0) |
                      (video.textForeground & 15));
}

int TextColumns(const Video& video) {
  return video.mode == VideoMode::Graphics320 ? kGraphicsTextColumns : kTextColumns;
}

void ClearTextPage(Video& video, std::uint8_t attribute) {
  for (int i = 0; i < kTextColumns * kTextRows; ++i) {
    video.memory[2 * i] = ' ';
    video.memory[2 * i + 1] = attribute;
  }
  video.cursorRow = 1;
  video.cursorColumn = 1;
  video.wrapPending = false;
}

void ScrollUp(Video& video) {
  std::uint8_t* memory = video.memory.data();
  if (video.mode == VideoMode::Graphics320) {
    // Pixel rows 8..199 move up to 0..191; each half of memory moves by four of its rows.
    const int rowBytes = kBytesPerPixelRow * (kCellPixels / 2);
    const int halfBytes = kBytesPerPixelRow * (kScreenHeight / 2);
    for (int half = 0; half < 2; ++half) {
      std::uint8_t* base = memory + half * kOddRowsOffset;
      std::memmove(base, base + rowBytes, halfBytes - rowBytes);
      std::memset(base + halfBytes - rowBytes, 0, rowBytes);
    }
    return;
  }
  const int rowBytes = 2 * kTextColumns;
  std::memmove(memory, memory + rowBytes, rowBytes * (kTextRows - 1));
  const std::uint8_t attribute = TextAttribute(video);
  for (int i = 0; i < kTextColumns; ++i) {
    memory[rowBytes * (kTextRows - 1) + 2 * i] = ' ';
    memory[rowBytes * (kTextRows - 1) + 2 * i + 1] = attribute;
  }
}

void LineEnd(Video& video) {
  video.wrapPending = false;
  video.cursorColumn = 1;
  if (video.cursorRow >= kTextRows)
    ScrollUp(video);
  else
    ++video.cursorRow;
}

void PutCharacter(Video& video, std::uint8_t code) {
  if (video.wrapPending) LineEnd(video);
  WriteCell(video, code);
  if (video.cursorColumn >= TextColumns(video))
    video.wrapPending = true;
  else
    ++video.cursorColumn;
}

void PrintOn(Video& video, std::string_view text, bool lineEnd) {
  for (char c : text) PutCharacter(video, std::uint8_t(c));
  if (lineEnd) LineEnd(video);
}

}  // namespace pc
