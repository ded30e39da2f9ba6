// Flood fill over any pixel grid: every pixel reachable from the start through horizontal and
// vertical neighbours that are not of the border colour takes the paint colour (pixels already
// of the paint colour included), inside a rectangle. Scanline spans, no recursion; the working
// memory is kept between calls, so a fill allocates nothing once it has run at that size.
#pragma once
#include <cstdint>

namespace pc {

// The rectangle the fill stays in, both corners included.
struct FillBounds {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// How the fill reads and writes pixels of the grid it works on.
struct PixelAccess {
  void* grid = nullptr;
  int (*read)(void* grid, int x, int y) = nullptr;
  // Paints pixels x1..x2 of row y (x1 <= x2) in `colour`.
  void (*paintRun)(void* grid, int x1, int x2, int y, int colour) = nullptr;
};

// Fills from (x, y) and returns the number of pixels painted: 0 when the start lies outside the
// bounds or on a pixel of the border colour.
long ScanlineFill(int x, int y, int paint, int border, const FillBounds& bounds,
                  const PixelAccess& pixels);

}  // namespace pc
