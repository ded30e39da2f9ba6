// BWINDOW on the emulated text screen: frame styles, shadow cells, titles, colours, pages and
// the arguments it writes back.
#include "console/bwindow.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/text_page.h"
#include "tests/support/fake_host.h"

namespace {

using testing_support::AttrAt;
using testing_support::CharAt;
using testing_support::TextAt;

// BWINDOW puts no 'x' on the screen in these tests: frames, shades, blanks and titles all use
// other characters. A written cell therefore differs from the marker by its character even where
// its attribute also comes out as 0x1E, as title colour 14 on background 1 does.
constexpr std::uint8_t kMarker = 'x';
constexpr std::uint8_t kMarkerAttribute = 0x1E;

// The thirteen arguments, as variables the routine can write back into.
struct WindowArgs {
  // These bound the interior, and the frame lies one cell outside. Rows 13 to 24 and columns 17 to
  // 60 give 12 rows of 44 blanks framed on rows 12 and 25, columns 16 and 61.
  std::int16_t top = 13, left = 17, bottom = 24, right = 60;
  std::int16_t style = 2, foreground = 7, background = 0;
  // With grow at 1 the window is drawn once at full size. Shadow -1 asks for the black shadow, and
  // title colour -1 leaves a title in the frame's colour.
  std::int16_t grow = 1, shadow = -1, titleColour = -1;
  std::string title;
  std::int16_t page = 0, fast = 0;

  // Passes the members themselves, so what BWINDOW writes back stays here: a second Draw() on the
  // same object starts from the changed title, shadow and grow.
  void Draw() {
    game::BWINDOW(top, left, bottom, right, style, foreground, background, grow, shadow,
                  titleColour, title, page, fast);
  }
};

class BWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::PowerOn(host);
    testing_support::FillDisplay(kMarker, kMarkerAttribute);
  }

  // Compares both bytes of the cell, so a change of colour alone also counts as a write.
  static bool Untouched(int row, int column, int page = 0) {
    return CharAt(row, column, page) == kMarker && AttrAt(row, column, page) == kMarkerAttribute;
  }

  testing_support::FakeHost host;
};

// Takes the codes as numbers because those above 127 are awkward in a literal, where a hex escape
// would swallow a following letter such as A to F.
std::string Chars(std::initializer_list<int> codes) {
  std::string text;
  for (int code : codes) text += static_cast<char>(code);
  return text;
}

TEST_F(BWindowTest, DoubleFrameWithBlackShadowCoversItsCellsOnly) {
  WindowArgs args;
  args.Draw();

  const std::uint8_t frame = 7;
  // Frame on rows 12 and 25, columns 16 and 61.
  EXPECT_EQ(TextAt(12, 16, 46), Chars({201}) + std::string(44, '\xCD') + Chars({187}));
  EXPECT_EQ(TextAt(25, 16, 46), Chars({200}) + std::string(44, '\xCD') + Chars({188}));
  for (int row = 13; row <= 24; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(CharAt(row, 16), 186);
    EXPECT_EQ(CharAt(row, 61), 186);
    EXPECT_EQ(TextAt(row, 17, 44), std::string(44, ' '));
    // Runs from frame to frame, so the blanks inside must carry the frame's attribute too, not
    // just the edges.
    for (int column = 16; column <= 61; ++column) EXPECT_EQ(AttrAt(row, column), frame);
  }
  for (int column = 16; column <= 61; ++column) {
    EXPECT_EQ(AttrAt(12, column), frame);
    EXPECT_EQ(AttrAt(25, column), frame);
  }

  // Shadow in attribute 0: columns 14 and 15 of rows 13 to 25, columns 14 to 59 of row 26.
  for (int row = 13; row <= 25; ++row) {
    for (int column : {14, 15}) {
      SCOPED_TRACE(testing::Message() << row << "," << column);
      EXPECT_EQ(CharAt(row, column), 176);
      EXPECT_EQ(AttrAt(row, column), 0);
    }
  }
  // The shadow is the frame moved one row down and two columns left: columns 16 to 61 become 14 to
  // 59, and row 25 becomes 26.
  for (int column = 14; column <= 59; ++column) {
    EXPECT_EQ(CharAt(26, column), 176) << column;
    EXPECT_EQ(AttrAt(26, column), 0) << column;
  }

  // Nothing around it was written.
  for (int row = 11; row <= 27; ++row) {
    for (int column = 10; column <= 70; ++column) {
      // The scanned area leaves a margin around the window, so it also covers the corners the
      // shadow must leave alone: row 12 at columns 14 and 15, and row 26 at columns 60 and 61.
      const bool inFrame = row >= 12 && row <= 25 && column >= 16 && column <= 61;
      const bool inShadow = (row >= 13 && row <= 25 && (column == 14 || column == 15)) ||
                            (row == 26 && column >= 14 && column <= 59);
      if (!inFrame && !inShadow) {
        EXPECT_TRUE(Untouched(row, column)) << row << "," << column;
      }
    }
  }
}

