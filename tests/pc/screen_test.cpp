// Display memory layouts, mode switches, printing with wrap and scroll, the number form and
// clearing, in both modes.
#include <climits>
#include <cstring>

#include "pc/codepage.h"
#include "video_fixture.h"

namespace {

using videotest::GraphicsScreen;
using videotest::ScreenRows;
using videotest::TextScreen;

// ---- Memory layouts ----------------------------------------------------------------------------

struct PixelAddress {
  int x, y;
  // Even rows start at byte 0 and odd rows at 8192, with 80 bytes to a row and four pixels to a
  // byte. Pixel 6,3 is in the second odd row: 8192 + 80 + 6/4 = 8273.
  int byte;
  // The leftmost pixel of a byte has the highest bits, so the shift is 6 - 2 * (x % 4); for x = 6
  // that is 2.
  int shift;  // of the pixel's two bits
};

void PrintTo(const PixelAddress& p, std::ostream* os) { *os << p.x << "," << p.y; }

class PixelLayout : public GraphicsScreen, public ::testing::WithParamInterface<PixelAddress> {};

TEST_P(PixelLayout, PointLandsInItsByteAndBits) {
  const PixelAddress p = GetParam();
  // Colour 2 is binary 10, so two bits written in the wrong order would read back as colour 1.
  pc::PlotPoint(p.x, p.y, 2);
  const std::uint8_t* memory = pc::VideoMemory();
  // The loop covers the whole memory, so a second write anywhere else fails as well.
  for (int i = 0; i < pc::kVideoMemoryBytes; ++i)
    ASSERT_EQ(memory[i], i == p.byte ? (2 << p.shift) : 0) << "byte " << i;
  EXPECT_EQ(pc::PointColour(p.x, p.y), 2);
}

INSTANTIATE_TEST_SUITE_P(Addresses, PixelLayout,
                         ::testing::Values(PixelAddress{0, 0, 0, 6}, PixelAddress{3, 0, 0, 0},
                                           PixelAddress{4, 0, 1, 6}, PixelAddress{0, 1, 8192, 6},
                                           PixelAddress{5, 2, 81, 4}, PixelAddress{6, 3, 8273, 2},
                                           PixelAddress{319, 198, 7999, 0},
                                           PixelAddress{319, 199, 16191, 0}));

struct CellAddress {
  int row, column;
  // Rows and columns count from 1 and a cell takes two bytes: 2 * ((row - 1) * 80 + column - 1).
  // Cell 13,41 gives 2 * (960 + 40) = 2000.
  int byte;
};

void PrintTo(const CellAddress& c, std::ostream* os) { *os << c.row << "," << c.column; }

class TextCellLayout : public TextScreen, public ::testing::WithParamInterface<CellAddress> {};

TEST_P(TextCellLayout, CharacterThenAttribute) {
  const CellAddress c = GetParam();
  pc::SetTextColors(14, 1, 0);
  pc::Locate(c.row, c.column);
  pc::PrintText("Q", false);
  const std::uint8_t* memory = pc::VideoMemory();
  EXPECT_EQ(memory[c.byte], 'Q');
  EXPECT_EQ(memory[c.byte + 1], 0x1E);
  int changed = 0;
  // A cell counts once if either its character or its attribute differs from the blank with
  // attribute 7 that text mode starts with.
  for (int i = 0; i < pc::kVideoMemoryBytes; i += 2) changed += memory[i] != ' ' || memory[i + 1] != 7;
  EXPECT_EQ(changed, 1);
}

INSTANTIATE_TEST_SUITE_P(Cells, TextCellLayout,
                         ::testing::Values(CellAddress{1, 1, 0}, CellAddress{1, 80, 158},
                                           CellAddress{2, 1, 160}, CellAddress{13, 41, 2000},
                                           CellAddress{25, 80, 3998}));

struct AttributeCase {
  int foreground, background;
  // The low four bits are the foreground, the next three the background modulo 8. Bit 7 is set by
  // a foreground of 16 or more or by a background of 8 or more, so 23 on 1 and 7 on 9 both give 7
  // + 16 + 128 = 151.
  int attribute;
};

void PrintTo(const AttributeCase& a, std::ostream* os) { *os << a.foreground << " on " << a.background; }

class TextAttributes : public TextScreen, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(TextAttributes, BuiltFromTheTextColours) {
  const AttributeCase a = GetParam();
  pc::SetTextColors(a.foreground, a.background, 0);
  pc::PrintText("x", false);
  // Nothing has moved the cursor since text mode began, so the character is in byte 0 and its
  // attribute in byte 1.
  EXPECT_EQ(pc::VideoMemory()[1], a.attribute);
}

INSTANTIATE_TEST_SUITE_P(Colours, TextAttributes,
                         ::testing::Values(AttributeCase{7, 0, 7}, AttributeCase{0, 7, 112},
                                           AttributeCase{23, 1, 151}, AttributeCase{7, 9, 151},
                                           AttributeCase{31, 15, 255}, AttributeCase{16, 0, 128}));

// ---- Mode switches -----------------------------------------------------------------------------

TEST_F(GraphicsScreen, ModeNumbersAndTextModeStartState) {
  EXPECT_EQ(pc::VideoModeNumber(), 4);
  // These calls move the pixels, colours, cursor position and cursor visibility away from their
  // start values, so the checks below see a real reset.
  pc::PlotPoint(10, 10, 3);
  pc::SetTextColors(14, 1, 0);
  pc::Locate(5, 5);
  pc::HideTextCursor();
  pc::SetTextMode();
  EXPECT_EQ(pc::VideoModeNumber(), 3);
  const std::uint8_t* memory = pc::VideoMemory();
  for (int i = 0; i < pc::kVideoMemoryBytes; i += 2) {
    ASSERT_EQ(memory[i], ' ') << i;
    ASSERT_EQ(memory[i + 1], 7) << i;
  }
  const pc::Video& v = pc::M().video;
  EXPECT_EQ(v.cursorRow, 1);
  EXPECT_EQ(v.cursorColumn, 1);
  EXPECT_TRUE(v.cursorVisible);
  // The cleared cells show only what the memory was filled with; printing shows that the current
  // colours went back to 7 on 0 too.
  pc::PrintText("a", false);
  EXPECT_EQ(memory[1], 7);
}

TEST_F(TextScreen, GraphicsModeStartState) {
  // These values differ from the background 0 and palette 1 expected below, so the mode switch has
  // to set both itself.
  pc::SetGraphicsColors(4, 0);
  pc::SetGraphicsMode();
  const pc::Video& v = pc::M().video;
  for (int i = 0; i < pc::kVideoMemoryBytes; ++i) ASSERT_EQ(pc::VideoMemory()[i], 0) << i;
  EXPECT_EQ(v.background, 0);
  EXPECT_EQ(v.palette, 1);
  EXPECT_EQ(v.foreground, 3);
  EXPECT_EQ(v.turtleColour, 3);
  EXPECT_FALSE(v.viewport.set);
  EXPECT_EQ(v.penX, 160);
  EXPECT_EQ(v.penY, 100);
  EXPECT_EQ(v.cursorRow, 1);
  EXPECT_EQ(v.cursorColumn, 1);
}

TEST_F(TextScreen, GraphicsModeWithoutColourGraphicsFailsAndChangesNothing) {
  // The fixture has already powered on, so the switch to graphics must ask the host at the time of
  // the call.
  host.colorGraphics = false;
  pc::PrintText("KEEP", false);
  std::array<std::uint8_t, pc::kVideoMemoryBytes> before = pc::M().video.memory;
  EXPECT_THROW(pc::SetGraphicsMode(), pc::GraphicsUnavailable);
  EXPECT_EQ(pc::VideoModeNumber(), 3);
  EXPECT_EQ(pc::M().video.memory, before);
  // KEEP takes columns 1 to 4, so an untouched cursor is still in column 5.
  EXPECT_EQ(pc::M().video.cursorColumn, 5);
}

// ---- Printing ------------------------------------------------------------------------------

std::string TextRow(int row) {
  std::string text;
  // The character is the first byte of each cell, hence the factor 2. The row counts from 1, and
  // the result makes sense only in text mode.
  for (int c = 0; c < pc::kTextColumns; ++c) text += char(pc::VideoMemory()[2 * ((row - 1) * 80 + c)]);
  return text;
}

TEST_F(TextScreen, LastColumnLeavesAPendingWrapThatTheNextCharacterTakes) {
  pc::PrintText(std::string(80, 'a'), false);
  EXPECT_EQ(pc::M().video.cursorRow, 1);
  // After 80 characters the cursor stays in column 80 of row 1; only the next character moves it
  // to row 2.
  EXPECT_EQ(pc::M().video.cursorColumn, 80);
  EXPECT_EQ(TextRow(2), std::string(80, ' '));
  pc::PrintText("b", false);
  EXPECT_EQ(TextRow(2)[0], 'b');
  EXPECT_EQ(pc::M().video.cursorRow, 2);
  EXPECT_EQ(pc::M().video.cursorColumn, 2);
}

TEST_F(TextScreen, LineEndAfterAPendingWrapMovesOnlyOnce) {
  // The line end uses up the pending wrap. If both counted, b would land in row 3 and leave row 2
  // blank.
  pc::PrintText(std::string(80, 'a'), true);
  pc::PrintText("b", false);
  EXPECT_EQ(TextRow(2).substr(0, 2), "b ");
  EXPECT_EQ(TextRow(3), std::string(80, ' '));
}

TEST_F(TextScreen, LocateClearsAPendingWrap) {
  pc::PrintText(std::string(80, 'a'), false);
  // Were the wrap still pending after Locate, b would go to the start of the next row and not to
  // row 5, column 5.
  pc::Locate(5, 5);
  pc::PrintText("b", false);
  EXPECT_EQ(TextRow(5)[4], 'b');
  EXPECT_EQ(TextRow(2), std::string(80, ' '));
}

TEST_F(TextScreen, LineEndFromTheLastRowScrollsTheWholeScreen) {
  pc::PrintText("TOP", true);
  pc::Locate(25, 1);
  pc::PrintText("BOTTOM", true);
  EXPECT_EQ(TextRow(1).substr(0, 3), "   ");
  EXPECT_EQ(TextRow(24).substr(0, 6), "BOTTOM");
  EXPECT_EQ(TextRow(25), std::string(80, ' '));
  EXPECT_EQ(pc::M().video.cursorRow, 25);
  EXPECT_EQ(pc::M().video.cursorColumn, 1);
}

TEST_F(TextScreen, WrapFromTheLastCellScrolls) {
  pc::PrintText("TOP", false);
  pc::Locate(25, 80);
  // x fills the last cell and leaves a wrap pending; y takes it, which scrolls x up to row 24 and
  // puts y at the start of row 25.
  pc::PrintText("xy", false);
  EXPECT_EQ(TextRow(24)[79], 'x');
  EXPECT_EQ(TextRow(25)[0], 'y');
  EXPECT_EQ(TextRow(1), std::string(80, ' '));
}

TEST_F(TextScreen, ScrolledInRowTakesTheCurrentAttribute) {
  pc::SetTextColors(15, 1, 0);
  pc::Locate(25, 1);
  // With an empty text no character is printed, so the attribute checked below can come only from
  // the row scrolled in: 15 on 1 is 0x1F.
  pc::PrintText("", true);
  EXPECT_EQ(pc::VideoMemory()[2 * (24 * 80) + 1], 0x1F);
}

TEST_F(TextScreen, LocateOffTheScreenIsARunTimeError) {
  EXPECT_THROW(pc::Locate(26, 1), pc::RunTimeError);
  EXPECT_THROW(pc::Locate(1, 81), pc::RunTimeError);
  EXPECT_THROW(pc::Locate(0, 1), pc::RunTimeError);
}

TEST(NumberText, BlankOrMinusDigitsAndOneBlank) {
  const struct {
    long value;
    const char* text;
  } cases[] = {{5, " 5 "}, {-12, "-12 "}, {0, " 0 "}, {32767, " 32767 "}, {-32768, "-32768 "},
               {LONG_MIN, "-9223372036854775808 "}};
  for (const auto& c : cases) EXPECT_EQ(pc::NumberText(c.value), c.text) << c.value;
}

// A character printed on the graphics grid: its 8x8 cell as colour digits.
std::vector<std::string> GlyphRows(std::uint8_t code, char on) {
  std::vector<std::string> rows;
  for (int r = 0; r < 8; ++r) {
    std::string row;
    // Each glyph is eight bytes, one per pixel row, with the top bit leftmost. Codes from 128 up
    // are tested first and so are not looked up in the font; they give rows of '0'.
    for (int b = 0; b < 8; ++b) row += (code < 128 && (pc::Font8x8()[code * 8 + r] & (0x80 >> b))) ? on : '0';
    rows.push_back(row);
  }
  return rows;
}

TEST_F(GraphicsScreen, PrintDrawsTheWholeCellInForegroundOnColourZero) {
  // The painted strip is three cells wide. The two printed cells must replace the 2s even where a
  // glyph has no dots, and the third must keep them.
  videotest::PaintRows(0, 0, std::vector<std::string>(8, std::string(24, '2')));
  pc::PrintText("A", false);
  pc::PrintText(std::string(1, char(200)), false);
  EXPECT_EQ(ScreenRows(0, 0, 8, 8), GlyphRows('A', '3'));
  EXPECT_EQ(ScreenRows(8, 0, 8, 8), GlyphRows(200, '3'));  // no glyph above 127: a blank cell
  EXPECT_EQ(ScreenRows(16, 0, 8, 8), std::vector<std::string>(8, "22222222"));
  EXPECT_EQ(pc::M().video.cursorColumn, 3);
}

TEST_F(GraphicsScreen, PrintIgnoresTheViewportAndWrapsAtFortyColumns) {
  // The viewport is far from both printed cells, so clipping to it would leave them blank.
  pc::SetViewport(200, 100, 250, 150, false);
  pc::Locate(1, 40);
  pc::PrintText("AB", false);
  // Column 40 starts at pixel 39 * 8 = 312. The B wraps to the second text row, which starts at
  // pixel row 8.
  EXPECT_EQ(ScreenRows(312, 0, 8, 8), GlyphRows('A', '3'));
  EXPECT_EQ(ScreenRows(0, 8, 8, 8), GlyphRows('B', '3'));
  EXPECT_THROW(pc::Locate(1, 41), pc::RunTimeError);
}

TEST_F(GraphicsScreen, LineEndFromTheLastRowScrollsEightPixelRows) {
  pc::Locate(2, 1);
  pc::PrintText("A", false);
  pc::Locate(25, 1);
  pc::PrintText("B", true);
  // The A printed in text row 2 has moved up to pixel row 0, and the B from pixel row 192 to 184.
  EXPECT_EQ(ScreenRows(0, 0, 8, 8), GlyphRows('A', '3'));
  EXPECT_EQ(ScreenRows(0, 184, 8, 8), GlyphRows('B', '3'));
  EXPECT_EQ(ScreenRows(0, 192, 8, 8), GlyphRows(' ', '3'));
}

// ---- Clearing ------------------------------------------------------------------------------

TEST_F(TextScreen, ClearFillsEveryCellWithBlanksInTheCurrentColours) {
  // This text is in the old colours, so clearing must replace attributes as well as characters.
  pc::PrintText("junk", false);
  pc::SetTextColors(14, 1, 0);
  pc::ClearScreen();
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(pc::VideoMemory()[2 * i], ' ');
    ASSERT_EQ(pc::VideoMemory()[2 * i + 1], 0x1E);
  }
  EXPECT_EQ(pc::M().video.cursorRow, 1);
  EXPECT_EQ(pc::M().video.cursorColumn, 1);
}

