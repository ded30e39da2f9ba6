// The big letters: cutting the font sheets into the big font, and banners drawn from it. Most
// cases run on made-up sheets whose every cell carries its own number, so that which cell shows
// where, and which letter covers which, can be read back off the screen; the rest run on the
// real sheets and the built-in boards.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/board.h"
#include "gfx/gfx.h"
#include "tests/gfx/gfx_fixture.h"

namespace gfx_test {
namespace {

constexpr int kGlyphWidth = 29, kGlyphHeight = 51;
constexpr int kLineY[3] = {4, 64, 124};
int CellX(int column) { return 13 + 30 * column; }
int CellY(int row) { return 11 + 64 * row; }
int BannerX(int i) { return 27 * i - 7; }  // i = 1 to 10

std::array<std::int16_t, game::kGlyphIndexEntries> ReadGlyphIndex() {
  std::array<std::int16_t, game::kGlyphIndexEntries> index{};
  game::ResetBoardLibrary();
  for (auto& entry : index) entry = game::ReadGlyphIndexEntry();
  game::ResetBoardLibrary();
  return index;
}

void WriteScreenAsPicture(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  const unsigned char header[7] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
  out.write(reinterpret_cast<const char*>(header), 7);
  out.write(reinterpret_cast<const char*>(pc::M().video.memory.data()), pc::kVideoMemoryBytes);
}

// ---- Made-up sheets -------------------------------------------------------------------------
//
// Cell n (0 to 89 in loading order) is white, with its two left columns magenta, its two right
// columns cyan, and n written in binary in its top row (columns 2 to 8, cyan 0, magenta 1).

class NumberedSheetsTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // A folder of this process's own: test processes run side by side.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("qx-numbered-sheets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const std::string dir = dir_.string();
    for (int sheet = 0; sheet < 3; ++sheet) {
      FillScreen(0);
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 10; ++c) {
          const int n = 30 * sheet + 10 * r + c;
          for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < kGlyphWidth; ++x) {
              int colour = x < 2 ? 2 : x > 26 ? 1 : 3;
              if (y == 0 && x >= 2 && x <= 8) colour = (n >> (x - 2)) & 1 ? 2 : 1;
              pc::WritePixel(pc::M().video, CellX(c) + x, CellY(r) + y, colour);
            }
        }
      WriteScreenAsPicture(dir + "/quib" + std::to_string(sheet + 1) + ".drw");
    }
    index = ReadGlyphIndex();
    pc::SetPictureDirectory(dir);
    game::LoadBigFont();
    pc::SetPictureDirectory(QX_BIN_DIR);
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    GraphicsTest::TearDown();
  }

  // The cell whose image a character shows: the last cell that names its slot.
  int CellShownFor(unsigned char ch) const {
    int slot = int(ch) - 32;
    if (slot < 0 || slot > 58) slot = 0;
    int cell = -1;
    for (int n = 0; n < game::kGlyphIndexEntries; ++n)
      if (index[std::size_t(n)] == slot) cell = n;
    return cell;
  }

  static int NumberAt(int x, int y) {
    int n = 0;
    for (int b = 0; b < 7; ++b) {
      const int colour = Pixel(x + 2 + b, y);
      if (colour != 1 && colour != 2) return -1;
      if (colour == 2) n |= 1 << b;
    }
    return n;
  }

  std::array<std::int16_t, game::kGlyphIndexEntries> index{};
  std::filesystem::path dir_;
};

TEST_F(NumberedSheetsTest, EachPositionShowsItsCharactersSlotAndOutsideCharactersShowTheBlank) {
  // Letters, digits, signs, small letters, "[" and above, control codes and high codes.
  game::game.bannerText = std::string("QZ@ 09!\"%/") + "ab[~_`z\x7f\x01\xc8" + "WHAT IS ? ";
  ASSERT_EQ(game::game.bannerText.size(), 30u);
  game::ShowBanner();
  for (int p = 0; p < 30; ++p) {
    const unsigned char ch = static_cast<unsigned char>(game::game.bannerText[std::size_t(p)]);
    const int i = p % 10 + 1, line = p / 10;
    EXPECT_EQ(NumberAt(BannerX(i), kLineY[line]), CellShownFor(ch))
        << "position " << p + 1 << " ('" << ch << "')";
  }
  // Every small letter and "[" show what a blank shows.
  EXPECT_EQ(CellShownFor('a'), CellShownFor(' '));
  EXPECT_EQ(CellShownFor('['), CellShownFor(' '));
}

TEST_F(NumberedSheetsTest, NeighbouringLettersOverlapByTwoColumnsAndTheRightOneWins) {
  game::game.bannerText = std::string(30, 'M');
  game::ShowBanner();
  for (int line = 0; line < 3; ++line)
    for (int y = kLineY[line] + 1; y < kLineY[line] + kGlyphHeight; ++y) {
      EXPECT_EQ(Pixel(20, y), 2);
      EXPECT_EQ(Pixel(21, y), 2);
      for (int i = 1; i <= 9; ++i) {
        // The left letter's cyan columns are covered by the right letter's magenta ones.
        EXPECT_EQ(Pixel(BannerX(i) + 26, y), 3);
        EXPECT_EQ(Pixel(BannerX(i) + 27, y), 2) << "letter " << i;
        EXPECT_EQ(Pixel(BannerX(i) + 28, y), 2) << "letter " << i;
      }
      EXPECT_EQ(Pixel(290, y), 1);  // the last letter keeps its right columns
      EXPECT_EQ(Pixel(291, y), 1);
      EXPECT_EQ(Pixel(292, y), 0);
    }
}

