// The board screen on the real board pictures: every cell's highlight, unhighlight and used
// mark, the category labels, and the minutes-left line with its clock.
#include <algorithm>
#include <cstdint>
#include <string>

#include "gfx/gfx.h"
#include "tests/gfx/gfx_fixture.h"

namespace gfx_test {
namespace {

// Checks drawing code by comparing copies of video memory taken before and after each call, pixel
// by pixel. One fixture loads a picture and keeps an untouched copy as the reference; the tests
// set the global game state, draw, and compare. The other fixture sets the game clock on a host
// whose time moves when a test advances it or the program waits. The minutes-left line is gone
// again when its call returns, so those tests read it from the screen copy the host keeps at the
// pause. In both fixtures the base SetUp must run first, because it powers on the machine and
// resets the game state.
int SeedX(int column) { return 50 * column; }
int SeedY(int row) { return 30 * row + 30; }

// Each cell lives in its own 50x30 slot around its seed; the slots lie side by side.
bool InSlot(int x, int y, int column, int row) {
  // For column 1, row 1 the seed is (50, 60) and the slot spans x 9 to 58 and y 50 to 79; column 2
  // starts at x 59, so slots never overlap.
  return x >= SeedX(column) - 41 && x <= SeedX(column) + 8 && y >= SeedY(row) - 10 &&
         y <= SeedY(row) + 19;
}

// Each test runs once per picture name; the loaded picture is the reference for what must stay
// unchanged.
class BoardPictureTest : public GraphicsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    pc::LoadPicture(GetParam());
    picture = CopyScreen();
  }
  void OnCell(int column, int row) {
    game::game.cursorColumn = std::int16_t(column);
    game::game.cursorRow = std::int16_t(row);
  }
  ScreenCopy picture{};
};

TEST_P(BoardPictureTest, HighlightRecoloursExactlyTheWhiteCellRegionAndUnhighlightRestoresIt) {
  for (int column = 1; column <= 6; ++column)
    for (int row = 1; row <= 5; ++row) {
      SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
      // The region is worked out from the untouched picture, bounded by colour 0, so it does not
      // depend on the drawing code under test.
      const std::vector<bool> region = ShapeAround(picture, SeedX(column), SeedY(row), 0);
      long regionSize = 0;
      for (int y = 0; y < pc::kScreenHeight; ++y)
        for (int x = 0; x < pc::kScreenWidth; ++x)
          if (region[y * pc::kScreenWidth + x]) {
            ++regionSize;
            ASSERT_EQ(PixelOf(picture, x, y), 3) << "region pixel " << x << "," << y;
            ASSERT_TRUE(InSlot(x, y, column, row)) << "region leaks to " << x << "," << y;
          }
      // A seed lying on a border pixel gives an empty region, and the checks in the loop above
      // would then pass without testing anything.
      EXPECT_GT(regionSize, 300);

      OnCell(column, row);
      game::HighlightCell();
      const ScreenCopy lit = CopyScreen();
      for (int y = 0; y < pc::kScreenHeight; ++y)
        for (int x = 0; x < pc::kScreenWidth; ++x) {
          // Both directions are checked: each region pixel must become 1, and each other pixel
          // must keep its picture colour.
          const bool inRegion = region[y * pc::kScreenWidth + x];
          ASSERT_EQ(PixelOf(lit, x, y), inRegion ? 1 : PixelOf(picture, x, y)) << x << "," << y;
        }
      game::UnhighlightCell();
      // The picture is not reloaded between cells, so the next cell relies on this exact
      // restoration.
      ASSERT_EQ(CopyScreen(), picture);
    }
}

TEST_P(BoardPictureTest, UsedMarkWhitensTheHighlightedCellAndStopsAtItsRing) {
  for (int column = 1; column <= 6; ++column)
    for (int row = 1; row <= 5; ++row) {
      SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
      // A used mark is not undone, so without a fresh picture the marks of earlier cells would
      // count as changes outside the slot.
      pc::LoadPicture(GetParam());
      const std::vector<bool> region = ShapeAround(picture, SeedX(column), SeedY(row), 0);
      OnCell(column, row);
      game::HighlightCell();
      game::DrawUsedMark();
      const ScreenCopy used = CopyScreen();
      for (int y = 0; y < pc::kScreenHeight; ++y)
        for (int x = 0; x < pc::kScreenWidth; ++x) {
          // Outside the slot nothing may change. Inside it, pixels that do not touch the region
          // are left unchecked.
          if (!InSlot(x, y, column, row)) {
            ASSERT_EQ(PixelOf(used, x, y), PixelOf(picture, x, y)) << "outside at " << x << "," << y;
            continue;
          }
          // The region and the outline and value around and inside it turn white.
          bool nearRegion = false;
          // Looks at the pixel and its eight neighbours, diagonals included. The limits keep the
          // index inside the region's flags at the screen edges.
          for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, pc::kScreenHeight - 1); ++ny)
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, pc::kScreenWidth - 1); ++nx)
              nearRegion = nearRegion || region[ny * pc::kScreenWidth + nx];
          if (nearRegion) {
            ASSERT_EQ(PixelOf(used, x, y), 3) << "unmarked at " << x << "," << y;
          }
        }
    }
}

