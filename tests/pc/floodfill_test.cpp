// Flood fill: the scanline fill on its own over small pictures, and through the graphics
// screen with its viewport.
#include "pc/floodfill.h"

#include "video_fixture.h"

namespace {

using Picture = std::vector<std::string>;

// A picture of colour digits as the fill's pixel grid.
struct DigitGrid {
  // Indexed as rows[y][x]. The strings must be equally long, since the test takes the width from
  // the first one.
  Picture rows;
  // Static with a void pointer, so it can be passed as a plain function in PixelAccess; the grid
  // pointer given there comes back as the first argument. There is no range check, so the fill
  // must stay within its bounds.
  static int Read(void* grid, int x, int y) { return static_cast<DigitGrid*>(grid)->rows[y][x] - '0'; }
  // The run includes x2, so a single pixel arrives as x1 equal to x2.
  static void PaintRun(void* grid, int x1, int x2, int y, int colour) {
    for (int x = x1; x <= x2; ++x) static_cast<DigitGrid*>(grid)->rows[y][x] = char('0' + colour);
  }
};

struct FillCase {
  // Becomes part of the test's name through the lambda at the end of the instantiation, so it must
  // be unique and made of characters GoogleTest accepts in a name.
  const char* name;
  Picture before;
  int x, y, paint, border;
  Picture after;
  // Pixels filled, not pixels changed: in the case with some pixels already of the paint colour
  // the result is 10, although just 8 of them change.
  long painted;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class ScanlineFillCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(ScanlineFillCases, FillsTheReachableArea) {
  const FillCase& c = GetParam();
  // The grid works on a copy, as the fill writes into it and the parameter must stay as it was.
  DigitGrid grid{c.before};
  // The bounds are inclusive, hence the -1. The picture needs at least one row.
  const pc::FillBounds bounds{0, 0, int(c.before[0].size()) - 1, int(c.before.size()) - 1};
  const long painted = pc::ScanlineFill(c.x, c.y, c.paint, c.border, bounds,
                                        pc::PixelAccess{&grid, DigitGrid::Read, DigitGrid::PaintRun});
  EXPECT_EQ(grid.rows, c.after);
  EXPECT_EQ(painted, c.painted);
}

// Filling spreads through sides and not corners: in the diagonal case the 3s touch only at
// corners, yet the fill stays at 3 + 2 + 1 = 6 pixels. Where paint equals border, freshly painted
// pixels look like border, and the whole area must still be reached. The winding corridor makes
// the fill go back both left and right of its start to collect 21 pixels.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ScanlineFillCases,
    ::testing::Values(
        FillCase{"InsideABox",
                 {"000000", "033330", "030030", "030030", "033330", "000000"}, 2, 2, 1, 3,
                 {"000000", "033330", "031130", "031130", "033330", "000000"}, 4},
        FillCase{"StartOnTheBorderDoesNothing",
                 {"000", "030", "000"}, 1, 1, 2, 3, {"000", "030", "000"}, 0},
        FillCase{"DiagonalGapDoesNotLeak",
                 {"00030", "00300", "03000", "30000"}, 0, 0, 2, 3,
                 {"22230", "22300", "23000", "30000"}, 6},
        FillCase{"PaintEqualToBorder",
                 {"33333", "30003", "30003", "33333"}, 2, 1, 3, 3,
                 {"33333", "33333", "33333", "33333"}, 6},
        FillCase{"PaintZeroBoundedByZero",
                 {"00000", "01210", "02120", "00000"}, 1, 1, 0, 0,
                 {"00000", "00000", "00000", "00000"}, 6},
        FillCase{"PixelsAlreadyOfThePaintColourArePassedThrough",
                 {"3333333", "3001003", "3001003", "3333333"}, 1, 1, 1, 3,
                 {"3333333", "3111113", "3111113", "3333333"}, 10},
        FillCase{"WindingCorridorIsFollowed",
                 {"0333333", "0300003", "0303303", "0300303", "0333303", "0000003"}, 2, 1, 2, 3,
                 {"2333333", "2322223", "2323323", "2322323", "2333323", "2222223"}, 21},
        FillCase{"OpenAreaToTheEdges",
                 {"000", "000"}, 2, 1, 1, 3, {"111", "111"}, 6}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(ScanlineFill, StaysInsideItsBoundsAndIgnoresAStartOutside) {
  DigitGrid grid{{"00000", "00000", "00000"}};
  const pc::PixelAccess access{&grid, DigitGrid::Read, DigitGrid::PaintRun};
  // No pixel of the border colour 3 exists here, so nothing but the bounds can stop the fill:
  // columns 1 to 3 by rows 0 to 1 are 6 pixels.
  EXPECT_EQ(pc::ScanlineFill(2, 1, 1, 3, pc::FillBounds{1, 0, 3, 1}, access), 6);
  EXPECT_EQ(grid.rows, (Picture{"01110", "01110", "00000"}));
  // Column 0 and row 2 both lie outside the bounds, so the fill returns 0 and leaves the grid
  // alone.
  EXPECT_EQ(pc::ScanlineFill(0, 2, 2, 3, pc::FillBounds{1, 0, 3, 1}, access), 0);
  EXPECT_EQ(grid.rows, (Picture{"01110", "01110", "00000"}));
}

using videotest::CountPixels;
using videotest::GraphicsScreen;
using videotest::ScreenRows;

TEST_F(GraphicsScreen, FillOfAnEmptyScreenPaintsEveryPixel) {
  // No border colour is on the screen, so the fill runs to the edges: 320 by 200 is 64000 pixels.
  pc::FloodFill(160, 100, 2, 3);
  EXPECT_EQ(CountPixels(2), 64000);
  pc::FloodFill(0, 0, 1, 1);  // paint equal to border, over the whole screen
  EXPECT_EQ(CountPixels(1), 64000);
}

TEST_F(GraphicsScreen, FillStaysInsideTheViewport) {
  // The box is much larger than the viewport set next, so a fill that ignored the viewport would
  // spread out to this outline.
  pc::DrawLine(0, 0, 100, 100, 3, true);
  pc::SetViewport(20, 20, 39, 29, true);
  pc::FloodFill(0, 0, 1, 3);  // the viewport's corner, screen 20,20
  EXPECT_EQ(CountPixels(1), 20 * 10);
  // ReadPixel counts in screen coordinates even under a relative viewport; 19 and 40 are the
  // columns just outside it.
  EXPECT_EQ(pc::ReadPixel(pc::M().video, 19, 20), 0);
  EXPECT_EQ(pc::ReadPixel(pc::M().video, 40, 20), 0);
  pc::FloodFill(-1, 0, 2, 3);  // a start outside the viewport paints nothing
  EXPECT_EQ(CountPixels(2), 0);
}

TEST_F(GraphicsScreen, FillOfTheGameCellsKeepsTheOutline) {
  // Two neighbouring cells outlined in colour 0 on a white screen: a fill of one leaves the other.
  pc::FloodFill(0, 0, 3, 1);
  // The two outlines share column 50, so a single line of colour 0 separates the cells.
  pc::DrawLine(10, 10, 50, 30, 0, true);
  pc::DrawLine(50, 10, 90, 30, 0, true);
  pc::FloodFill(30, 20, 2, 0);
  // The inside of the left cell is columns 11 to 49 and rows 11 to 29.
  EXPECT_EQ(CountPixels(2), 39 * 19);
  EXPECT_EQ(pc::ReadPixel(pc::M().video, 70, 20), 3);
  // Columns 49, 50 and 51 are the last filled pixel, the shared wall and the first pixel of the
  // untouched neighbour.
  EXPECT_EQ(ScreenRows(49, 20, 3, 1)[0], "203");
}

}  // namespace
