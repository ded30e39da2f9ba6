// Scanline flood fill: the pixels of a row are taken in whole spans, and each span seeds the
// spans touching it in the rows above and below. A bitmap of visited pixels keeps the fill from
// going round in circles when the paint colour differs from the border colour.
#include "pc/floodfill.h"

#include <vector>

namespace pc {

namespace {

struct Seed {
  int x, y;
};

// Working memory, reused from call to call.
struct FillWork {
  std::vector<std::uint64_t> visited;
  std::vector<Seed> seeds;
  int width = 0;

  void Start(int w, int h) {
    width = w;
    visited.assign((std::size_t(w) * h + 63) / 64, 0);
    seeds.clear();
  }
  bool Visited(int x, int y) const {
    const std::size_t i = std::size_t(y) * width + x;
    return (visited[i >> 6] >> (i & 63)) & 1;
  }
  void Visit(int x, int y) {
    const std::size_t i = std::size_t(y) * width + x;
    visited[i >> 6] |= std::uint64_t(1) << (i & 63);
  }
};

}  // namespace

long ScanlineFill(int x, int y, int paint, int border, const FillBounds& bounds,
                  const PixelAccess& pixels) {
  if (x < bounds.x1 || x > bounds.x2 || y < bounds.y1 || y > bounds.y2) return 0;
  if (pixels.read(pixels.grid, x, y) == border) return 0;

  static thread_local FillWork work;
  const int width = bounds.x2 - bounds.x1 + 1;
  work.Start(width, bounds.y2 - bounds.y1 + 1);
  // Visited marks are kept relative to the bounds' top-left corner.
  auto open = [&](int px, int py) {
    return !work.Visited(px - bounds.x1, py - bounds.y1) && pixels.read(pixels.grid, px, py) != border;
  };

  long painted = 0;
  work.seeds.push_back({x, y});
  while (!work.seeds.empty()) {
    const Seed seed = work.seeds.back();
    work.seeds.pop_back();
    if (!open(seed.x, seed.y)) continue;
    int left = seed.x, right = seed.x;
    while (left > bounds.x1 && open(left - 1, seed.y)) --left;
    while (right < bounds.x2 && open(right + 1, seed.y)) ++right;
    for (int px = left; px <= right; ++px) work.Visit(px - bounds.x1, seed.y - bounds.y1);
    pixels.paintRun(pixels.grid, left, right, seed.y, paint);
    painted += right - left + 1;
    // One seed for each run of open pixels directly above and below the span.
    for (int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < bounds.y1 || ny > bounds.y2) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !inRun) work.seeds.push_back({px, ny});
        inRun = o;
      }
    }
  }
  return painted;
}

}  // namespace pc
