// The colour display adapter: 16 KiB of display memory shared by the 80x25 text mode (pages of
// 4,096 bytes, character then attribute per cell) and the 320x200 four-colour graphics mode
// (even pixel rows from byte 0, odd rows from byte 8,192, four pixels a byte, leftmost in the
// high bits), with the state of both modes.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace pc {

enum class VideoMode : std::uint8_t {
  Text80 = 3,       // 80x25 text, 16 colours
  Graphics320 = 4,  // 320x200, four colours, 40x25 text grid in the 8x8 font
};

inline constexpr int kVideoMemoryBytes = 16384;
inline constexpr int kGraphicsBytes = 16000;  // 8,000 bytes of even rows + 8,000 of odd rows
inline constexpr int kOddRowsOffset = 8192;
inline constexpr int kBytesPerPixelRow = 80;
inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kTextPageBytes = 4096;
inline constexpr int kGraphicsTextColumns = 40;

// Byte offset of pixel row y in graphics memory.
inline constexpr int PixelRowOffset(int y) { return (y / 2) * kBytesPerPixelRow + (y % 2) * kOddRowsOffset; }

struct Viewport {
  bool set = false;       // false: the whole screen
  bool relative = false;  // true: drawing coordinates count from (x1, y1)
  int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
};

struct Video {
  std::array<std::uint8_t, kVideoMemoryBytes> memory{};
  VideoMode mode = VideoMode::Text80;

  // Text output (both modes): cursor in rows and columns from 1.
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = true;  // text mode only
  bool wrapPending = false;   // the last column was just written: the next character wraps
  std::uint8_t textForeground = 7;  // 0-31, 16-31 blink
  std::uint8_t textBackground = 0;  // 0-15
  std::uint8_t border = 0;

  // Graphics mode.
  std::uint8_t background = 0;  // colour 0's colour, 0-15
  std::uint8_t palette = 1;     // 0: green/red/yellow, 1: cyan/magenta/white
  std::uint8_t foreground = 3;  // default drawing and text colour
  Viewport viewport;
  int penX = 0, penY = 0;         // in viewport coordinates
  std::uint8_t turtleColour = 3;  // colour of turtle strokes ("C" n)
};

// ---- Pixels (screen coordinates, no clipping: callers keep 0 <= x < 320, 0 <= y < 200) ------

inline int ReadPixel(const Video& video, int x, int y) {
  const std::uint8_t byte = video.memory[PixelRowOffset(y) + (x >> 2)];
  return (byte >> (6 - 2 * (x & 3))) & 3;
}

inline void WritePixel(Video& video, int x, int y, int colour) {
  std::uint8_t& byte = video.memory[PixelRowOffset(y) + (x >> 2)];
  const int shift = 6 - 2 * (x & 3);
  byte = std::uint8_t((byte & ~(3 << shift)) | ((colour & 3) << shift));
}

// ---- Text output on the display state (textscreen.cpp) --------------------------------------

// The attribute byte of the current text colours: background & 15 in the high four bits, 128
// when the foreground's bit 4 (blink) is set, foreground & 15 in the low four.
std::uint8_t TextAttribute(const Video& video);
int TextColumns(const Video& video);  // 80 in text mode, 40 in graphics mode
// Every cell of the visible text page a blank in `attribute`; cursor to 1,1.
void ClearTextPage(Video& video, std::uint8_t attribute);
// Prints one character at the cursor (a pending wrap first moves to the next row).
void PutCharacter(Video& video, std::uint8_t code);
// Column 1 of the next row, scrolling up from the last row; clears a pending wrap.
void LineEnd(Video& video);
void PrintOn(Video& video, std::string_view text, bool lineEnd);
// The whole screen up one text row; the new last row blank.
void ScrollUp(Video& video);

// ---- Graphics on the display state (graphics.cpp, turtle.cpp) --------------------------------

// Drawing coordinates (relative to the viewport when it is relative) to screen coordinates;
// true when the point lies inside the viewport.
bool ToScreen(const Video& video, int& x, int& y);
void ResetViewportOf(Video& video);  // whole screen, absolute, pen at the centre
void ClearGraphics(Video& video);    // the viewport to colour 0
// Lines and points in drawing coordinates, clipped to the viewport; colour 0-3.
void PlotOn(Video& video, int x, int y, int colour);
void LineOn(Video& video, int x1, int y1, int x2, int y2, int colour);
void BoxOn(Video& video, int x1, int y1, int x2, int y2, int colour);
// Flood fill at a point in drawing coordinates, inside the viewport.
void FillOn(Video& video, int x, int y, int paint, int border);
// Runs a turtle string from the pen (turtle.cpp); throws std::invalid_argument with the reason
// for a string it cannot read.
void TurtleOn(Video& video, std::string_view commands);

}  // namespace pc