TEST_F(NumberedSheetsTest, EveryBannerStartsFromAClearedScreenInsideItsFrame) {
  const std::string texts[3] = {std::string(30, 'A'), " QUIBBLEX     IS       OVER.  ",
                                "   THE      DAILY    DOUBLE ! "};
  for (const std::string& text : texts) {
    FillScreen(2);
    pc::Locate(24, 1);
    pc::PrintText("TEAM ONE", false);
    game::game.bannerText = text;
    game::ShowBanner();
    for (int y = 0; y < pc::kScreenHeight; ++y)
      for (int x = 0; x < pc::kScreenWidth; ++x) {
        const bool frame = ((y == 0 || y == 178) && x <= 319) || ((x == 0 || x == 319) && y <= 178);
        bool inLetter = false;
        for (int line = 0; line < 3; ++line)
          inLetter = inLetter || (x >= 20 && x <= 291 && y >= kLineY[line] &&
                                  y < kLineY[line] + kGlyphHeight);
        if (frame) {
          ASSERT_EQ(Pixel(x, y), 3) << "frame at " << x << "," << y;
        } else if (!inLetter) {
          ASSERT_EQ(Pixel(x, y), 0) << text << " at " << x << "," << y;
        }
      }
  }
}

TEST_F(NumberedSheetsTest, TheThirtyFirstCharacterIsIgnored) {
  game::game.bannerText = "  FINAL   QUIBBLEX !           ";
  ASSERT_EQ(game::game.bannerText.size(), 31u);
  game::ShowBanner();
  const ScreenCopy withThirtyOne = CopyScreen();
  game::game.bannerText.back() = 'Z';
  game::ShowBanner();
  EXPECT_EQ(CopyScreen(), withThirtyOne);
  game::game.bannerText.pop_back();
  game::ShowBanner();
  EXPECT_EQ(CopyScreen(), withThirtyOne);
}

TEST_F(NumberedSheetsTest, EveryGlyphIndexEntryNamesOneOfTheSixtySlots) {
  for (std::int16_t entry : index) {
    EXPECT_GE(entry, 0);
    EXPECT_LE(entry, 59);
  }
}

// ---- The real sheets ------------------------------------------------------------------------

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The character drawn in each cell of the sheets, as the shared layout file gives it.
std::vector<std::string> SheetLayout() {
  std::ifstream in(std::string(QX_SOURCE_DIR) + "/assets/glyphsheets.txt");
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line.rfind("# ", 0) != 0) rows.push_back(line);
  return rows;
}

class RealSheetsTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    game::ResetBoardLibrary();
    game::LoadBigFont();
  }
  // Whether any pixel of letter i (1 to 10) of a banner line is not black; the letter's last
  // two columns only count for the tenth letter, the others being covered.
  static bool LetterHasInk(int i, int line) {
    const int width = i == 10 ? kGlyphWidth : 27;
    for (int y = kLineY[line]; y < kLineY[line] + kGlyphHeight; ++y)
      for (int x = BannerX(i); x < BannerX(i) + width; ++x)
        if (Pixel(x, y) != 0) return true;
    return false;
  }
};

TEST_F(RealSheetsTest, LoadingLeavesTheThirdSheetOnTheScreen) {
  const std::vector<std::uint8_t> file = ReadFileBytes(std::string(QX_BIN_DIR) + "/quib3.drw");
  ASSERT_EQ(file.size(), 7u + pc::kVideoMemoryBytes);
  const ScreenCopy screen = CopyScreen();
  EXPECT_TRUE(std::equal(screen.begin(), screen.end(), file.begin() + 7));
}

TEST_F(RealSheetsTest, EveryLetterHasInkLeftOfTheColumnsTheNextLetterCoversAndEmptyCellsAreBlank) {
  const std::vector<std::string> layout = SheetLayout();
  ASSERT_EQ(layout.size(), 9u);
  for (int sheet = 0; sheet < 3; ++sheet) {
    pc::LoadPicture("quib" + std::to_string(sheet + 1) + ".drw");
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 10; ++c) {
        const char ch = layout[std::size_t(3 * sheet + r)][std::size_t(c)];
        int ink = 0, inkInCoveredColumns = 0;
        for (int y = 0; y < kGlyphHeight; ++y)
          for (int x = 0; x < kGlyphWidth; ++x)
            if (Pixel(CellX(c) + x, CellY(r) + y) != 0) {
              ++ink;
              if (x >= 26) ++inkInCoveredColumns;  // a gap column, then the covered two
            }
        if (ch == '_') {
          EXPECT_EQ(ink, 0) << "empty cell " << sheet + 1 << "/" << r << "/" << c;
        } else {
          EXPECT_GT(ink, 20) << "'" << ch << "'";
          EXPECT_EQ(inkInCoveredColumns, 0) << "'" << ch << "'";
        }
      }
  }
}

TEST_F(RealSheetsTest, EveryAnswerOfEveryBuiltInBoardShowsWithoutAMissingLetter) {
  for (int b = 0; b < game::kBoardCount; ++b) {
    game::RewindBoardLibrary();
    game::game.chosenBoard = std::int16_t(b);
    game::BuildBoard();
    std::vector<std::string> answers{game::game.board.finalAnswer};
    for (int column = 1; column <= 6; ++column)
      for (int row = 1; row <= 5; ++row)
        answers.push_back(game::game.board.answers[std::size_t(column)][std::size_t(row)]);
    for (const std::string& answer : answers) {
      ASSERT_GE(answer.size(), 30u) << "board " << b;
      game::game.bannerText = answer;
      game::ShowBanner();
      for (int p = 0; p < 30; ++p)
        EXPECT_EQ(LetterHasInk(p % 10 + 1, p / 10), answer[std::size_t(p)] != ' ')
            << "board " << b << ": \"" << answer << "\" position " << p + 1;
    }
  }
}

}  // namespace
}  // namespace gfx_test
