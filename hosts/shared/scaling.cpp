// The picture rectangle: the largest 4:3 rectangle in the window, or the largest one with
// whole-number scale factors when that is nearly as large; the whole factors of sharp scaling,
// chosen so that every frame pixel keeps a solid core after the smooth step down.
#include "hosts/shared/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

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

bool EveryPixelHasSolidCore(int pictureLength, int frameLength, int factor) {
  if (pictureLength <= 0 || frameLength <= 0 || factor < 1) return false;
  // Screen pixel j samples the enlarged frame at s = (j + 1/2) * texels / pictureLength - 1/2
  // texels; it shows frame pixel p alone when s lies within p's block [p * factor, p * factor +
  // factor - 1]. In whole numbers, twice pictureLength times s.
  const std::int64_t texels = std::int64_t{frameLength} * factor;
  const std::int64_t twiceLength = 2 * std::int64_t{pictureLength};
  std::vector<bool> solid(static_cast<std::size_t>(frameLength), false);
  for (std::int64_t j = 0; j < pictureLength; ++j) {
    const std::int64_t twiceS = (2 * j + 1) * texels - pictureLength;
    if (twiceS < 0) {
      solid[0] = true;  // before the first texel's centre: the first texel, as at the edge
      continue;
    }
    const std::int64_t texel = twiceS / twiceLength;  // the texel at or left of s
    const std::int64_t pixel = texel / factor;
    if (pixel >= frameLength) {
      solid[frameLength - 1] = true;
      continue;
    }
    // The sample blends texel and texel + 1 unless it falls on texel exactly or both texels
    // belong to the same frame pixel.
    const bool exact = twiceS % twiceLength == 0;
    const bool inside = texel % factor != factor - 1 || pixel == frameLength - 1;
    if (exact || inside) solid[static_cast<std::size_t>(pixel)] = true;
  }
  return std::all_of(solid.begin(), solid.end(), [](bool b) { return b; });
}

namespace {

int SharpFactor(int pictureLength, int frameLength) {
  if (pictureLength <= 0 || frameLength <= 0 || pictureLength < frameLength) return 1;
  if (pictureLength % frameLength == 0) return pictureLength / frameLength;
  const int roundedUp = std::max(2, (pictureLength + frameLength - 1) / frameLength);
  for (int factor = roundedUp; factor < kLargestSharpFactor; ++factor) {
    if (EveryPixelHasSolidCore(pictureLength, frameLength, factor)) return factor;
  }
  return std::max(roundedUp, kLargestSharpFactor);
}

}  // namespace

SharpScale SharpScaling(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
  SharpScale scale;
  scale.rect = PictureRect(windowWidth, windowHeight, frameWidth, frameHeight);
  scale.factorX = SharpFactor(scale.rect.width, frameWidth);
  scale.factorY = SharpFactor(scale.rect.height, frameHeight);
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
