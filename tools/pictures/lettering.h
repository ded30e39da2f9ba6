// Lettering for the pictures: text set in an outline font with FreeType and cut to a two-level
// mask (ink or not), with the masks' outline and shadow helpers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pictures {

// Ink pixels of a piece of lettering. Row `baselineRow` is the first row below the baseline.
struct Mask {
  int width = 0;
  int height = 0;
  int baselineRow = 0;
  std::vector<std::uint8_t> ink;  // row after row, 1 = ink

  bool At(int x, int y) const {
    return x >= 0 && x < width && y >= 0 && y < height && ink[y * width + x] != 0;
  }
  void Set(int x, int y) {
    if (x >= 0 && x < width && y >= 0 && y < height) ink[y * width + x] = 1;
  }
  bool Empty() const;
  // The smallest rectangle around the ink (x1 > x2 when there is none).
  void InkBounds(int& x1, int& y1, int& x2, int& y2) const;
};

struct TextStyle {
  double capHeightPixels = 20;  // height of a capital letter from the baseline
  double widthScale = 1.0;      // horizontal stretch (below 1 narrows the letters)
  double emboldenPixels = 0;    // extra stroke weight
  int letterGapPixels = 0;      // added to every advance
  bool gridFitAcross = true;    // hint strokes to whole pixels across too (not only up and down)
};

// One outline font, opened from a file.
class Lettering {
 public:
  explicit Lettering(const std::string& fontPath);
  ~Lettering();
  Lettering(const Lettering&) = delete;
  Lettering& operator=(const Lettering&) = delete;

  // `text` set on one line; the mask is cut to the ink left and right and keeps a margin of
  // rows above and below.
  Mask Render(const std::string& text, const TextStyle& style) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The pixels within one step (the eight neighbours) of the ink that are not ink themselves.
Mask Ring(const Mask& mask);
// `mask` moved by (dx, dy) on a mask of the same size.
Mask Shifted(const Mask& mask, int dx, int dy);
// Pixels in `a` and not in `b`; `a` or `b`.
Mask Minus(const Mask& a, const Mask& b);
Mask Union(const Mask& a, const Mask& b);
Mask Intersection(const Mask& a, const Mask& b);
// The pixels without ink that connect to the mask's border through pixels without ink (so not
// the counters enclosed by the strokes).
Mask Outside(const Mask& mask);
// A mask with `margin` empty pixels added on every side.
Mask Padded(const Mask& mask, int margin);

}  // namespace pictures