TEST_F(BWindowTest, WritesBackTitleShadowAndGrowAndHidesTheCursor) {
  WindowArgs args;
  args.title = "Hi";
  args.grow = -1;
  args.shadow = 0x4F;
  args.titleColour = 14;
  // The cursor is switched on first, so that finding it hidden at the end is the work of Draw().
  pc::ShowTextCursor();
  args.Draw();

  EXPECT_EQ(args.title, "");
  EXPECT_EQ(args.shadow, 0);
  EXPECT_EQ(args.grow, 0);
  EXPECT_EQ(args.style, 2);
  EXPECT_EQ(args.top, 13);
  EXPECT_EQ(args.left, 17);
  EXPECT_EQ(args.bottom, 24);
  EXPECT_EQ(args.right, 60);
  EXPECT_EQ(args.foreground, 7);
  EXPECT_EQ(args.background, 0);
  EXPECT_EQ(args.titleColour, 14);
  EXPECT_EQ(args.page, 0);
  EXPECT_EQ(args.fast, 0);
  EXPECT_FALSE(pc::M().video.cursorVisible);
}

struct StyleCase {
  std::int16_t style;
  int topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
  // The style is an argument that may be written back: 1 to 5 return unchanged, while 0 draws a
  // blank frame and returns as 5.
  std::int16_t styleAfter;
};

// Uses WithParamInterface because BWindowTest already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class BWindowStyleTest : public BWindowTest, public testing::WithParamInterface<StyleCase> {};

TEST_P(BWindowStyleTest, FrameCharacters) {
  const StyleCase& c = GetParam();
  WindowArgs args;
  args.top = 5, args.left = 10, args.bottom = 6, args.right = 12;
  args.style = c.style;
  args.shadow = 0;
  args.Draw();

  EXPECT_EQ(TextAt(4, 9, 5), Chars({c.topLeft, c.horizontal, c.horizontal, c.horizontal,
                                    c.topRight}));
  for (int row : {5, 6}) {
    EXPECT_EQ(TextAt(row, 9, 5), Chars({c.vertical, ' ', ' ', ' ', c.vertical}));
  }
  EXPECT_EQ(TextAt(7, 9, 5), Chars({c.bottomLeft, c.horizontal, c.horizontal, c.horizontal,
                                    c.bottomRight}));
  EXPECT_EQ(args.style, c.styleAfter);
  // With the frame on rows 4 to 7 and columns 9 to 13, a shadow would cover column 7 on row 6 and
  // column 9 on row 8.
  EXPECT_TRUE(Untouched(6, 7));  // no shadow
  EXPECT_TRUE(Untouched(8, 9));
}

INSTANTIATE_TEST_SUITE_P(
    AllStyles, BWindowStyleTest,
    testing::Values(StyleCase{1, 218, 191, 192, 217, 196, 179, 1},
                    StyleCase{2, 201, 187, 200, 188, 205, 186, 2},
                    StyleCase{3, 214, 183, 211, 189, 196, 186, 3},
                    StyleCase{4, 213, 184, 212, 190, 205, 179, 4},
                    StyleCase{5, 32, 32, 32, 32, 32, 32, 5},
                    StyleCase{0, 32, 32, 32, 32, 32, 32, 5}));

struct TitleCase {
  std::string title;
  std::int16_t titleColour;
  std::string topLine;        // from column left - 1, with 'H' for a horizontal and '<', '>'
                              // for the corners
  std::string titleColoured;  // 'T' where the title colour shows, 'F' for the frame colour
};

class BWindowTitleTest : public BWindowTest, public testing::WithParamInterface<TitleCase> {};