TEST_P(BoardPictureTest, EveryLabelPlaceHasABackgroundLabelsShowOn) {
  // Five letters of 8 pixels make a place 40 wide, x 12 to 51 for the first category. Labels are
  // drawn in colour 0, so a background pixel of 0 would hide part of a letter.
  for (int k = 0; k < 6; ++k)
    for (int y = 35; y <= 42; ++y)
      for (int x = 50 * k + 12; x <= 50 * k + 51; ++x)
        ASSERT_NE(PixelOf(picture, x, y), 0) << "category " << k + 1 << " at " << x << "," << y;
}

TEST_P(BoardPictureTest, ClockStripFillsBlankOnlyTheStrip) {
  // The point gives the turtle its starting place; the upward line of 27 steps then covers y 30 to
  // 3 and closes the strip on the right.
  pc::PlotPoint(160, 30, 3);
  pc::DrawTurtle("C0");
  pc::DrawTurtle("U27 ");
  // A fill stops at pixels that are already 0, so an area shut off by black needs a seed of its
  // own.
  for (auto [x, y] : {std::pair{61, 15}, {107, 13}, {122, 15}, {134, 15}, {140, 20}})
    pc::FloodFill(x, y, 0, 0);
  for (auto [x, y] : ChangedPixels(picture, CopyScreen())) {
    EXPECT_TRUE(x <= 160 && y >= 3 && y <= 30) << "blanked outside the strip: " << x << "," << y;
    EXPECT_EQ(Pixel(x, y), 0);
  }
}

TEST_P(BoardPictureTest, LabelsShowTheFirstFiveLettersInBlackOnTheirPlates) {
  // The names cover padding, a short name, one that is too long, exactly five letters, an empty
  // one and digits.
  const char* names[6] = {"HISTORY   ", "AB        ", "WWWWWWWWWW", "SPORT", "", "12345678"};
  for (int k = 0; k < 6; ++k) game::game.board.categoryNames[std::size_t(k + 1)] = names[k];
  game::DrawCategoryLabels();
  for (auto [x, y] : ChangedPixels(picture, CopyScreen())) {
    // For x = 130, k is 2 and the letter position is (130 - 112) / 8 = 2. An x below 12 also gives
    // k = 0, and the range check then rejects it.
    const int k = (x - 12) / 50;
    ASSERT_TRUE(y >= 35 && y <= 42 && x >= 50 * k + 12 && x <= 50 * k + 51) << x << "," << y;
    const std::string label = std::string(names[k]).substr(0, 5);
    const int position = (x - 50 * k - 12) / 8;
    // An empty name has length 0, so a single changed pixel on its plate fails here.
    ASSERT_LT(position, int(label.size())) << "drawn past the label at " << x << "," << y;
    EXPECT_EQ(Pixel(x, y), 0);
  }
  // The sixth letter of a long name is not drawn: its place keeps the plate.
  for (int y = 35; y <= 42; ++y)
    for (int x = 50 * 2 + 12 + 40; x < 50 * 2 + 12 + 48; ++x)
      EXPECT_EQ(Pixel(x, y), PixelOf(picture, x, y));
}

INSTANTIATE_TEST_SUITE_P(Pictures, BoardPictureTest, ::testing::Values("SQ.BRD", "DQ.BRD"));

// ---- Minutes left ---------------------------------------------------------------------------

