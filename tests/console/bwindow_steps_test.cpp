// BWINDOW's writes one by one: this test program gives BWINDOW its own WriteScreenText and
// MakeTextAttribute that record every call, so the growing animation can be followed step by
// step and every write can be checked for its page and fast arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/bwindow.h"
#include "console/console.h"

namespace {

struct Write {
  std::string text;
  int row, column, attribute, page, fast;
};

std::vector<Write> writes;

}  // namespace

void game::MakeTextAttribute(const std::int16_t& foreground, const std::int16_t& background,
                             std::int16_t& attribute) {
  attribute = static_cast<std::int16_t>(((background & 15) << 4) | ((foreground & 16) ? 128 : 0) |
                                        (foreground & 15));
}

void game::WriteScreenText(const std::string& text, const std::int16_t& row,
                           const std::int16_t& column, const std::int16_t& attribute,
                           const std::int16_t& page, const std::int16_t& fast) {
  writes.push_back({text, row, column, attribute, page, fast});
}

namespace {

struct Rect {
  int top, left, bottom, right;
  bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "rows " << r.top << "-" << r.bottom << " columns " << r.left << "-" << r.right;
}

struct Window {
  Rect interior;
  bool titleShown = false;
  int shadowWrites = 0;
  int writeCount = 0;
};

constexpr char kTopLeft = static_cast<char>(201);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kShade = static_cast<char>(176);

// Cuts the recorded writes of a double-frame window into the windows drawn, one per top edge.
std::vector<Window> WindowsDrawn() {
  std::vector<Window> windows;
  for (const Write& w : writes) {
    if (w.text[0] == kTopLeft) {
      Window window;
      window.interior.top = w.row + 1;
      window.interior.left = w.column + 1;
      window.interior.right = w.column + static_cast<int>(w.text.size()) - 2;
      window.titleShown = w.text[1] == '[';
      windows.push_back(window);
    }
    if (windows.empty()) continue;
    Window& current = windows.back();
    ++current.writeCount;
    if (w.text[0] == kBottomLeft) current.interior.bottom = w.row - 1;
    if (w.text[0] == kShade) ++current.shadowWrites;
  }
  return windows;
}

struct Args {
  Args(int t, int l, int b, int r)
      : top(std::int16_t(t)),
        left(std::int16_t(l)),
        bottom(std::int16_t(b)),
        right(std::int16_t(r)) {}
  std::int16_t top, left, bottom, right;
  std::int16_t style = 2, foreground = 7, background = 0;
  std::int16_t grow = -1, shadow = -1, titleColour = -1;
  std::string title;
  std::int16_t page = 3, fast = 5;

  void Draw() {
    writes.clear();
    game::BWINDOW(top, left, bottom, right, style, foreground, background, grow, shadow,
                  titleColour, title, page, fast);
  }
};

TEST(BWindowGrowing, GrowsFromTheCentreThreeColumnsAndOneRowAStep) {
  Args args{13, 17, 24, 60};
  args.Draw();
  const std::vector<Window> windows = WindowsDrawn();

  const std::vector<Rect> expected = {
      {18, 36, 19, 41}, {17, 33, 20, 44}, {16, 30, 21, 47}, {15, 27, 22, 50},
      {14, 24, 23, 53}, {13, 21, 24, 56}, {13, 18, 24, 59}, {13, 17, 24, 60},
  };
  ASSERT_EQ(windows.size(), expected.size());
  for (std::size_t i = 0; i < windows.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i + 1);
    const Rect& r = windows[i].interior;
    EXPECT_EQ(r, expected[i]);
    // A complete window at every step: top, middles, bottom, then the shadow.
    const int rows = r.bottom - r.top + 1;
    EXPECT_EQ(windows[i].shadowWrites, rows + 2);
    EXPECT_EQ(windows[i].writeCount, 1 + rows + 1 + rows + 2);
  }
  for (const Write& w : writes) {
    EXPECT_EQ(w.page, 3);
    EXPECT_EQ(w.fast, 5);
  }
  EXPECT_EQ(args.grow, 0);
}

struct GrowCase {
  Rect interior;
  std::size_t steps;
  Rect first;
};

class BWindowGrowingShapes : public testing::TestWithParam<GrowCase> {};

TEST_P(BWindowGrowingShapes, StepsUntilTheWholeWindow) {
  const GrowCase& c = GetParam();
  Args args{c.interior.top, c.interior.left, c.interior.bottom, c.interior.right};
  args.Draw();
  const std::vector<Window> windows = WindowsDrawn();
  ASSERT_EQ(windows.size(), c.steps);
  EXPECT_EQ(windows.front().interior, c.first);
  EXPECT_EQ(windows.back().interior, c.interior);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BWindowGrowingShapes,
    testing::Values(
        // One cell: the centre is the whole window, drawn once.
        GrowCase{{5, 10, 5, 10}, 1, {5, 10, 5, 10}},
        // Odd width and height start from one column and one row, then one step out.
        GrowCase{{5, 10, 9, 20}, 2, {6, 12, 8, 18}},
        // Tall and narrow: the columns are done at once, the rows take longer.
        GrowCase{{3, 10, 22, 11}, 10, {12, 10, 13, 11}},
        // The text panel of the setup: 11 rows by 45 columns.
        GrowCase{{13, 17, 23, 61}, 8, {17, 36, 19, 42}}));

TEST(BWindowGrowing, TitleShowsFromTheFirstStepItFitsIn) {
  // A 10-character title needs an interior of 13 columns: widths go 6, 12, 18, ...
  Args args{13, 17, 24, 60};
  args.title = "0123456789";
  args.Draw();
  const std::vector<Window> windows = WindowsDrawn();
  ASSERT_EQ(windows.size(), 8u);
  EXPECT_FALSE(windows[0].titleShown);
  EXPECT_FALSE(windows[1].titleShown);
  for (std::size_t i = 2; i < windows.size(); ++i) EXPECT_TRUE(windows[i].titleShown) << i + 1;
  EXPECT_EQ(args.title, "");
}

TEST(BWindowGrowing, OnlyMinusOneGrows) {
  for (std::int16_t grow : {0, 1, 2, -2}) {
    Args args{13, 17, 24, 60};
    args.grow = grow;
    args.Draw();
    const std::vector<Window> windows = WindowsDrawn();
    ASSERT_EQ(windows.size(), 1u) << grow;
    EXPECT_EQ(windows[0].interior, (Rect{13, 17, 24, 60}));
    EXPECT_EQ(args.grow, 0);
  }
}

TEST(BWindowTitle, ColouredTitleIsItsOwnWriteAfterTheTopEdge) {
  Args args{5, 11, 6, 20};
  args.grow = 1;
  args.shadow = 0;
  args.foreground = 7, args.background = 1;
  args.title = "ABC";
  args.titleColour = 14;
  args.Draw();
  ASSERT_GE(writes.size(), 2u);
  EXPECT_EQ(writes[0].text.substr(1, 5), "[ABC]");
  EXPECT_EQ(writes[0].attribute, 0x17);
  EXPECT_EQ(writes[1].text, "ABC");
  EXPECT_EQ(writes[1].row, 4);
  EXPECT_EQ(writes[1].column, 12);
  EXPECT_EQ(writes[1].attribute, 0x1E);
  EXPECT_EQ(writes.size(), 2u + 2u + 1u);  // top, title, two middles, bottom
}

}  // namespace
