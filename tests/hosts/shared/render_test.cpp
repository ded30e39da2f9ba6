// Frames: sizes, the text colours with blink and the cursor, graphics colours under the
// background and palette.
#include "hosts/shared/render.h"

#include "pc/codepage.h"
#include "tests/pc/video_fixture.h"

namespace {

using videotest::GraphicsScreen;
using videotest::TextScreen;

// The solid block of code page 437: all its pixels are foreground, so a whole cell can be compared
// with one colour.
constexpr int kFullBlock = 219;

TEST(TextColours, TheSixteenAdapterColours) {
  // Colours 8 to 15 add 0x55 to each channel of the colour eight below. Brown, colour 6, breaks
  // the pattern with its green at 0x55, yet its bright partner 14 is full yellow.
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(hosts::TextColourRgb(c), expected[c]) << c;
}

struct GraphicsColourCase {
  int background, palette;
  std::uint32_t rgb[4];
};

// GoogleTest finds this by argument type, so it must stay in the same namespace as the struct.
// Failures then name the case instead of dumping its bytes.
void PrintTo(const GraphicsColourCase& c, std::ostream* os) {
  *os << "background " << c.background << " palette " << c.palette;
}

class GraphicsColours : public GraphicsScreen, public ::testing::WithParamInterface<GraphicsColourCase> {};

TEST_P(GraphicsColours, BackgroundAndPaletteGiveTheFourColours) {
  const GraphicsColourCase& c = GetParam();
  pc::SetGraphicsColors(c.background, c.palette);
  // Each colour is plotted at the column of its own number in row 1, so it must appear at pixel
  // 320 + colour.
  for (int colour = 0; colour < 4; ++colour) pc::PlotPoint(colour, 1, colour);  // an odd row
  hosts::Frame frame;
  hosts::RenderFrame(pc::M().video, true, frame);
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);
  for (int colour = 0; colour < 4; ++colour) {
    EXPECT_EQ(hosts::GraphicsColourRgb(pc::M().video, colour), c.rgb[colour]) << colour;
    EXPECT_EQ(frame.pixels[320 + colour], c.rgb[colour]) << colour;
  }
  // Nothing was plotted at the top left corner, so it shows colour 0, the background.
  EXPECT_EQ(frame.pixels[0], c.rgb[0]);
}

// The background replaces colour 0 only. With background 15 and palette 1, colours 0 and 3 are
// both white.
INSTANTIATE_TEST_SUITE_P(
    Palettes, GraphicsColours,
    ::testing::Values(GraphicsColourCase{0, 1, {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
                      GraphicsColourCase{1, 0, {0x0000AA, 0x55FF55, 0xFF5555, 0xFFFF55}},
                      GraphicsColourCase{15, 1, {0xFFFFFF, 0x55FFFF, 0xFF55FF, 0xFFFFFF}}));

class TextFrames : public TextScreen {
 protected:
  // Colours of the 8x16 pixels of a cell, row after row.
  std::vector<std::uint32_t> Cell(bool blinkOn, int row, int column) {
    // Renders afresh on each call, so a cell shows the current video state. Rows and columns count
    // from 1: cell (3, 7) starts at y 32, x 48, which is pixel 32 * 640 + 48 = 20528.
    hosts::RenderFrame(pc::M().video, blinkOn, frame);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        pixels.push_back(frame.pixels[std::size_t((row - 1) * 16 + y) * 640 + (column - 1) * 8 + x]);
    return pixels;
  }
  static std::vector<std::uint32_t> Filled(std::uint32_t rgb) { return std::vector<std::uint32_t>(128, rgb); }
  hosts::Frame frame;
};

TEST_F(TextFrames, SizeAndGlyphInItsColours) {
  pc::HideTextCursor();
  pc::SetTextColors(14, 1, 0);
  pc::PrintText("A", false);
  hosts::RenderFrame(pc::M().video, true, frame);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 400);
  const std::vector<std::uint32_t> cell = Cell(true, 1, 1);
  // The font has 16 bytes a glyph, one for each row, with the top bit leftmost. 'A' is 65, so its
  // rows start at byte 1040.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(cell[y * 8 + x], (pc::Font8x16()['A' * 16 + y] & (0x80 >> x)) ? 0xFFFF55u : 0x0000AAu);
}

TEST_F(TextFrames, BlinkingCellsShowTheirForegroundOnlyInTheOnPhase) {
  pc::HideTextCursor();
  // Adding 16 to the foreground makes it blink: 30 is a blinking 14. Background 12 keeps only its
  // low three bits as colour, 12 & 7 = 4, which is red.
  const struct {
    int foreground, background;
    bool blinkOn;
    std::uint32_t shown;
  } cases[] = {
      {14, 1, false, 0xFFFF55}, {30, 1, true, 0xFFFF55}, {30, 1, false, 0x0000AA},
      {7, 12, true, 0xAAAAAA},  {7, 12, false, 0xAA0000},  // background 12: bit 7 blinks, red behind
  };
  for (const auto& c : cases) {
    pc::SetTextColors(c.foreground, c.background, 0);
    // Printing moves the cursor on, so each case goes back to the cell that is compared.
    pc::Locate(1, 1);
    pc::PrintText(std::string(1, char(kFullBlock)), false);
    EXPECT_EQ(Cell(c.blinkOn, 1, 1), Filled(c.shown))
        << c.foreground << " on " << c.background << " blink " << c.blinkOn;
  }
}

TEST_F(TextFrames, CursorIsAnUnderlineInTheCellsForegroundWhileOn) {
  pc::SetTextColors(10, 4, 0);
  // Clearing after the colours are set gives the blank cells green on red, so the underline has a
  // known colour.
  pc::ClearScreen();
  pc::Locate(3, 7);
  std::vector<std::uint32_t> underline = Filled(0xAA0000);
  // Pixels 112 to 127 are the last two of the cell's 16 rows.
  for (int i = 14 * 8; i < 128; ++i) underline[i] = 0x55FF55;
  EXPECT_EQ(Cell(true, 3, 7), underline);
  EXPECT_EQ(Cell(false, 3, 7), Filled(0xAA0000));
  EXPECT_EQ(Cell(true, 3, 8), Filled(0xAA0000));
  pc::HideTextCursor();
  EXPECT_EQ(Cell(true, 3, 7), Filled(0xAA0000));
}

}  // namespace
