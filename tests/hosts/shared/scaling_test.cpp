// Where the emulated screen lands in windows of many sizes, for the text and graphics frames.
#include "hosts/shared/scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using pc::EnlargeWhole;
using pc::PictureRect;
using pc::SharpScale;
using pc::SharpScaling;
using pc::ScreenRect;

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

// The whole factors of the first step of sharp scaling: the largest that stay within the
// rectangle, across and down on their own; exact when the rectangle is a whole multiple.
TEST(SharpScaling, ChoosesTheLargestWholeFactorsWithinThePicture) {
  const struct {
    int windowWidth, windowHeight, frameWidth, frameHeight;
    SharpScale expected;
  } cases[] = {
      {1280, 1024, 320, 200, {{0, 32, 1280, 960}, 4, 4}},    // 1280x800, then taller
      {1280, 1024, 640, 400, {{0, 32, 1280, 960}, 2, 2}},
      {1920, 1080, 320, 200, {{240, 0, 1440, 1080}, 4, 5}},  // 1280x1000, then 1440x1080
      {1920, 1080, 640, 400, {{240, 0, 1440, 1080}, 2, 2}},
      {1600, 1200, 320, 200, {{0, 0, 1600, 1200}, 5, 6}},    // whole: no smoothing needed
      {3300, 2450, 640, 400, {{50, 25, 3200, 2400}, 5, 6}},
      {1366, 768, 320, 200, {{171, 0, 1024, 768}, 3, 3}},
      {640, 480, 640, 400, {{0, 0, 640, 480}, 1, 1}},
      {400, 300, 640, 400, {{0, 0, 400, 300}, 1, 1}},        // smaller than the frame
      {0, 0, 320, 200, {{0, 0, 0, 0}, 1, 1}},
      {800, 600, 0, 0, {{0, 0, 0, 0}, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight << " window, "
                                    << c.frameWidth << "x" << c.frameHeight << " frame");
    EXPECT_EQ(SharpScaling(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight),
              c.expected);
  }
}

TEST(SharpScaling, EnlargedFrameNeverExceedsThePicture) {
  for (int w = 3; w <= 4000; w += 53) {
    for (int h = 3; h <= 2600; h += 47) {
      for (const auto& f : {std::pair{320, 200}, std::pair{640, 400}}) {
        const SharpScale s = SharpScaling(w, h, f.first, f.second);
        SCOPED_TRACE(testing::Message() << w << "x" << h << " frame " << f.first);
        if (s.rect.width >= f.first) {
          ASSERT_LE(f.first * s.factorX, s.rect.width);
          ASSERT_GT(f.first * (s.factorX + 1), s.rect.width);
        }
        if (s.rect.height >= f.second) {
          ASSERT_LE(f.second * s.factorY, s.rect.height);
          ASSERT_GT(f.second * (s.factorY + 1), s.rect.height);
        }
      }
    }
  }
}

TEST(EnlargeWhole, MakesEveryPixelABlockOfTheSameSize) {
  const std::vector<std::uint32_t> pixels = {1, 2, 3, 4, 5, 6};  // 3x2
  std::vector<std::uint32_t> out;
  EnlargeWhole(pixels, 3, 2, 2, 3, out);
  const std::vector<std::uint32_t> expected = {
      1, 1, 2, 2, 3, 3,  //
      1, 1, 2, 2, 3, 3,  //
      1, 1, 2, 2, 3, 3,  //
      4, 4, 5, 5, 6, 6,  //
      4, 4, 5, 5, 6, 6,  //
      4, 4, 5, 5, 6, 6,
  };
  EXPECT_EQ(out, expected);
  EnlargeWhole(pixels, 3, 2, 1, 1, out);
  EXPECT_EQ(out, pixels);
  EnlargeWhole(pixels, 4, 2, 1, 1, out);  // fewer pixels than the size says
  EXPECT_TRUE(out.empty());
}

}  // namespace
