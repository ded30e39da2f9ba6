// Viewports, points, lines and boxes with clipping, turtle strings, and block images.
#include <optional>

#include "video_fixture.h"

namespace {

using videotest::CountPixels;
using videotest::GraphicsScreen;
using videotest::PaintRows;
using videotest::ScreenRows;

// ---- Viewports -----------------------------------------------------------------------------

struct ViewportCase {
  // With this set, 0,0 is the viewport's top left corner, so 50,30 lands on screen 150,80. Without
  // it the coordinates are screen positions and the viewport does nothing but clip.
  bool relative;
  int x, y;                     // the point drawn, in drawing coordinates
  std::optional<int> screenX;   // where it lands, or nothing when clipped
  // Read only when screenX holds a value; the clipped cases carry 0 here as filler.
  int screenY;
};

// GoogleTest finds this overload through the type's own namespace, so it must stay beside
// ViewportCase. Without it a failing case would be reported as raw bytes.
void PrintTo(const ViewportCase& c, std::ostream* os) {
  *os << (c.relative ? "relative " : "absolute ") << c.x << "," << c.y;
}

// GraphicsScreen already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second test base.
class Viewports : public GraphicsScreen, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(Viewports, PointLandsOrIsClipped) {
  const ViewportCase c = GetParam();
  // Both corners belong to the viewport: columns 100 to 150 and rows 50 to 80. Relative 50,30 is
  // therefore the last point inside, and 51,0 is the first one clipped on the right.
  pc::SetViewport(100, 50, 150, 80, c.relative);
  pc::PlotPoint(c.x, c.y, 1);
  if (c.screenX) {
    EXPECT_EQ(pc::ReadPixel(pc::M().video, *c.screenX, c.screenY), 1);
    // Counting over the whole screen also catches a pixel that was drawn in a second place.
    EXPECT_EQ(CountPixels(1), 1);
    // PointColour takes the same drawing coordinates as PlotPoint, while ReadPixel above takes
    // screen coordinates. The two checks together tie the mapping down from both sides.
    EXPECT_EQ(pc::PointColour(c.x, c.y), 1);
  } else {
    EXPECT_EQ(CountPixels(1), 0);
    // A clipped point reads as -1, which keeps it apart from a visible point of colour 0.
    EXPECT_EQ(pc::PointColour(c.x, c.y), -1);
  }
  EXPECT_EQ(pc::M().video.penX, c.x);  // the pen moves even to a clipped point
  EXPECT_EQ(pc::M().video.penY, c.y);
}

// The points sit on the corners and one step beyond them. Relative 100,50 would be screen 200,100,
// so it is clipped although the same numbers taken as screen coordinates would be inside.
INSTANTIATE_TEST_SUITE_P(
    Points, Viewports,
    ::testing::Values(ViewportCase{true, 0, 0, 100, 50}, ViewportCase{true, 50, 30, 150, 80},
                      ViewportCase{true, 51, 0, std::nullopt, 0}, ViewportCase{true, -1, 0, std::nullopt, 0},
                      ViewportCase{true, 100, 50, std::nullopt, 0},
                      ViewportCase{false, 100, 50, 100, 50}, ViewportCase{false, 150, 80, 150, 80},
                      ViewportCase{false, 99, 50, std::nullopt, 0},
                      ViewportCase{false, 0, 0, std::nullopt, 0}));

TEST_F(GraphicsScreen, ResetViewportRestoresTheWholeScreen) {
  pc::SetViewport(100, 50, 150, 80, true);
  pc::ResetViewport();
  // The reset has to drop the relative origin as well as the clipping: with 100,50 still added,
  // this point would land on screen 100,50 and the read of 0,0 below would fail.
  pc::PlotPoint(0, 0, 2);
  pc::PlotPoint(319, 199, 2);
  EXPECT_EQ(CountPixels(2), 2);
  EXPECT_EQ(pc::ReadPixel(pc::M().video, 0, 0), 2);
}

TEST_F(GraphicsScreen, ViewportOffTheScreenIsARunTimeError) {
  // Corners are inclusive and the last column is 319, so 320 is one too far to the right, as -1 is
  // one too far to the left.
  EXPECT_THROW(pc::SetViewport(0, 0, 320, 10, false), pc::RunTimeError);
  EXPECT_THROW(pc::SetViewport(-1, 0, 10, 10, false), pc::RunTimeError);
}

// ---- Lines and boxes -----------------------------------------------------------------------

TEST_F(GraphicsScreen, LinesIncludeBothEndsInTheForegroundByDefault) {
  // No colour is passed, and the picture expects colour 3. Columns 2 to 7 make six pixels, both
  // ends counted.
  pc::DrawLine(2, 1, 7, 1);
  pc::DrawLine(0, 3, 3, 6, 1);
  // Drawn from the bottom up, so the pen check at the end tells the second end point, 7,3, from
  // the lower or larger one.
  pc::DrawLine(7, 6, 7, 3, 2);
  EXPECT_EQ(ScreenRows(0, 0, 9, 8), (std::vector<std::string>{
                                        "000000000",
                                        "003333330",
                                        "000000000",
                                        "100000020",
                                        "010000020",
                                        "001000020",
                                        "000100020",
                                        "000000000",
                                    }));
  EXPECT_EQ(pc::M().video.penX, 7);
  EXPECT_EQ(pc::M().video.penY, 3);
}

TEST_F(GraphicsScreen, BoxIsTheOutlineAndThePenEndsAtTheSecondCorner) {
  // The corners are given lower right first. The outline must not depend on their order, but the
  // pen does: it stops at 1,1, the corner named second.
  pc::DrawLine(5, 4, 1, 1, 2, true);
  EXPECT_EQ(ScreenRows(0, 0, 7, 6), (std::vector<std::string>{
                                        "0000000",
                                        "0222220",
                                        "0200020",
                                        "0200020",
                                        "0222220",
                                        "0000000",
                                    }));
  EXPECT_EQ(pc::M().video.penX, 1);
  EXPECT_EQ(pc::M().video.penY, 1);
}

TEST_F(GraphicsScreen, LinesAndBoxesAreClippedToTheViewport) {
  pc::SetViewport(10, 10, 20, 20, false);
  // The order of these calls decides the counts below, because a later line overwrites an earlier
  // one where they cross. Each of the three lines covers 11 pixels of the viewport before such
  // losses.
  pc::DrawLine(0, 15, 300, 15, 1);           // horizontal through the viewport
  pc::DrawLine(12, -500, 12, 500, 2);        // vertical, far beyond the screen
  pc::DrawLine(0, 0, 30, 30, 3);             // diagonal
  pc::DrawLine(5, 5, 25, 25, 1, true);       // box round the viewport: nothing of it shows
  EXPECT_EQ(CountPixels(1), 9);              // 10..20 at y 15, less the crossings at 12 and 15
  EXPECT_EQ(CountPixels(2), 10);             // 10..20 at x 12, less the diagonal's pixel at 12,12
  EXPECT_EQ(CountPixels(3), 11);             // 10,10 .. 20,20
  // Columns 9 and 21 are the direct neighbours of the viewport on the horizontal line's row, where
  // a clip that is off by one would show.
  EXPECT_EQ(pc::ReadPixel(pc::M().video, 9, 15), 0);
  EXPECT_EQ(pc::ReadPixel(pc::M().video, 21, 15), 0);
}

TEST_F(GraphicsScreen, RelativeViewportMovesLines) {
  pc::SetViewport(100, 100, 119, 119, true);
  pc::DrawLine(0, 0, 3, 0, 1);
  // The window starts one column left of the viewport, at screen 99. Its four 1s are screen
  // columns 100 to 103, the line's 0 to 3 moved by the viewport's corner.
  EXPECT_EQ(ScreenRows(99, 100, 6, 1), (std::vector<std::string>{"011110"}));
}

// ---- Turtle strings -------------------------------------------------------------------------

struct TurtleCase {
  const char* commands;
  int penX, penY;  // after the string, from 100,100
  // The starting pixel counts too: U27 from row 100 ends at row 73 and lights 28 pixels, not 27.
  int lit;         // pixels lit in colour 3
};

void PrintTo(const TurtleCase& c, std::ostream* os) { *os << '"' << c.commands << '"'; }

class TurtleMoves : public GraphicsScreen, public ::testing::WithParamInterface<TurtleCase> {};

TEST_P(TurtleMoves, PenAndStrokes) {
  const TurtleCase c = GetParam();
  // Puts the pen at 100,100. Colour 0 is used so that this pixel does not enter the count of
  // colour 3.
  pc::PlotPoint(100, 100, 0);
  pc::DrawTurtle(c.commands);
  EXPECT_EQ(pc::M().video.penX, c.penX) << c.commands;
  EXPECT_EQ(pc::M().video.penY, c.penY) << c.commands;
  EXPECT_EQ(CountPixels(3), c.lit) << c.commands;
}

// A B prefix moves without drawing, and an N prefix draws and returns, so NR5 lights six pixels
// with the pen back at 100,100. A sign after M makes the move relative. A slanted move lights one
// pixel per step of its longer axis: M110,105 goes 10 across and 5 down, giving 11. In "r2; u2"
// the shared corner counts once, 3 + 2 = 5.
INSTANTIATE_TEST_SUITE_P(
    Commands, TurtleMoves,
    ::testing::Values(TurtleCase{"U27 ", 100, 73, 28}, TurtleCase{"L10 ", 90, 100, 11},
                      TurtleCase{"D3", 100, 103, 4}, TurtleCase{"R", 101, 100, 2},
                      TurtleCase{"E2", 102, 98, 3}, TurtleCase{"F2", 102, 102, 3},
                      TurtleCase{"G2", 98, 102, 3}, TurtleCase{"H2", 98, 98, 3},
                      TurtleCase{"M110,105", 110, 105, 11}, TurtleCase{"M+5,-3", 105, 97, 6},
                      TurtleCase{"BR5", 105, 100, 0}, TurtleCase{"NR5", 100, 100, 6},
                      TurtleCase{"r2; u2", 102, 98, 5}, TurtleCase{"BM10,10 R2", 12, 10, 3},
                      TurtleCase{"", 100, 100, 0}));

TEST_F(GraphicsScreen, TurtleColourHoldsIntoTheNextString) {
  // A ground of colour 1 over columns 90 to 100 and rows 70 to 100; strokes in colour 0 could not
  // be seen on a blank screen.
  PaintRows(90, 70, std::vector<std::string>(31, std::string(11, '1')));
  pc::PlotPoint(100, 100, 1);
  pc::DrawTurtle("C0");
  pc::DrawTurtle("U27 ");
  // Starts where the string before left the pen, at 100,73, so the stroke runs along row 73 to
  // column 90.
  pc::DrawTurtle("L10 ");
  EXPECT_EQ(pc::M().video.turtleColour, 0);
  for (int y = 73; y <= 100; ++y) EXPECT_EQ(pc::ReadPixel(pc::M().video, 100, y), 0) << y;
  for (int x = 90; x <= 100; ++x) EXPECT_EQ(pc::ReadPixel(pc::M().video, x, 73), 0) << x;
  // The pixel diagonally inside the corner of the two strokes keeps the ground colour, so the
  // strokes are one pixel wide.
  EXPECT_EQ(pc::ReadPixel(pc::M().video, 99, 74), 1);
}

TEST_F(GraphicsScreen, TurtlePaintFillsAtThePen) {
  pc::DrawLine(10, 10, 20, 20, 3, true);
  pc::PlotPoint(15, 15, 0);
  pc::DrawTurtle("P3,3");
  // The box covers 11 by 11 pixels: 40 of outline and 81 inside, which the fill adds in the same
  // colour.
  EXPECT_EQ(CountPixels(3), 121);
  EXPECT_EQ(pc::M().video.penX, 15);
}

TEST_F(GraphicsScreen, UnreadableTurtleStringsAreRunTimeErrors) {
  // The list mixes a letter that is no command, a move without its second number, a paint without
  // its border, a colour without its number and a distance that is too large. Each string runs by
  // itself, so one that is accepted shows up under its own text.
  for (const char* bad : {"X5", "M5", "M5,", "P3", "C", "U99999"})
    EXPECT_THROW(pc::DrawTurtle(bad), pc::RunTimeError) << bad;
}

// ---- Block images ---------------------------------------------------------------------------

TEST_F(GraphicsScreen, GrabGivesWidthInBitsHeightAndPackedRows) {
  const pc::BlockImage glyph = pc::GrabImage(0, 0, 28, 50);
  // Both corners are included, so the block is 29 wide and 51 high. At 2 bits a pixel a row has 58
  // bits, rounded up to 8 bytes; 51 rows make 408 bytes, and the 4 header bytes bring it to 412.
  EXPECT_EQ(glyph.size(), 412u);
  // The header holds two 16-bit numbers, low byte first: the width in bits, 58, and then the
  // height in rows, 51.
  EXPECT_EQ(glyph[0], 58);
  EXPECT_EQ(glyph[1], 0);
  EXPECT_EQ(glyph[2], 51);
  EXPECT_EQ(glyph[3], 0);

  PaintRows(10, 10, {"12301", "32100"});
  const pc::BlockImage small = pc::GrabImage(10, 10, 14, 11);
  // Five pixels are 10 bits, so each row takes two bytes with the leftmost pixel in the top bits.
  // Row "12301" is 01 10 11 00, which is 0x6C, then 01 padded with zeros, which is 0x40.
  EXPECT_EQ(small, (pc::BlockImage{10, 0, 2, 0, 0x6C, 0x40, 0xE4, 0x00}));
}

TEST_F(GraphicsScreen, PsetDrawReproducesTheGrabColourZeroIncluded) {
  const std::vector<std::string> picture = {"0123", "1230", "2301", "3012", "0000"};
  PaintRows(40, 30, picture);
  const pc::BlockImage image = pc::GrabImage(40, 30, 43, 34);
  // The target is filled with colour 3 first, so a draw that skipped colour 0 would leave 3s
  // showing in the picture.
  PaintRows(200, 100, std::vector<std::string>(5, "3333"));
  pc::DrawImage(200, 100, image, pc::Combine::Pset);
  EXPECT_EQ(ScreenRows(200, 100, 4, 5), picture);
  EXPECT_EQ(ScreenRows(199, 100, 1, 1)[0], "0");
}

TEST_F(GraphicsScreen, DrawCombinesWithTheScreen) {
  // Row d of the screen holds colour d; the image has colours 0-3 in every row.
  const std::vector<std::string> image = {"0123", "0123", "0123", "0123"};
  PaintRows(0, 0, image);
  const pc::BlockImage block = pc::GrabImage(0, 0, 3, 3);
  // Each function gives the expected colour for one source and one screen pixel. Preset inverts
  // both bits, so source 1 becomes 2; Xor of source 1 with screen 3 gives 2. The lambdas capture
  // nothing, which is what lets them convert to plain function pointers.
  const struct {
    pc::Combine combine;
    int (*result)(int source, int screen);
  } cases[] = {
      {pc::Combine::Pset, [](int s, int) { return s; }},
      {pc::Combine::Preset, [](int s, int) { return 3 - s; }},
      {pc::Combine::And, [](int s, int d) { return s & d; }},
      {pc::Combine::Or, [](int s, int d) { return s | d; }},
      {pc::Combine::Xor, [](int s, int d) { return s ^ d; }},
  };
  for (const auto& c : cases) {
    // The draw below changes these pixels, so the ground is painted again before the next
    // combination.
    PaintRows(100, 100, {"0000", "1111", "2222", "3333"});
    pc::DrawImage(100, 100, block, c.combine);
    for (int d = 0; d < 4; ++d)
      for (int s = 0; s < 4; ++s)
        EXPECT_EQ(pc::ReadPixel(pc::M().video, 100 + s, 100 + d), c.result(s, d))
            << "combine " << int(c.combine) << " source " << s << " screen " << d;
  }
}

TEST_F(GraphicsScreen, DrawIsClippedToTheViewport) {
  PaintRows(0, 0, std::vector<std::string>(4, "3333"));
  const pc::BlockImage block = pc::GrabImage(0, 0, 3, 3);
  pc::SetViewport(50, 50, 51, 51, false);
  // The block spans 49 to 52 both ways and the viewport 50 to 51, so the middle 2 by 2 pixels
  // remain. They appear at columns and rows 2 and 3 of a window that starts at 48.
  pc::DrawImage(49, 49, block);
  EXPECT_EQ(ScreenRows(48, 48, 6, 6), (std::vector<std::string>{"000000", "000000", "003300",
                                                               "003300", "000000", "000000"}));
}

TEST_F(GraphicsScreen, DrawOfATruncatedImageIsARunTimeError) {
  pc::BlockImage image = pc::GrabImage(0, 0, 7, 7);
  // An 8 by 8 image needs 4 header bytes and 16 bytes of rows. Dropping the last leaves 19, one
  // short of what the header promises.
  image.pop_back();
  EXPECT_THROW(pc::DrawImage(0, 0, image), pc::RunTimeError);
  // Two bytes hold a width but no height, so even the header is incomplete.
  EXPECT_THROW(pc::DrawImage(0, 0, pc::BlockImage{1, 0}), pc::RunTimeError);
}

}  // namespace
