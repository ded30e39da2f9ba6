// Drawing on the 320x200 four-colour screen: the viewport and its coordinates, clearing,
// points, lines, boxes and flood fill, all clipped to the viewport.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pc/floodfill.h"
#include "pc/video.h"

namespace pc {

namespace {

// Pixels x1..x2 of screen row y in `colour`, whole bytes at a time where it can.
void PaintRun(Video& video, int x1, int x2, int y, int colour) {
  std::uint8_t* row = &video.memory[PixelRowOffset(y)];
  const std::uint8_t pattern = std::uint8_t((colour & 3) * 0x55);
  while (x1 <= x2 && (x1 & 3) != 0) WritePixel(video, x1++, y, colour);
  while (x1 <= x2 && (x2 & 3) != 3) WritePixel(video, x2--, y, colour);
  if (x1 <= x2) std::memset(row + x1 / 4, pattern, (x2 - x1 + 1) / 4);
}

int ReadForFill(void* grid, int x, int y) { return ReadPixel(*static_cast<Video*>(grid), x, y); }

void PaintRunForFill(void* grid, int x1, int x2, int y, int colour) {
  PaintRun(*static_cast<Video*>(grid), x1, x2, y, colour);
}

// The PC's coordinates are 16-bit: far-off points are brought into that range.
int Clamp16(long v) { return int(std::clamp(v, -32768L, 32767L)); }

bool InViewport(const Video& video, int x, int y) {
  const Viewport& v = video.viewport;
  return x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2;
}

void ScreenPoint(const Video& video, int& x, int& y) {
  if (video.viewport.relative) {
    x = Clamp16(long(x) + video.viewport.x1);
    y = Clamp16(long(y) + video.viewport.y1);
  }
}

// Horizontal run in screen coordinates, clipped to the viewport.
void ClippedRun(Video& video, int x1, int x2, int y, int colour) {
  const Viewport& v = video.viewport;
  if (y < v.y1 || y > v.y2) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, v.x1);
  x2 = std::min(x2, v.x2);
  if (x1 <= x2) PaintRun(video, x1, x2, y, colour);
}

// A line in screen coordinates, both ends included, clipped pixel by pixel.
void ScreenLine(Video& video, int x1, int y1, int x2, int y2, int colour) {
  if (y1 == y2) {
    ClippedRun(video, x1, x2, y1, colour);
    return;
  }
  const Viewport& v = video.viewport;
  if (x1 == x2) {
    if (x1 < v.x1 || x1 > v.x2) return;
    const int top = std::max(std::min(y1, y2), v.y1), bottom = std::min(std::max(y1, y2), v.y2);
    for (int y = top; y <= bottom; ++y) WritePixel(video, x1, y, colour);
    return;
  }
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    if (InViewport(video, x, y)) WritePixel(video, x, y, colour);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
}

}  // namespace

bool ToScreen(const Video& video, int& x, int& y) {
  ScreenPoint(video, x, y);
  return InViewport(video, x, y);
}

void ResetViewportOf(Video& video) {
  video.viewport = Viewport{};
  video.penX = kScreenWidth / 2;
  video.penY = kScreenHeight / 2;
}

void ClearGraphics(Video& video) {
  const Viewport& v = video.viewport;
  for (int y = v.y1; y <= v.y2; ++y) PaintRun(video, v.x1, v.x2, y, 0);
}

void PlotOn(Video& video, int x, int y, int colour) {
  if (ToScreen(video, x, y)) WritePixel(video, x, y, colour);
}

void LineOn(Video& video, int x1, int y1, int x2, int y2, int colour) {
  ScreenPoint(video, x1, y1);
  ScreenPoint(video, x2, y2);
  ScreenLine(video, Clamp16(x1), Clamp16(y1), Clamp16(x2), Clamp16(y2), colour);
}

void BoxOn(Video& video, int x1, int y1, int x2, int y2, int colour) {
  ScreenPoint(video, x1, y1);
  ScreenPoint(video, x2, y2);
  x1 = Clamp16(x1), y1 = Clamp16(y1), x2 = Clamp16(x2), y2 = Clamp16(y2);
  ScreenLine(video, x1, y1, x2, y1, colour);
  ScreenLine(video, x1, y2, x2, y2, colour);
  ScreenLine(video, x1, y1, x1, y2, colour);
  ScreenLine(video, x2, y1, x2, y2, colour);
}

void FillOn(Video& video, int x, int y, int paint, int border) {
  if (!ToScreen(video, x, y)) return;
  const Viewport& v = video.viewport;
  ScanlineFill(x, y, paint & 3, border & 3, FillBounds{v.x1, v.y1, v.x2, v.y2},
               PixelAccess{&video, ReadForFill, PaintRunForFill});
}

}  // namespace pc
