// Where the emulated screen lands in windows of many sizes, for the text and graphics frames.
#include "hosts/shared/scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using hosts::PictureRect;
using hosts::SharpScale;
using hosts::SharpScaling;
using hosts::ScreenRect;

struct Case {
  int windowWidth, windowHeight, frameWidth, frameHeight;
  ScreenRect expected;
};

const Case kCases[] = {
    // Common full-screen desktops: the largest 4:3 picture, bars left and right.
    {1920, 1080, 320, 200, {240, 0, 1440, 1080}},
    {1920, 1080, 640, 400, {240, 0, 1440, 1080}},
    {1366, 768, 640, 400, {171, 0, 1024, 768}},
    {3840, 2160, 320, 200, {480, 0, 2880, 2160}},
    {3840, 2160, 640, 400, {480, 0, 2880, 2160}},
    {2560, 1440, 320, 200, {320, 0, 1920, 1440}},  // 5x6 (1600x1200) is too small to prefer
    // A 5:4 display: bars above and below.
    {1280, 1024, 320, 200, {0, 32, 1280, 960}},
    {1280, 1024, 640, 400, {0, 32, 1280, 960}},
    // Exactly 4:3 windows are filled.
    {640, 480, 320, 200, {0, 0, 640, 480}},
    {800, 600, 640, 400, {0, 0, 800, 600}},
    {1600, 1200, 320, 200, {0, 0, 1600, 1200}},
    // Whole-number factors 5x6 fit and come close to the largest picture: they win.
    {1920, 1200, 320, 200, {160, 0, 1600, 1200}},
    {1680, 1250, 320, 200, {40, 25, 1600, 1200}},
    {1680, 1250, 640, 400, {7, 0, 1666, 1250}},  // text needs 3200x2400 for whole factors
    {3300, 2450, 640, 400, {50, 25, 3200, 2400}},
    {3300, 2450, 320, 200, {50, 25, 3200, 2400}},  // 10x12
    // Portrait and tiny windows still give a centred 4:3 picture.
    {1080, 1920, 640, 400, {0, 555, 1080, 810}},
    {100, 50, 320, 200, {17, 0, 66, 50}},
    {4, 3, 640, 400, {0, 0, 4, 3}},
    // Nothing to draw into, or nothing to draw.
    {0, 0, 320, 200, {0, 0, 0, 0}},
    {1, 1, 640, 400, {0, 0, 1, 1}},
    {-5, 600, 320, 200, {0, 0, 0, 0}},
    {800, 600, 0, 0, {0, 0, 0, 0}},
};

TEST(PictureRect, PlacesTheFrameInTheWindow) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight << " window, "
                                    << c.frameWidth << "x" << c.frameHeight << " frame");
    EXPECT_EQ(PictureRect(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight), c.expected);
  }
}

// Over a sweep of window sizes: inside the window, centred, 4:3 to the pixel, and either filling
// one side of the window or using whole-number factors.
TEST(PictureRect, StaysInsideCentredAndFourByThree) {
  const int frames[][2] = {{320, 200}, {640, 400}};
  for (const auto& f : frames) {
    for (int w = 3; w <= 4000; w += 37) {
      for (int h = 3; h <= 2600; h += 41) {
        const ScreenRect r = PictureRect(w, h, f[0], f[1]);
        SCOPED_TRACE(testing::Message() << w << "x" << h << " frame " << f[0]);
        ASSERT_GT(r.width, 0);
        ASSERT_GT(r.height, 0);
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.width, w);
        ASSERT_LE(r.y + r.height, h);
        ASSERT_LE(std::abs((w - r.width) - 2 * r.x), 1);
        ASSERT_LE(std::abs((h - r.height) - 2 * r.y), 1);
        ASSERT_LE(std::abs(r.width * 3 - r.height * 4), 4);  // within a pixel of 4:3
        const bool fills = r.width == w || r.height == h;
        const bool whole = r.width % f[0] == 0 && r.height % f[1] == 0 &&
                           (r.width / f[0]) * 6 == (r.height / f[1]) * 5;
        ASSERT_TRUE(fills || whole);
        if (!fills) {
          // Whole-number factors never cost more than an eighth of the possible height.
          const int largestWidth = std::min(w, h * 4 / 3);
          ASSERT_GE(r.width * 8, largestWidth * 7 - 8);
        }
      }
    }
  }
}

