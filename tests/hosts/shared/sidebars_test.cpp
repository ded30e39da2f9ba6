// The side bars: where the teams' lines go in windows of many shapes, that they never reach
// into the picture, and the letters drawn from the PC's font.
#include "hosts/shared/sidebars.h"

#include <gtest/gtest.h>

#include <vector>

#include "hosts/shared/render.h"
#include "hosts/shared/scaling.h"
#include "pc/codepage.h"

namespace hosts {
namespace {

const std::vector<SideBarLine> kThreeTeams = TeamScoreLines(
    {{1, "ALPHA", 0}, {2, "BETA", 300}, {3, "GAMMA", -1200}});

bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

TEST(SideBars, PlacesLinesOnlyInTheBarsAtOneScale) {
  const struct Case {
    int windowWidth, windowHeight;
    int scale;  // 0: nothing drawn
  } cases[] = {
      {1920, 1080, 3},  // bars of 240 would take 5: the picture's own letters are 2.7 times
      {1280, 720, 2},   // picture letters 1.8 times
      {3840, 2160, 5},  // picture letters 5.4 times
      {1280, 800, 2},   // 16:10, bars of 107: (5 + 1) letters x 8 x 2 = 96 fit
      {1024, 768, 0},   // 4:3: no bars
      {1280, 1024, 0},  // bars above and below only
      {700, 480, 0},    // bars of 30: "GAMMA" needs 48 at scale 1
      {1680, 1250, 0},  // bars of 7 beside the picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
    const ScreenRect picture = SharpScaling(c.windowWidth, c.windowHeight, 640, 400).rect;
    const auto placed = PlaceSideBarLines(c.windowWidth, c.windowHeight, picture, kThreeTeams);
    if (c.scale == 0) {
      EXPECT_TRUE(placed.empty());
      continue;
    }
    ASSERT_EQ(placed.size(), 6u);  // two lines a team; the empty row between teams is not drawn
    for (const PlacedLine& line : placed) {
      EXPECT_EQ(line.scale, c.scale) << line.text;
      EXPECT_FALSE(Overlaps(line.box, picture)) << line.text;
      EXPECT_GE(line.box.x, 0);
      EXPECT_LE(line.box.x + line.box.width, c.windowWidth);
      EXPECT_LE(line.box.y + line.box.height, c.windowHeight);
      EXPECT_EQ(line.box.width, static_cast<int>(line.text.size()) * 8 * c.scale);
      EXPECT_EQ(line.box.height, 16 * c.scale);
    }
    // Team 1 left of the picture, teams 2 and 3 right of it, top down with a row between teams.
    const int row = 16 * c.scale;
    EXPECT_EQ(placed[0].text, "ALPHA");
    EXPECT_LT(placed[0].box.x, picture.x);
    EXPECT_EQ(placed[0].box.y, row);
    EXPECT_EQ(placed[1].text, "0");
    EXPECT_EQ(placed[1].box.y, 2 * row);
    EXPECT_EQ(placed[2].text, "BETA");
    EXPECT_GE(placed[2].box.x, picture.x + picture.width);
    EXPECT_EQ(placed[2].box.y, row);
    EXPECT_EQ(placed[4].text, "GAMMA");
    EXPECT_EQ(placed[4].box.y, 4 * row);
    EXPECT_EQ(placed[5].text, "-1200");
    EXPECT_EQ(placed[5].box.y, 5 * row);
    // Centred across its bar.
    const ScreenRect left = SideBarRect(c.windowWidth, c.windowHeight, picture, BarSide::Left);
    EXPECT_LE(std::abs(2 * placed[0].box.x + placed[0].box.width - left.width), 1);
  }
}

TEST(SideBars, NothingWithoutTextAndAnUnfitBarStaysEmpty) {
  const ScreenRect picture = SharpScaling(1920, 1080, 640, 400).rect;
  EXPECT_TRUE(PlaceSideBarLines(1920, 1080, picture, {}).empty());
  EXPECT_TRUE(PlaceSideBarLines(1920, 1080, picture, {{BarSide::Left, "", 0xFFFFFF}}).empty());
  EXPECT_TRUE(PlaceSideBarLines(0, 0, {}, kThreeTeams).empty());

  // A line too long for its bar leaves that bar empty; the other bar keeps its own scale.
  const std::vector<SideBarLine> lines = {{BarSide::Left, std::string(40, 'W'), 0xFFFFFF},
                                          {BarSide::Right, "300", 0xFFFFFF}};
  const auto placed = PlaceSideBarLines(1920, 1080, picture, lines);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].text, "300");
  EXPECT_EQ(placed[0].scale, 3);
}

TEST(SideBars, TeamLinesForTwoTeamsAndNamesNotYetSet) {
  const auto lines = TeamScoreLines({{1, "", 0}, {2, "BETA", 100}});
  const std::vector<SideBarLine> expected = {
      {BarSide::Left, "Team 1", TeamRgb(1)},
      {BarSide::Left, "0", TextColourRgb(15)},
      {BarSide::Right, "BETA", TeamRgb(2)},
      {BarSide::Right, "100", TextColourRgb(15)},
  };
  EXPECT_EQ(lines, expected);
  EXPECT_NE(TeamRgb(1), TeamRgb(2));
  EXPECT_NE(TeamRgb(2), TeamRgb(3));
  EXPECT_NE(TeamRgb(1), 0u);
}

// The letters are the font's own bits, each a scale x scale block, and nothing is written
// outside the area or where the font has no bit.
TEST(SideBars, DrawsTheFontsBitsIntoTheArea) {
  const PlacedLine line{{10, 20, 2 * 8 * 3, 16 * 3}, 3, "Q\xDB", 0x123456};
  const ScreenRect area{4, 18, 60, 60};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.width + 5) * area.height, 7u);
  const int pitch = area.width + 5;
  DrawPlacedLines({line}, area, pixels.data(), pitch);
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + pitch; ++x) {
      const std::uint32_t got =
          pixels[static_cast<std::size_t>(y - area.y) * pitch + (x - area.x)];
      bool set = false;
      if (x < area.x + area.width && x >= line.box.x && x < line.box.x + line.box.width &&
          y >= line.box.y && y < line.box.y + line.box.height) {
        const int column = (x - line.box.x) / 3;
        const int row = (y - line.box.y) / 3;
        const auto code = static_cast<unsigned char>(line.text[column / 8]);
        set = (pc::kFont8x16Data[code * 16 + row] & (0x80 >> (column % 8))) != 0;
      }
      ASSERT_EQ(got, set ? 0x123456u : 7u) << x << "," << y;
    }
  }
  // The full block (code 219) fills its cell's rows of the font.
  EXPECT_EQ(pixels[static_cast<std::size_t>(30 - area.y) * pitch + (10 + 24 + 1 - area.x)],
            0x123456u);
}

}  // namespace
}  // namespace hosts