TEST_F(GraphicsScreen, ClearWithAViewportClearsOnlyTheViewport) {
  // Filling with 0xFF gives every pixel colour 3, so pixels of colour 0 afterwards are exactly
  // those that were cleared.
  std::memset(pc::VideoMemory(), 0xFF, pc::kVideoMemoryBytes);
  pc::SetViewport(10, 20, 13, 22, true);
  pc::Locate(3, 3);
  pc::ClearScreen();
  // The rectangle read is one pixel larger than the viewport on each side, so the 3s around it
  // show that both corners are inclusive and nothing spills over.
  EXPECT_EQ(ScreenRows(9, 19, 6, 5), (std::vector<std::string>{"333333", "300003", "300003",
                                                               "300003", "333333"}));
  // Columns 10 to 13 and rows 20 to 22 make 4 * 3 = 12 pixels; a higher count would mean clearing
  // elsewhere.
  EXPECT_EQ(videotest::CountPixels(0), 12);
  // The cursor goes home from 3,3 even though only the viewport was cleared.
  EXPECT_EQ(pc::M().video.cursorRow, 1);
  pc::ResetViewport();
  pc::ClearScreen();
  // Without a viewport the whole 320 * 200 screen is cleared.
  EXPECT_EQ(videotest::CountPixels(0), 64000);
}

}  // namespace
