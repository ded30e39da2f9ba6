// The colour display adapter: 16 KiB of display memory shared by the 80x25 text mode (pages of
// 4,096 bytes, character then attribute per cell) and the 320x200 four-colour graphics mode
// (even pixel rows from byte 0, odd rows from byte 8,192, four pixels a byte, leftmost in the
// high bits), with the state of both modes.
#pragma once
#include <array>
#include <cstdint>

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

}  // namespace pc
