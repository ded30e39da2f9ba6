// The picture rectangle: the largest 4:3 rectangle in the window, or the largest one with
// whole-number scale factors when that is nearly as large; the whole factors of sharp scaling.
#include "hosts/shared/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace pc {

namespace {

ScreenRect Centred(int windowWidth, int windowHeight, int width, int height) {
  return ScreenRect{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace

ScreenRect PictureRect(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
  if (windowWidth <= 0 || windowHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};

  // The largest 4:3 rectangle that fits.
  const int largestWidth =
      std::min<std::int64_t>(windowWidth, std::int64_t{windowHeight} * 4 / 3);
  const int largestHeight =
      std::min<int>(windowHeight, static_cast<int>(std::lround(largestWidth * 0.75)));
  if (largestWidth <= 0 || largestHeight <= 0) return {};

  // Whole-number factors that keep 4:3: horizontal / vertical = 4 * frameHeight : 3 * frameWidth
  // in lowest terms (5:6 for both 320x200 and 640x400), times the largest n that fits.
  const std::int64_t wide = std::int64_t{4} * frameHeight;
  const std::int64_t tall = std::int64_t{3} * frameWidth;
  const std::int64_t divisor = std::gcd(wide, tall);
  const std::int64_t unitWidth = std::int64_t{frameWidth} * (wide / divisor);
  const std::int64_t unitHeight = std::int64_t{frameHeight} * (tall / divisor);
  const std::int64_t n = std::min(windowWidth / unitWidth, windowHeight / unitHeight);
  if (n >= 1 && unitHeight * n * 8 >= std::int64_t{largestHeight} * kCrispShareEighths) {
    return Centred(windowWidth, windowHeight, static_cast<int>(unitWidth * n),
                   static_cast<int>(unitHeight * n));
  }
  return Centred(windowWidth, windowHeight, largestWidth, largestHeight);
}

SharpScale SharpScaling(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
  SharpScale scale;
  scale.rect = PictureRect(windowWidth, windowHeight, frameWidth, frameHeight);
  if (frameWidth > 0 && frameHeight > 0) {
    scale.factorX = std::max(1, scale.rect.width / frameWidth);
    scale.factorY = std::max(1, scale.rect.height / frameHeight);
  }
  return scale;
}

void EnlargeWhole(const std::vector<std::uint32_t>& pixels, int width, int height, int factorX,
                  int factorY, std::vector<std::uint32_t>& out) {
  if (width <= 0 || height <= 0 || factorX < 1 || factorY < 1 ||
      pixels.size() < static_cast<std::size_t>(width) * height) {
    out.clear();
    return;
  }
  const std::size_t outWidth = static_cast<std::size_t>(width) * factorX;
  out.resize(outWidth * height * factorY);
  std::uint32_t* row = out.data();
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = pixels.data() + static_cast<std::size_t>(y) * width;
    std::uint32_t* o = row;
    for (int x = 0; x < width; ++x) o = std::fill_n(o, factorX, in[x]);
    for (int copy = 1; copy < factorY; ++copy) {
      std::copy_n(row, outWidth, row + copy * outWidth);
    }
    row += outWidth * factorY;
  }
}

}  // namespace pc
