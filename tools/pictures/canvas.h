// A 320x200 four-colour drawing surface for the picture generator: pixels, boxes, flood fill as
// the game does it, and the two ways out (the game's picture-file layout and a PNG preview).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;
inline constexpr int kDisplayBytes = 16384;  // a full screen, the gaps after each half included

struct Canvas {
  std::array<std::uint8_t, kWidth * kHeight> pixels{};  // colours 0-3, row after row

  int At(int x, int y) const { return pixels[y * kWidth + x]; }
  void Set(int x, int y, int colour) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels[y * kWidth + x] = std::uint8_t(colour);
  }
  bool operator==(const Canvas&) const = default;
};

// A filled rectangle, both corners included.
void FillBox(Canvas& canvas, int x1, int y1, int x2, int y2, int colour);
// The outline of a rectangle, `thickness` pixels wide inwards.
void FrameBox(Canvas& canvas, int x1, int y1, int x2, int y2, int thickness, int colour);
// A straight horizontal or vertical line, both ends included.
void StraightLine(Canvas& canvas, int x1, int y1, int x2, int y2, int colour);
// Every pixel reachable from (x, y) through horizontal and vertical neighbours that are not of
// colour `border` takes colour `paint`; nothing happens when (x, y) is of the border colour.
void FloodFill(Canvas& canvas, int x, int y, int paint, int border);
// The pixels such a fill reaches, one flag per pixel, row after row.
std::vector<bool> Reachable(const Canvas& canvas, int x, int y, int border);

// The screen's display memory for this picture: even rows from byte 0, odd rows from 8,192,
// four pixels a byte with the leftmost in the two high bits.
std::vector<std::uint8_t> DisplayMemory(const Canvas& canvas);
// The picture file: byte FDh, segment B800h, offset 0 and length 16,384 as little-endian words,
// then the display memory.
std::vector<std::uint8_t> PictureFile(const Canvas& canvas);
// Reads the display memory of a picture file back (for the generator's own round-trip check).
bool ReadPictureFile(const std::vector<std::uint8_t>& bytes, Canvas& canvas);

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// A preview in the play palette (black, cyan, magenta, white), each pixel `scaleX` by `scaleY`.
void WritePng(const std::string& path, const Canvas& canvas, int scaleX, int scaleY);

}  // namespace pictures