// Reads the clock line back from a screen copy: the characters at x = 20 + 8i, y = 4, three
// pixel rows a font row, matched against the 8x8 font (white pixels are ink).
std::string ReadClockLine(const ScreenCopy& screen) {
  // Seventeen places hold the longest line, such as " 10 MINUTES LEFT.", and end at x 155.
  std::string text;
  for (int i = 0; i < 17; ++i) {
    // Stays '?' when no printable character matches all 24 rows of the cell, so damaged text shows
    // up in the comparison.
    char found = '?';
    for (int code = 32; code < 127 && found == '?'; ++code) {
      bool match = true;
      for (int r = 0; r < 8 && match; ++r)
        for (int c = 0; c < 8 && match; ++c) {
          const bool bit = (pc::Font8x8()[8 * code + r] & (0x80 >> c)) != 0;
          for (int v = 0; v < 3 && match; ++v)
            match = (PixelOf(screen, 20 + 8 * i + c, 4 + 3 * r + v) == 3) == bit;
        }
      if (match) found = char(code);
    }
    text += found;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Trailing blanks are dropped because a one-digit line is a character shorter; the leading blank
  // stays and is part of the expected text.
  return text;
}

class MinutesLeftTest : public GraphicsTest {
 protected:
  explicit MinutesLeftTest(pc::Cycles start = pc::SecondsToCycles(9 * 3600.0))
      : GraphicsTest(start) {}

  void SetUp() override {
    GraphicsTest::SetUp();
    pc::LoadPicture("SQ.BRD");
    game::game.clockOn = 1;
    game::game.clockMinutes = 10;
    game::game.clockStart = pc::ClockSeconds();
  }
  // Moves the host's time forward without really waiting.
  void PassSeconds(double seconds) { host.now += pc::SecondsToCycles(seconds); }
};

struct ClockCase {
  double secondsPlayed;
  int clockMinutes;
  const char* line;  // nullptr: the time is up
};

class MinutesLeftCaseTest : public MinutesLeftTest,
                            public ::testing::WithParamInterface<ClockCase> {};

TEST_P(MinutesLeftCaseTest, ShowsTheWholeMinutesLeftOrReportsTheTimeUp) {
  const ClockCase& c = GetParam();
  game::game.clockMinutes = std::int16_t(c.clockMinutes);
  PassSeconds(c.secondsPlayed);
  const ScreenCopy board = CopyScreen();
  // Read after the played time has passed, so the later difference measures the call alone.
  const pc::Cycles before = host.now;

  const bool timeUp = game::ShowMinutesLeft();

  if (!c.line) {
    EXPECT_TRUE(timeUp);
    EXPECT_TRUE(host.pauses.empty()) << "nothing is shown when the time is up";
    EXPECT_EQ(CopyScreen(), board);
    return;
  }
  EXPECT_FALSE(timeUp);
  // The host copies the screen at each timer pause, so one entry means the line was shown once.
  ASSERT_EQ(host.pauses.size(), 1u);
  EXPECT_EQ(ReadClockLine(host.pauses[0]), c.line);
  // About a second (20 ticks), then the board exactly as it was.
  EXPECT_NEAR(pc::CyclesToTicks(host.now - before), 20, 1);
  EXPECT_EQ(CopyScreen(), board);
}

// Minutes left are the allowance less the whole minutes played: 541 s is 9 whole minutes and
// leaves 1. Time is up once the whole minutes exceed the allowance, so 10 minutes played of 10
// still shows 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinutesLeftCaseTest,
    ::testing::Values(ClockCase{0, 10, " 10 MINUTES LEFT."},
                      ClockCase{59.9, 10, " 10 MINUTES LEFT."},  // still no whole minute
                      ClockCase{60.0, 10, " 9 MINUTES LEFT."},
                      ClockCase{9 * 60 + 1, 10, " 1 MINUTES LEFT."},
                      ClockCase{10 * 60 + 59.9, 10, " 0 MINUTES LEFT."},  // 0 left: still played
                      ClockCase{11 * 60, 10, nullptr},
                      ClockCase{30, 99, " 99 MINUTES LEFT."},
                      ClockCase{100 * 60, 99, nullptr}));

TEST_F(MinutesLeftTest, TwoDigitLineStaysLeftOfTheClosingLineAndTheRestOfTheBoardShows) {
  game::game.clockMinutes = 99;
  const ScreenCopy board = CopyScreen();
  ASSERT_FALSE(game::ShowMinutesLeft());
  ASSERT_EQ(host.pauses.size(), 1u);
  const ScreenCopy shown = host.pauses[0];
  for (auto [x, y] : ChangedPixels(board, shown)) ASSERT_TRUE(x <= 160 && y >= 3 && y <= 30) << x << "," << y;
  for (int y = 3; y <= 30; ++y) {
    EXPECT_EQ(PixelOf(shown, 160, y), 0) << "closing line at y " << y;
    // The text ends at x 155, which leaves four blank columns before the closing line.
    for (int x = 156; x < 160; ++x) EXPECT_EQ(PixelOf(shown, x, y), 0) << x << "," << y;
  }
}

TEST_F(MinutesLeftTest, BoardWithLabelsHighlightAndUsedMarksComesBackExactly) {
  for (int k = 1; k <= 6; ++k) game::game.board.categoryNames[std::size_t(k)] = "SCIENCE   ";
  game::DrawCategoryLabels();
  // The used mark goes on one cell before the cursor moves to another, so the board holds both a
  // marked and a highlighted cell.
  game::game.cursorColumn = 3, game::game.cursorRow = 2;
  game::HighlightCell();
  game::DrawUsedMark();
  game::game.cursorColumn = 1, game::game.cursorRow = 1;
  game::HighlightCell();
  const ScreenCopy board = CopyScreen();
  PassSeconds(125);
  ASSERT_FALSE(game::ShowMinutesLeft());
  EXPECT_EQ(ReadClockLine(host.pauses.at(0)), " 8 MINUTES LEFT.");
  EXPECT_EQ(CopyScreen(), board);
}