// Interior width 10: a title shows only when it is at most 7 characters long.
TEST_P(BWindowTitleTest, TitleInTheTopEdge) {
  const TitleCase& c = GetParam();
  WindowArgs args;
  // The frame's top edge is row 2, columns 10 to 21. Seven letters and two brackets leave one
  // horizontal of the ten; eight letters would leave none, and that title is not drawn.
  args.top = 3, args.left = 11, args.bottom = 4, args.right = 20;
  args.style = 1;
  args.foreground = 15, args.background = 1;
  args.shadow = 0;
  args.title = c.title;
  args.titleColour = c.titleColour;
  args.Draw();

  std::string expected = c.topLine;
  for (char& ch : expected) {
    if (ch == 'H') ch = static_cast<char>(196);
    if (ch == '<') ch = static_cast<char>(218);
    if (ch == '>') ch = static_cast<char>(191);
  }
  EXPECT_EQ(TextAt(2, 10, 12), expected);
  for (int i = 0; i < 12; ++i) {
    // Background 1 fills the high four bits: title colour 14 gives 0x1E and 4 gives 0x14, against
    // 0x1F for the frame. The brackets keep the frame's colour.
    const std::uint8_t want = c.titleColoured[i] == 'T' ? 0x10 | (c.titleColour & 15) : 0x1F;
    EXPECT_EQ(AttrAt(2, 10 + i), want) << "column " << 10 + i;
  }
  // Holds for the titles that did not fit as well: they are emptied without having been shown.
  EXPECT_EQ(args.title, "");
}

INSTANTIATE_TEST_SUITE_P(
    Width10, BWindowTitleTest,
    testing::Values(
        TitleCase{"ABCDEFG", -1, "<[ABCDEFG]H>", "FFFFFFFFFFFF"},
        TitleCase{"ABCDEFG", 14, "<[ABCDEFG]H>", "FFTTTTTTTFFF"},
        TitleCase{"AB", 4, "<[AB]HHHHHH>", "FFTTFFFFFFFF"},
        TitleCase{"ABCDEFGH", -1, "<HHHHHHHHHH>", "FFFFFFFFFFFF"},
        TitleCase{"ABCDEFGH", 14, "<HHHHHHHHHH>", "FFFFFFFFFFFF"}));

TEST_F(BWindowTest, ColoursGoThroughTheAttributeRules) {
  // Foreground 23 blinks (bit 7), background 9 keeps only its low four bits.
  WindowArgs args;
  args.top = 5, args.left = 10, args.bottom = 5, args.right = 20;
  args.foreground = 23, args.background = 9;
  args.shadow = 0x70;
  args.Draw();

  // Background 9 gives 0x90 and foreground 23 gives 0x80 for the blink plus 7; together they make
  // 0x97.
  EXPECT_EQ(AttrAt(4, 9), 0x97);
  EXPECT_EQ(AttrAt(5, 15), 0x97);
  EXPECT_EQ(CharAt(5, 7), 176);
  EXPECT_EQ(AttrAt(5, 7), 0x70);
  // The last cell of the bottom shadow: the frame ends at column 21, and the shadow two columns
  // before it.
  EXPECT_EQ(AttrAt(7, 19), 0x70);
}

TEST_F(BWindowTest, SecondCallWithTheSameVariablesDrawsNoTitleShadowOrGrowing) {
  WindowArgs args;
  args.top = 5, args.left = 10, args.bottom = 6, args.right = 30;
  args.title = "TITLE";
  args.titleColour = 4;
  args.grow = -1;
  args.Draw();
  EXPECT_EQ(CharAt(4, 10), '[');
  EXPECT_EQ(CharAt(5, 7), 176);

  // Wipes the first window, so the checks below see only what the second call draws with its
  // emptied title and zeroed shadow.
  testing_support::FillDisplay(kMarker, kMarkerAttribute);
  args.Draw();
  EXPECT_EQ(TextAt(4, 9, 23), Chars({201}) + std::string(21, '\xCD') + Chars({187}));
  EXPECT_TRUE(Untouched(5, 7));
  EXPECT_TRUE(Untouched(8, 7));
}

TEST_F(BWindowTest, DrawsOnTheGivenPage) {
  WindowArgs args;
  args.top = 2, args.left = 5, args.bottom = 2, args.right = 6;
  args.page = 1;
  args.fast = 1;
  args.Draw();

  EXPECT_EQ(CharAt(1, 4, 1), 201);
  EXPECT_EQ(CharAt(3, 7, 1), 188);
  EXPECT_EQ(CharAt(2, 2, 1), 176);
  // Rows 1 to 4 and columns 1 to 10 contain the whole window with its shadow, so a write to page 0
  // in place of page 1 would show here.
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 10; ++column) EXPECT_TRUE(Untouched(row, column, 0));
  }
}

}  // namespace