// Whether a row of `frameLength` different colours, each enlarged to `factor` texels and then
// resampled into `pictureLength` screen pixels by a plain bilinear filter (pixel centres on texel
// centres, edges clamped), keeps a screen pixel of every colour alone. Worked out in floating
// point, apart from the rule's whole-number arithmetic.
bool BilinearKeepsEveryColour(int pictureLength, int frameLength, int factor) {
  const int texels = frameLength * factor;
  std::vector<bool> solid(frameLength, false);
  for (int j = 0; j < pictureLength; ++j) {
    const double s = (j + 0.5) * texels / pictureLength - 0.5;
    const double clamped = std::clamp(s, 0.0, texels - 1.0);
    const int left = static_cast<int>(std::floor(clamped));
    const int right = std::min(left + 1, texels - 1);
    const double weight = clamped - left;
    if (weight < 1e-9 || left / factor == right / factor) solid[left / factor] = true;
  }
  return std::all_of(solid.begin(), solid.end(), [](bool b) { return b; });
}

// The whole factors of the first step of sharp scaling: the size ratio rounded up, at least 2,
// and more where a bilinear step down would leave a frame pixel without a solid core; exact
// where the picture is a whole multiple of the frame.
TEST(SharpScaling, RoundsUpSoThatEveryPixelKeepsASolidCore) {
  const struct {
    int windowWidth, windowHeight, frameWidth, frameHeight;
    SharpScale expected;
  } cases[] = {
      // The four common desktops, text (640x400) and graphics (320x200) frames.
      {1366, 768, 640, 400, {{171, 0, 1024, 768}, 3, 3}},     // 1.6 and 1.92: 2 leaves blends
      {1366, 768, 320, 200, {{171, 0, 1024, 768}, 4, 4}},
      {1280, 1024, 640, 400, {{0, 32, 1280, 960}, 2, 3}},     // 2 across is exact
      {1280, 1024, 320, 200, {{0, 32, 1280, 960}, 4, 5}},
      {1920, 1080, 640, 400, {{240, 0, 1440, 1080}, 3, 3}},   // 2.25 and 2.7
      {1920, 1080, 320, 200, {{240, 0, 1440, 1080}, 5, 6}},
      {3840, 2160, 640, 400, {{480, 0, 2880, 2160}, 5, 6}},   // 4.5 and 5.4
      {3840, 2160, 320, 200, {{480, 0, 2880, 2160}, 9, 11}},  // 9 across is exact
      // Whole multiples: no smoothing.
      {1600, 1200, 320, 200, {{0, 0, 1600, 1200}, 5, 6}},
      {3300, 2450, 640, 400, {{50, 25, 3200, 2400}, 5, 6}},
      // Barely larger than the frame: more than the ratio rounded up.
      {640, 480, 640, 400, {{0, 0, 640, 480}, 1, 6}},         // 1.2 down
      {800, 600, 640, 400, {{0, 0, 800, 600}, 3, 2}},         // 1.25 across, 1.5 down
      // Smaller than the frame, or nothing to draw.
      {400, 300, 640, 400, {{0, 0, 400, 300}, 1, 1}},
      {0, 0, 320, 200, {{0, 0, 0, 0}, 1, 1}},
      {800, 600, 0, 0, {{0, 0, 0, 0}, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight << " window, "
                                    << c.frameWidth << "x" << c.frameHeight << " frame");
    const SharpScale s = SharpScaling(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight);
    EXPECT_EQ(s, c.expected);
    if (s.rect.width >= c.frameWidth && s.rect.height >= c.frameHeight) {
      EXPECT_TRUE(BilinearKeepsEveryColour(s.rect.width, c.frameWidth, s.factorX));
      EXPECT_TRUE(BilinearKeepsEveryColour(s.rect.height, c.frameHeight, s.factorY));
    }
  }
}

// Over a sweep of window sizes: the enlarged frame covers the picture (it is only ever made
// smaller), by no more than the ratio rounded up unless a solid core needs it, and the
// whole-number rule agrees with a plain bilinear resampling.
TEST(SharpScaling, EveryPixelKeepsASolidCoreOverASweepOfWindows) {
  for (int w = 300; w <= 4000; w += 53) {
    for (int h = 200; h <= 2600; h += 47) {
      for (const auto& f : {std::pair{320, 200}, std::pair{640, 400}}) {
        const SharpScale s = SharpScaling(w, h, f.first, f.second);
        SCOPED_TRACE(testing::Message() << w << "x" << h << " frame " << f.first);
        const std::pair<int, int> axes[] = {{s.rect.width, f.first}, {s.rect.height, f.second}};
        const int factors[] = {s.factorX, s.factorY};
        for (int a = 0; a < 2; ++a) {
          const auto [picture, frame] = axes[a];
          const int factor = factors[a];
          if (picture < frame) {
            ASSERT_EQ(factor, 1);
            continue;
          }
          ASSERT_GE(frame * factor, picture);
          if (picture % frame != 0) {
            ASSERT_GE(factor, 2);
          }
          const int roundedUp = (picture + frame - 1) / frame;
          if (factor > std::max(2, roundedUp)) {
            ASSERT_FALSE(hosts::EveryPixelHasSolidCore(picture, frame, factor - 1));
          }
          ASSERT_EQ(hosts::EveryPixelHasSolidCore(picture, frame, factor),
                    BilinearKeepsEveryColour(picture, frame, factor));
          if (factor < hosts::kLargestSharpFactor || roundedUp >= hosts::kLargestSharpFactor) {
            ASSERT_TRUE(BilinearKeepsEveryColour(picture, frame, factor));
          }
        }
      }
    }
  }
}

// The frame enlarged by whole factors and resampled by a plain bilinear filter in floating point,
// one channel at a time: what sharp scaling's picture must look like.
std::vector<std::uint32_t> ReferencePicture(const std::vector<std::uint32_t>& pixels, int width,
                                            int height, int factorX, int factorY, int outWidth,
                                            int outHeight) {
  const int texelsX = width * factorX;
  const int texelsY = height * factorY;
  auto texel = [&](int tx, int ty) {
    return pixels[static_cast<std::size_t>(ty / factorY) * width + tx / factorX];
  };
  auto sample = [](int out, int outLength, int texels) {
    const double s = std::clamp((out + 0.5) * texels / outLength - 0.5, 0.0, texels - 1.0);
    const int left = static_cast<int>(std::floor(s));
    return std::tuple{left, std::min(left + 1, texels - 1), s - left};
  };
  std::vector<std::uint32_t> out(static_cast<std::size_t>(outWidth) * outHeight);
  for (int y = 0; y < outHeight; ++y) {
    const auto [top, bottom, down] = sample(y, outHeight, texelsY);
    for (int x = 0; x < outWidth; ++x) {
      const auto [left, right, across] = sample(x, outWidth, texelsX);
      std::uint32_t value = 0;
      for (int shift : {0, 8, 16}) {
        auto channel = [&](int tx, int ty) { return (texel(tx, ty) >> shift) & 0xFF; };
        const double upper = channel(left, top) * (1 - across) + channel(right, top) * across;
        const double lower =
            channel(left, bottom) * (1 - across) + channel(right, bottom) * across;
        value |= static_cast<std::uint32_t>(std::lround(upper * (1 - down) + lower * down))
                 << shift;
      }
      out[static_cast<std::size_t>(y) * outWidth + x] = value;
    }
  }
  return out;
}

// A frame whose every pixel differs from the four around it, as thin strokes do.
std::vector<std::uint32_t> Checkerboard(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y) * width + x] = (x + y) % 2 ? 0xAAAAAAu : 0x0000AAu;
    }
  }
  return pixels;
}