class MinutesLeftAtMidnightTest : public MinutesLeftTest {
 protected:
  MinutesLeftAtMidnightTest() : MinutesLeftTest(pc::SecondsToCycles(23 * 3600 + 55 * 60.0)) {}
};

TEST_F(MinutesLeftAtMidnightTest, TheClockCountsOnThroughMidnight) {
  PassSeconds(6 * 60 + 1);  // 00:01:01 on the next day
  // Makes sure the clock reading really has wrapped; otherwise the test would not exercise
  // midnight.
  ASSERT_LT(pc::ClockSeconds(), game::game.clockStart);
  ASSERT_FALSE(game::ShowMinutesLeft());
  EXPECT_EQ(ReadClockLine(host.pauses.at(0)), " 4 MINUTES LEFT.");

  // The first display itself took about a second, so some 652 s have passed, still short of 660.
  PassSeconds(4 * 60 + 50);  // 10:51 played
  ASSERT_FALSE(game::ShowMinutesLeft());
  EXPECT_EQ(ReadClockLine(host.pauses.at(1)), " 0 MINUTES LEFT.");

  // 11 whole minutes: the readings are cut to hundredths, and the machine's day is not.
  host.now = pc::SecondsToCycles(23 * 3600 + 55 * 60.0 + 11 * 60 + 0.01);
  EXPECT_TRUE(game::ShowMinutesLeft());
}

// The machine's day is 1,573,040 ticks (86,399.853 s), not 86,400 s: a minute that crosses
// midnight is a minute, not a minute and 0.147 s.
class MinutesLeftHalfAMinuteBeforeMidnightTest : public MinutesLeftTest {
 protected:
  MinutesLeftHalfAMinuteBeforeMidnightTest()
      : MinutesLeftTest(pc::kCyclesPerDay - pc::SecondsToCycles(30)) {}
};

TEST_F(MinutesLeftHalfAMinuteBeforeMidnightTest, MidnightAddsNoTime) {
  for (int days = 0; days < 3; ++days) {
    // Counting in machine days puts each round exactly 30 s before a midnight, so a small error
    // per day would show in later rounds.
    host.now = pc::Cycles{days + 1} * pc::kCyclesPerDay - pc::SecondsToCycles(30);
    game::StartGameClock();
    // An extra 0.147 s at midnight would make this 60.047 s and show 9 minutes instead of 10.
    PassSeconds(59.9);  // across midnight, still no whole minute
    ASSERT_LT(pc::ClockSeconds(), game::game.clockStart);
    ASSERT_FALSE(game::ShowMinutesLeft()) << "day " << days;
    EXPECT_EQ(ReadClockLine(host.pauses.back()), " 10 MINUTES LEFT.") << "day " << days;
    PassSeconds(0.2);
    ASSERT_FALSE(game::ShowMinutesLeft()) << "day " << days;
    EXPECT_EQ(ReadClockLine(host.pauses.back()), " 9 MINUTES LEFT.") << "day " << days;
  }
}

// A game left open for days: every whole day that passed counts, also across midnight.
TEST_F(MinutesLeftTest, WholeDaysThatPassedCount) {
  for (double days : {1.0, 2.0, 30.0}) {
    host.now = pc::SecondsToCycles(9 * 3600.0);
    game::game.clockStart = pc::ClockSeconds();
    game::StartGameClock();
    // Judged by the time of day alone, about 5 minutes would seem to have passed and the game
    // would go on.
    PassSeconds(days * 86400 + 5 * 60);  // the same time of day, days later
    EXPECT_TRUE(game::ShowMinutesLeft()) << days << " days";
  }
  EXPECT_TRUE(host.pauses.empty()) << "nothing is shown when the time is up";
}

TEST_F(MinutesLeftAtMidnightTest, ADayAndMinutesAcrossMidnightIsTimeUp) {
  game::StartGameClock();
  PassSeconds(86400 + 6 * 60);  // 00:01 two days on
  // The reading looks just like a 6-minute crossing of midnight, which would leave 4 minutes; the
  // extra day has to be counted to end the game.
  ASSERT_LT(pc::ClockSeconds(), game::game.clockStart);
  EXPECT_TRUE(game::ShowMinutesLeft());
}

}  // namespace
}  // namespace gfx_test
