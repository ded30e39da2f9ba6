// The scaled text writer: block sizes, placement, colours over what is on the screen, the
// two-colour layout, and texts that run off the screen.
#include <cstdint>
#include <string>

#include "gfx/gfx.h"
#include "tests/gfx/gfx_fixture.h"

namespace gfx_test {
namespace {

class ScaledTextTest : public GraphicsTest {};

// Whether font bit (column, row) of character `code` is set.
bool FontBit(unsigned char code, int row, int column) {
  return (pc::Font8x8()[8 * code + row] & (0x80 >> column)) != 0;
}

TEST_F(ScaledTextTest, BlanksAndEmptyTextsLeaveTheScreenAlone) {
  FillScreen(2);
  const ScreenCopy before = CopyScreen();
  for (const std::string& text : {std::string(), std::string(" "), std::string(17, ' ')}) {
    game::DrawScaledText(text, 20, 4, 3, 1, 3);
    EXPECT_EQ(CopyScreen(), before) << "text of " << text.size() << " blanks";
  }
}

TEST_F(ScaledTextTest, DrawingTwiceLeavesWhatDrawingOnceLeft) {
  FillScreen(1);
  game::DrawScaledText("QUIZ 42!", 13, 7, 2, 3, 2);
  const ScreenCopy once = CopyScreen();
  game::DrawScaledText("QUIZ 42!", 13, 7, 2, 3, 2);
  EXPECT_EQ(CopyScreen(), once);
}

struct RepeatCase {
  int verticalRepeat;
  int horizontalRepeat;
};

class ScaledTextRepeatTest : public ScaledTextTest,
                             public ::testing::WithParamInterface<RepeatCase> {};

// Every font pixel becomes a block of horizontal x vertical repeat pixels in the colour; the
// characters follow with no gap; pixels of clear bits keep what was there. With repeats 3 and 1
// a character is 8 pixels wide and 24 high.
TEST_P(ScaledTextRepeatTest, EachFontPixelBecomesABlock) {
  const RepeatCase repeat = GetParam();
  const std::string text = "H@g#";
  const int x0 = 5, y0 = 9;
  FillScreen(1);
  game::DrawScaledText(text, x0, y0, std::int16_t(repeat.verticalRepeat),
                 std::int16_t(repeat.horizontalRepeat), 3);
  const int charWidth = 8 * repeat.horizontalRepeat, charHeight = 8 * repeat.verticalRepeat;
  for (int y = 0; y < pc::kScreenHeight; ++y)
    for (int x = 0; x < pc::kScreenWidth; ++x) {
      bool ink = false;
      const int dx = x - x0, dy = y - y0;
      if (dx >= 0 && dy >= 0 && dx < charWidth * int(text.size()) && dy < charHeight)
        ink = FontBit(static_cast<unsigned char>(text[dx / charWidth]), dy / repeat.verticalRepeat,
                      dx % charWidth / repeat.horizontalRepeat);
      ASSERT_EQ(Pixel(x, y), ink ? 3 : 1) << "at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Repeats, ScaledTextRepeatTest,
                         ::testing::Values(RepeatCase{1, 1}, RepeatCase{3, 1}, RepeatCase{2, 1},
                                           RepeatCase{2, 3}, RepeatCase{1, 4}));

TEST_F(ScaledTextTest, ColourZeroIsInvisibleOnBlackAndCutsIntoColour) {
  const ScreenCopy black = CopyScreen();
  game::DrawScaledText("HISTORY", 12, 35, 1, 1, 0);
  EXPECT_EQ(CopyScreen(), black);

  FillScreen(1);
  game::DrawScaledText("HISTORY", 12, 35, 1, 1, 0);
  int blackPixels = 0;
  for (int y = 35; y < 43; ++y)
    for (int x = 12; x < 12 + 56; ++x) {
      const bool ink = FontBit("HISTORY"[(x - 12) / 8], y - 35, (x - 12) % 8);
      EXPECT_EQ(Pixel(x, y), ink ? 0 : 1);
      blackPixels += ink;
    }
  EXPECT_GT(blackPixels, 0);
}

TEST_F(ScaledTextTest, OnlyTheColoursLowBitsCount) {
  game::DrawScaledText("X", 0, 0, 1, 1, 0x107);  // low byte 7: the pixel takes 3
  game::DrawScaledText("X", 8, 0, 1, 1, 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool ink = FontBit('X', y, x);
      EXPECT_EQ(Pixel(x, y), ink ? 3 : 0);
      EXPECT_EQ(Pixel(x + 8, y), ink ? 1 : 0);
    }
}

TEST_F(ScaledTextTest, CodesAbove127DrawNothingButTakeTheirPlace) {
  const std::string text = std::string("A") + char(200) + "B";
  game::DrawScaledText(text, 0, 0, 1, 1, 3);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 24; ++x) {
      bool ink = false;
      if (x < 8) ink = FontBit('A', y, x);
      if (x >= 16) ink = FontBit('B', y, x - 16);
      EXPECT_EQ(Pixel(x, y), ink ? 3 : 0) << x << "," << y;
    }
}

TEST_F(ScaledTextTest, TwoColourModeUsesEightPixelsAByte) {
  pc::M().video.mode = static_cast<pc::VideoMode>(6);
  ASSERT_EQ(pc::VideoModeNumber(), 6);
  game::DrawScaledText("T", 3, 1, 1, 2, 1);  // 16 pixels wide from x = 3, rows 1 to 8
  const auto& memory = pc::M().video.memory;
  for (int row = 0; row < 8; ++row) {
    const int y = 1 + row;
    const int rowStart = (y % 2 ? 8192 : 0) + (y / 2) * 80;
    for (int px = 0; px < 640; ++px) {
      const bool set = (memory[rowStart + px / 8] & (0x80 >> (px % 8))) != 0;
      const bool ink = px >= 3 && px < 19 && FontBit('T', row, (px - 3) / 2);
      ASSERT_EQ(set, ink) << "pixel " << px << " of row " << y;
    }
  }
  // Colour 2 has bit 0 clear: in this layout it clears pixels.
  game::DrawScaledText("T", 3, 1, 1, 2, 2);
  for (int i = 0; i < pc::kVideoMemoryBytes; ++i) ASSERT_EQ(memory[i], 0) << "byte " << i;
}

TEST_F(ScaledTextTest, TextRunningOffTheScreenStaysInsideTheDisplayMemory) {
  // Nothing is clipped to the screen, but no pixel lands outside the display memory: a text far
  // below the screen, or left of it, is not drawn there. (Run under the sanitizers this would
  // catch a write past the memory.)
  const ScreenCopy before = CopyScreen();
  game::DrawScaledText("OFF", 0, 30000, 1, 1, 3);
  game::DrawScaledText("OFF", -200, 0, 1, 1, 3);
  EXPECT_EQ(CopyScreen(), before);
  game::DrawScaledText("TALL", 100, 190, 255, 255, 3);  // reaches far past the last byte
  EXPECT_NE(CopyScreen(), before);
}

}  // namespace
}  // namespace gfx_test
