// The PC character set: each code's character, and the two fonts in code order.
#include "pc/codepage.h"

#include <gtest/gtest.h>

#include <set>

#include "pc/machine.h"

namespace {

TEST(Cp437ToUtf8, CodesShowAsThePcShowsThem) {
  const struct {
    int code;
    const char* text;
  } cases[] = {{0, " "},   {1, "☺"},   {3, "♥"},   {16, "►"},  {17, "◄"},  {24, "↑"},
               {31, "▼"},  {65, "A"},  {126, "~"}, {127, "⌂"}, {130, "é"}, {156, "£"},
               {176, "░"}, {178, "▓"}, {179, "│"}, {196, "─"}, {201, "╔"}, {205, "═"},
               {219, "█"}, {223, "▀"}, {224, "α"}, {227, "π"}, {254, "■"}, {255, "\u00A0"}};
  for (const auto& c : cases) EXPECT_EQ(pc::Cp437ToUtf8(std::uint8_t(c.code)), c.text) << c.code;
}

TEST(Cp437ToUtf8, EveryCodeAboveZeroIsItsOwnCharacter) {
  std::set<std::string> seen;
  for (int code = 1; code < 256; ++code) seen.insert(pc::Cp437ToUtf8(std::uint8_t(code)));
  EXPECT_EQ(seen.size(), 255u);
}

// Rows of a glyph that have any pixel set.
int InkRows(const std::uint8_t* glyph, int rows) {
  int count = 0;
  for (int r = 0; r < rows; ++r) count += glyph[r] != 0;
  return count;
}

TEST(Fonts, BlanksBlocksAndLettersInTheirPlaces) {
  const std::uint8_t* small = pc::Font8x8();
  const std::uint8_t* large = pc::Font8x16();
  for (int code : {0, 32}) {
    EXPECT_EQ(InkRows(&small[code * 8], 8), 0) << code;
    EXPECT_EQ(InkRows(&large[code * 16], 16), 0) << code;
  }
  EXPECT_EQ(InkRows(&large[255 * 16], 16), 0);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(small[127 * 8 + r] == 0xFF, false);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(large[219 * 16 + r], 0xFF) << r;  // full block
  for (int code = 'A'; code <= 'Z'; ++code) {
    EXPECT_GE(InkRows(&small[code * 8], 8), 5) << char(code);
    EXPECT_GE(InkRows(&large[code * 16], 16), 7) << char(code);
  }
}

TEST(Fonts, BoxDrawingLinesMeetAcrossCells) {
  const std::uint8_t* large = pc::Font8x16();
  const std::uint8_t vertical = large[179 * 16];  // │: the same column in every row
  ASSERT_NE(vertical, 0);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(large[179 * 16 + r], vertical) << r;
  int fullRows = 0;  // ─: one row (or two) across the whole cell, nothing else
  for (int r = 0; r < 16; ++r) {
    EXPECT_TRUE(large[196 * 16 + r] == 0 || large[196 * 16 + r] == 0xFF) << r;
    fullRows += large[196 * 16 + r] == 0xFF;
  }
  EXPECT_GE(fullRows, 1);
  // ┼ continues both lines; the top and bottom rows of ┼ and │ match.
  EXPECT_EQ(large[197 * 16], vertical);
  EXPECT_EQ(large[197 * 16 + 15], vertical);
  // The shades grow darker.
  auto ink = [&](int code) {
    int bits = 0;
    for (int r = 0; r < 16; ++r) bits += __builtin_popcount(large[code * 16 + r]);
    return bits;
  };
  EXPECT_LT(ink(176), ink(177));
  EXPECT_LT(ink(177), ink(178));
}

TEST(Fonts, TrianglesPointTheirWays) {
  // ► (16) has its flat side on the left: every row of ink starts in the leftmost column and the
  // middle row is the longest. ◄ (17) has its flat side on the right.
  const std::uint8_t* small = pc::Font8x8();
  int rightEdge = -1, widest = 0, widestRow = -1;
  for (int r = 0; r < 8; ++r) {
    const std::uint8_t right = small[16 * 8 + r], left = small[17 * 8 + r];
    ASSERT_EQ(right == 0, left == 0) << r;
    if (right == 0) continue;
    EXPECT_NE(right & 0x80, 0) << r;
    const int lowest = __builtin_ctz(left);
    if (rightEdge < 0) rightEdge = lowest;
    EXPECT_EQ(lowest, rightEdge) << r;
    if (__builtin_popcount(right) > widest) widest = __builtin_popcount(right), widestRow = r;
  }
  EXPECT_GE(widest, 6);
  EXPECT_GT(widestRow, 1);
  EXPECT_LT(widestRow, 6);
}

}  // namespace