// On the four common desktops, for text and graphics frames: every frame pixel has a screen
// pixel of its own colour alone among those whose centres lie in its block.
TEST(ScaleSharp, EveryPixelKeepsASolidCoreOnCommonDesktops) {
  const int windows[][2] = {{1366, 768}, {1280, 1024}, {1920, 1080}, {3840, 2160}};
  const int frames[][2] = {{640, 400}, {320, 200}};
  for (const auto& w : windows) {
    for (const auto& f : frames) {
      SCOPED_TRACE(testing::Message() << w[0] << "x" << w[1] << " window, " << f[0] << "x"
                                      << f[1] << " frame");
      const SharpScale s = SharpScaling(w[0], w[1], f[0], f[1]);
      const std::vector<std::uint32_t> frame = Checkerboard(f[0], f[1]);
      const int outWidth = s.rect.width;
      const int outHeight = s.rect.height;
      std::vector<std::uint32_t> out(static_cast<std::size_t>(outWidth) * outHeight);
      hosts::ScaleSharp(frame.data(), f[0], f[1], s.factorX, s.factorY, out.data(), outWidth,
                     outHeight, outWidth);
      std::vector<bool> solid(frame.size(), false);
      for (int y = 0; y < outHeight; ++y) {
        const int fy = static_cast<int>((y + 0.5) * f[1] / outHeight);
        for (int x = 0; x < outWidth; ++x) {
          const int fx = static_cast<int>((x + 0.5) * f[0] / outWidth);
          const std::size_t at = static_cast<std::size_t>(fy) * f[0] + fx;
          if (out[static_cast<std::size_t>(y) * outWidth + x] == frame[at]) solid[at] = true;
        }
      }
      EXPECT_EQ(std::count(solid.begin(), solid.end(), false), 0);
    }
  }
}

