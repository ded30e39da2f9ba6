// Reading the screen back as text: graphics cells by their glyph (one glyph in one colour, a
// blank, or the mixed-cell mark), and text-mode cells through the PC character set.
#include "hosts/script/screen_text.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"
#include "hosts/script/snapshot.h"

namespace {

// Builds screens straight in video memory, without running a program, and compares what the reader
// makes of them. For graphics, SetPixel writes single pixels, DrawGlyph composes font characters
// from them, and GraphicsScreen supplies the empty screen they draw on. The parameterised cases
// all read the one cell at row 3, column 5, while the later tests read whole screens in both
// modes.
void SetPixel(pc::Video& video, int x, int y, int colour) {
  // Four pixels share a byte, so x / 4 picks the byte within the row. Pixel x = 39 is in byte 9.
  std::uint8_t& byte = video.memory[pc::PixelRowOffset(y) + x / 4];
  // The leftmost pixel sits in the top two bits: x % 4 = 0 gives shift 6, and x = 39 gives shift
  // 0.
  const int shift = 6 - 2 * (x % 4);
  // Clears the pixel's two bits before setting them, so drawing over ink replaces its colour. The
  // colour must be 0 to 3, or it would spill into neighbouring pixels.
  byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | (colour << shift));
}

// Draws `code` of the 8x8 font into the grid cell (row, column from 1), shifted right by `dx`.
void DrawGlyph(pc::Video& video, int row, int column, int code, int colour, int dx = 0) {
  // A glyph is eight bytes, one for each pixel row from the top, so 'A' (65) starts at byte 520.
  const std::uint8_t* glyph = pc::Font8x8() + code * 8;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      // Bit 0x80 is the left edge. Only ink is drawn and gaps keep what was there. Cell (3, 5)
      // starts at x = 32, y = 16; with dx = 1 the glyph's last column would land at x = 40, in the
      // next cell.
      if (glyph[r] & (0x80 >> c)) SetPixel(video, (column - 1) * 8 + c + dx, (row - 1) * 8 + r, colour);
    }
  }
}

pc::Video GraphicsScreen() {
  pc::Video video;
  video.mode = pc::VideoMode::Graphics320;
  return video;
}

// One drawing and the text expected for cell (3, 5). The draw function may also put ink outside
// that cell.
struct CellCase {
  const char* what;
  void (*draw)(pc::Video&);
  const char* text;
};

class GraphicsCellTest : public testing::TestWithParam<CellCase> {};

TEST_P(GraphicsCellTest, ReadsTheCell) {
  pc::Video video = GraphicsScreen();
  GetParam().draw(video);
  EXPECT_EQ(hosts::script::GraphicsCellText(video, 3, 5, pc::Font8x8()), GetParam().text)
      << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, GraphicsCellTest,
    testing::Values(
        CellCase{"blank", [](pc::Video&) {}, " "},
        CellCase{"A in white", [](pc::Video& v) { DrawGlyph(v, 3, 5, 'A', 3); }, "A"},
        CellCase{"A in cyan", [](pc::Video& v) { DrawGlyph(v, 3, 5, 'A', 1); }, "A"},
        CellCase{"heart", [](pc::Video& v) { DrawGlyph(v, 3, 5, 3, 2); }, "\u2665"},
        CellCase{"A with a magenta dot",
                 [](pc::Video& v) {
                   DrawGlyph(v, 3, 5, 'A', 3);
                   // This is pixel (39, 23), the bottom right corner of the cell, so a second
                   // colour in a single pixel is enough to give the mixed-cell mark.
                   SetPixel(v, 4 * 8 + 7, 2 * 8 + 7, 2);
                 },
                 "\u2592"},
        CellCase{"A one pixel off its cell's grid",
                 [](pc::Video& v) {
                   // Only the part inside the cell counts; it is no glyph.
                   DrawGlyph(v, 3, 5, 'A', 3, 1);
                 },
                 "\u2592"},
        CellCase{"solid white",
                 [](pc::Video& v) {
                   // Fills all 64 pixels of the cell, x 32 to 39 and y 16 to 23. One colour alone
                   // is not enough: the ink must also have a glyph's shape.
                   for (int y = 16; y < 24; ++y)
                     for (int x = 32; x < 40; ++x) SetPixel(v, x, y, 3);
                 },
                 "\u2592"},
        CellCase{"ink in the next cell only", [](pc::Video& v) { DrawGlyph(v, 3, 6, 'B', 3); }, " "}));

TEST(ScreenTextTest, GraphicsRowsAreFortyCellsWide) {
  pc::Video video = GraphicsScreen();
  DrawGlyph(video, 1, 1, 'O', 3);
  DrawGlyph(video, 1, 2, 'K', 3);
  // The last cell of the 320 by 200 screen, pixels 312 to 319 across and 192 to 199 down, checks
  // the far edge of the grid.
  DrawGlyph(video, 25, 40, '!', 1);
  const auto rows = hosts::script::ScreenTextRows(video);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "OK" + std::string(38, ' '));
  EXPECT_EQ(rows[12], std::string(40, ' '));
  EXPECT_EQ(rows[24], std::string(39, ' ') + "!");
}

TEST(ScreenTextTest, TextRowsKeepTrailingBlanksAndTurnThePcCharacterSetIntoUtf8) {
  pc::Video video;
  // A text cell takes two bytes with the character first, so only the even offsets are written.
  for (int i = 0; i < pc::kTextColumns * pc::kTextRows; ++i) video.memory[2 * i] = ' ';
  const std::uint8_t row[] = {0xC9, 0xCD, 'H', 'i', 0x00, 0x10, 0xBB};
  // Lands on the second screen row after three blanks: the first character goes to offset 2 * 83 =
  // 166.
  for (std::size_t i = 0; i < sizeof row; ++i) video.memory[2 * (pc::kTextColumns + 3 + i)] = row[i];
  const auto rows = hosts::script::ScreenTextRows(video);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], std::string(80, ' '));
  // The padding counts cells, not bytes: 3 blanks, 7 characters and 70 blanks make 80, although
  // some of the characters take three bytes in UTF-8. The zero byte reads as a blank.
  EXPECT_EQ(rows[1], "   \u2554\u2550Hi \u25BA\u2557" + std::string(80 - 3 - 7, ' '));
  // The snapshot file is the rows, one a line.
  const std::string text = hosts::script::SnapshotText(video);
  EXPECT_EQ(text.substr(0, 81), std::string(80, ' ') + "\n");
  // 25 line ends for 25 rows means that the last row is ended too.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

}  // namespace
