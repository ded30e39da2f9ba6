// The picture rectangle: the largest 4:3 rectangle in the window, or the largest one with
// whole-number scale factors when that is nearly as large; the whole factors of sharp scaling,
// chosen so that every frame pixel keeps a solid core after the smooth step down.
#include "hosts/shared/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace hosts {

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

namespace {

// One screen pixel along an axis: frame pixels `first` and `second` (the same one when the
// sample lies within one pixel's block), and the second's share in 256ths.
struct Tap {
  int first = 0;
  int second = 0;
  std::uint32_t secondShare = 0;
};

std::vector<Tap> TapsOf(int outLength, int frameLength, int factor) {
  std::vector<Tap> taps(static_cast<std::size_t>(outLength));
  const std::int64_t texels = std::int64_t{frameLength} * factor;
  const std::int64_t twiceLength = 2 * std::int64_t{outLength};
  for (int j = 0; j < outLength; ++j) {
    // The sample at s = (j + 1/2) * texels / outLength - 1/2 texels, as twice outLength times s.
    const std::int64_t twiceS = std::max<std::int64_t>(0, (2 * std::int64_t{j} + 1) * texels - outLength);
    const std::int64_t texel = std::min(twiceS / twiceLength, texels - 1);
    Tap& tap = taps[static_cast<std::size_t>(j)];
    tap.first = static_cast<int>(texel / factor);
    tap.second = static_cast<int>(std::min(texel + 1, texels - 1) / factor);
    if (tap.second != tap.first) {
      tap.secondShare = static_cast<std::uint32_t>(
          ((twiceS - texel * twiceLength) * 256 + twiceLength / 2) / twiceLength);
    }
    if (tap.secondShare == 0) tap.second = tap.first;
  }
  return taps;
}

// a * (256 - share) + b * share, over 256, for the three 8-bit channels at once.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t share) {
  if (share == 0) return a;
  const std::uint32_t keep = 256 - share;
  const std::uint32_t redBlue =
      (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * share + 0x800080u) >> 8) & 0xFF00FFu;
  const std::uint32_t green =
      (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * share + 0x008000u) >> 8) & 0x00FF00u;
  return redBlue | green;
}

}  // namespace

void ScaleSharp(const std::uint32_t* pixels, int width, int height, int factorX, int factorY,
                std::uint32_t* out, int outWidth, int outHeight, int outPitch, int fromRow,
                int toRow) {
  if (pixels == nullptr || out == nullptr || width <= 0 || height <= 0 || outWidth <= 0 ||
      outHeight <= 0 || factorX < 1 || factorY < 1 || outPitch < outWidth) {
    return;
  }
  const std::vector<Tap> across = TapsOf(outWidth, width, factorX);
  const std::vector<Tap> down = TapsOf(outHeight, height, factorY);
  // Down the picture, each screen row from two frame rows already smoothed across; those are
  // kept while the next screen rows use them too (two rows of memory, not a whole picture).
  std::vector<std::uint32_t> smoothedRows(2 * static_cast<std::size_t>(outWidth));
  int rowOf[2] = {-1, -1};  // the frame row in each of the two
  auto acrossRow = [&](int frameRow, int avoid) -> const std::uint32_t* {
    for (int slot = 0; slot < 2; ++slot) {
      if (rowOf[slot] == frameRow) {
        return smoothedRows.data() + slot * static_cast<std::size_t>(outWidth);
      }
    }
    int slot = rowOf[0] <= rowOf[1] ? 0 : 1;  // the earlier row: screen rows go downwards
    if (rowOf[slot] == avoid) slot = 1 - slot;
    rowOf[slot] = frameRow;
    std::uint32_t* row = smoothedRows.data() + slot * static_cast<std::size_t>(outWidth);
    const std::uint32_t* in = pixels + static_cast<std::size_t>(frameRow) * width;
    for (int x = 0; x < outWidth; ++x) {
      const Tap& tap = across[static_cast<std::size_t>(x)];
      row[x] = Blend(in[tap.first], in[tap.second], tap.secondShare);
    }
    return row;
  };
  for (int y = std::max(0, fromRow); y < std::min(outHeight, toRow); ++y) {
    const Tap& tap = down[static_cast<std::size_t>(y)];
    std::uint32_t* o = out + static_cast<std::size_t>(y) * outPitch;
    const std::uint32_t* first = acrossRow(tap.first, -1);
    if (tap.secondShare == 0) {
      std::copy_n(first, outWidth, o);
      continue;
    }
    const std::uint32_t* second = acrossRow(tap.second, tap.first);
    for (int x = 0; x < outWidth; ++x) o[x] = Blend(first[x], second[x], tap.secondShare);
  }
}

}  // namespace hosts