// The picture matches a plain bilinear resampling of the enlarged frame, within a step of each
// channel's rounding; it lands at its pitch and leaves the rest of each row alone; made part by
// part it is the same.
TEST(ScaleSharp, IsTheEnlargedFrameResampledBilinearly) {
  std::vector<std::uint32_t> frame(37 * 23);
  std::uint32_t seed = 12345;
  for (std::uint32_t& pixel : frame) {
    seed = seed * 1103515245u + 12345u;
    pixel = (seed >> 8) & 0xFFFFFFu;
  }
  const struct {
    int factorX, factorY, outWidth, outHeight;
  } cases[] = {{3, 3, 60, 37}, {2, 5, 74, 115}, {4, 2, 100, 30}, {1, 1, 20, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factorX << "x" << c.factorY << " into " << c.outWidth
                                    << "x" << c.outHeight);
    const int pitch = c.outWidth + 3;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * c.outHeight, 0xDEADBEEFu);
    hosts::ScaleSharp(frame.data(), 37, 23, c.factorX, c.factorY, out.data(), c.outWidth,
                   c.outHeight, pitch);
    // Made in two parts (as two threads do), the picture is the same.
    std::vector<std::uint32_t> parts(out.size(), 0xDEADBEEFu);
    hosts::ScaleSharp(frame.data(), 37, 23, c.factorX, c.factorY, parts.data(), c.outWidth,
                   c.outHeight, pitch, c.outHeight / 3, c.outHeight);
    hosts::ScaleSharp(frame.data(), 37, 23, c.factorX, c.factorY, parts.data(), c.outWidth,
                   c.outHeight, pitch, 0, c.outHeight / 3);
    EXPECT_EQ(parts, out);
    const std::vector<std::uint32_t> expected =
        ReferencePicture(frame, 37, 23, c.factorX, c.factorY, c.outWidth, c.outHeight);
    for (int y = 0; y < c.outHeight; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const std::uint32_t got = out[static_cast<std::size_t>(y) * pitch + x];
        if (x >= c.outWidth) {
          ASSERT_EQ(got, 0xDEADBEEFu);
          continue;
        }
        const std::uint32_t want = expected[static_cast<std::size_t>(y) * c.outWidth + x];
        for (int shift : {0, 8, 16, 24}) {
          ASSERT_LE(std::abs(static_cast<int>((got >> shift) & 0xFF) -
                             static_cast<int>((want >> shift) & 0xFF)),
                    2)
              << "at " << x << "," << y;
        }
      }
    }
  }
}

// A whole multiple is a plain enlargement: every frame pixel a block of the same size.
TEST(ScaleSharp, AWholeMultipleMakesBlocks) {
  const std::vector<std::uint32_t> frame = {1, 2, 3, 4, 5, 6};  // 3x2
  std::vector<std::uint32_t> out(6 * 6);
  hosts::ScaleSharp(frame.data(), 3, 2, 2, 3, out.data(), 6, 6, 6);
  const std::vector<std::uint32_t> expected = {
      1, 1, 2, 2, 3, 3,  //
      1, 1, 2, 2, 3, 3,  //
      1, 1, 2, 2, 3, 3,  //
      4, 4, 5, 5, 6, 6,  //
      4, 4, 5, 5, 6, 6,  //
      4, 4, 5, 5, 6, 6,
  };
  EXPECT_EQ(out, expected);
  std::vector<std::uint32_t> untouched(4, 7);
  hosts::ScaleSharp(frame.data(), 3, 2, 0, 1, untouched.data(), 2, 2, 2);  // no such factor
  EXPECT_EQ(untouched, std::vector<std::uint32_t>(4, 7));
}

}  // namespace
