// The console routines: attributes, key lists, lock toggles, tick waits, direct text writes and
// the whole-screen copies.
#include <gtest/gtest.h>

#include <numeric>

#include "console/console.h"
#include "pc/machine.h"
#include "tests/support/fake_host.h"

namespace {

using testing_support::FakeHost;
using testing_support::OutOfKeys;

class Console : public ::testing::Test {
 protected:
  void SetUp() override { pc::PowerOn(host); }
  std::uint8_t* memory() { return pc::VideoMemory(); }
  FakeHost host;
};

TEST(MakeTextAttribute, PacksBackgroundForegroundAndBlink) {
  // Foreground 23 on 1 is 128 + 16 + 7 = 151, and 7 on 9 is 144 + 7 = 151: a blink and a
  // background above 7 share bit 7, so different pairs can give one attribute.
  const struct {
    std::int16_t foreground, background, attribute;
  } cases[] = {{7, 0, 7},     {0, 7, 112},   {23, 1, 151}, {7, 9, 151},
               {15, 15, 255}, {31, 0, 143},  {16, 0, 128}, {0, 0, 0}};
  for (const auto& c : cases) {
    std::int16_t attribute = -1;
    game::MakeTextAttribute(c.foreground, c.background, attribute);
    EXPECT_EQ(attribute, c.attribute) << c.foreground << "," << c.background;
  }
}

TEST(KeyInList, StripsControlCharactersAndComparesCapitals) {
  // The length is given because the string would otherwise end at its leading zero byte.
  const std::string kUpArrow("\0H", 2);
  // The key is stripped at both ends and sought as one piece in the list, with small letters on
  // either side taken as capitals. A key with nothing left after stripping gives 0, even if the
  // list holds the same character; a match gives -1.
  const struct {
    std::string key, list;
    std::int16_t found;
  } cases[] = {
      {" ", "AB ", 0},                       // a blank alone never matches
      {"a", "AB ", -1},                      // small letters as capitals
      {std::string("\0B", 2), "AB ", -1},    // the code-0 lead-in is stripped
      {"", "AB ", 0},
      {"AB", "xab", -1},
      {"ABC", "AB", 0},                      // longer than the list
      {"\r", "AB\r", 0},                     // Enter alone never matches
      {kUpArrow, "QH", -1},                  // up arrow, extended code 72 = "H"
      {kUpArrow, "QZ", 0},
      {"A", "", 0},
      {" A\r", "xyzA", -1},                  // stripped at both ends
      {"A B", "A B", -1},                    // inner blanks stay
      {"A B", "AB", 0},
      {"\xE9", "\xC9", 0},                   // only a to z are capitalised
      {"\xE9", "x\xE9", -1},
  };
  for (const auto& c : cases) {
    // Neither answer is 99, so a result that was never set fails the case.
    std::int16_t found = 99;
    game::KeyInList(c.key, c.list, found);
    EXPECT_EQ(found, c.found) << "key '" << c.key << "' list '" << c.list << "'";
  }
}

TEST(RemoveListChar, RemovesEveryMatchByteForByte) {
  // The kept characters move to the front in their order and count tells how many there are.
  // "ABCA" without "A" gives 2 and starts with "BC"; what stands behind them is not checked.
  const struct {
    std::string list, key;
    std::int16_t count;
    std::string kept;
  } cases[] = {
      {"ABCA", "A", 2, "BC"},
      {"ABC", "Z", 3, "ABC"},
      {"", "A", 0, ""},
      {"abA", "A", 2, "ab"},   // no capitalising
      {"AAAA", "A", 0, ""},
      {"XYZ", "Zq", 2, "XY"},  // only the key's first character counts
      {"XYZ", "", 3, "XYZ"},   // an empty key removes nothing
  };
  for (const auto& c : cases) {
    std::string list = c.list;
    std::int16_t count = -1;
    game::RemoveListChar(list, c.key, count);
    EXPECT_EQ(count, c.count) << c.list << " - " << c.key;
    EXPECT_EQ(list.size(), c.list.size()) << "the text keeps its length";
    EXPECT_EQ(list.substr(0, count), c.kept);
  }
}

TEST(ReverseText, ReversesInPlace) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"a", "a"}, {"ab", "ba"}, {"abc", "cba"}, {"abcd", "dcba"}};
  for (const auto& [text, reversed] : cases) {
    // Works on a copy, since the table is const and the routine reverses in place.
    std::string t = text;
    game::ReverseText(t);
    EXPECT_EQ(t, reversed);
  }
}

TEST_F(Console, GetKeyFromListWithOneBlankTakesOnlyTheSpaceBar) {
  // A list of one blank is a case of its own: the first four keys are taken and dropped until the
  // space bar comes, and b stays in the queue.
  host.Keys("a up enter f1 space b");
  std::string result = "?";
  game::GetKeyFromList(" ", result);
  EXPECT_EQ(result, " ");
  EXPECT_EQ(host.keys.size(), 1u) << "the keys before the space bar are lost, the one after waits";
}

TEST_F(Console, GetKeyFromListWithAnEmptyListTakesAnyKeyWithACharacter) {
  // Up and F4 bring no character, so even an empty list passes over them and b is the first key
  // accepted.
  host.Keys("up f4 b");
  std::string result = "xyz";
  game::GetKeyFromList("", result);
  EXPECT_EQ(result, "Byz") << "capitalised, in place of the first character only";
}

TEST_F(Console, GetKeyFromListNeverTakesAKeyWithoutACharacter) {
  // The up arrow's extended code is 72, "H", but it has no character.
  host.Keys("up left pgup");
  std::string result = " ";
  // The routine waits until a key suits it, so the test can only end by running out of keys. The
  // extended codes of the three are 72, 75 and 73, "H", "K" and "I", all in the list, and still
  // none is taken.
  EXPECT_THROW(game::GetKeyFromList("HKI", result), OutOfKeys);
  EXPECT_EQ(result, " ");
}

TEST_F(Console, GetKeyFromListCapitalisesSoSmallLettersInTheListNeverMatch) {
  // Both letters arrive as "A", which the list "a1" does not hold, so the digit is the first
  // match.
  host.Keys("a shift+a 1");
  std::string result = " ";
  game::GetKeyFromList("a1", result);
  EXPECT_EQ(result, "1");
  host.Keys("q");
  game::GetKeyFromList("Q", result);
  EXPECT_EQ(result, "Q");
}

TEST_F(Console, GetKeyFromListLeavesAnEmptyResultEmpty) {
  host.Keys("a");
  // The key replaces the first character of the result, and an empty text has none to replace.
  std::string result;
  game::GetKeyFromList("", result);
  EXPECT_EQ(result, "");
  EXPECT_TRUE(host.keys.empty()) << "the key was taken";
}

TEST_F(Console, FlushKeyboardDropsEveryWaitingKeyWithoutWaiting) {
  host.Press("a");
  host.Press("up");
  host.Press("enter");
  game::FlushKeyboard();
  EXPECT_FALSE(pc::KeyWaiting());
  // The second call finds nothing waiting and must still return without asking the host to idle
  // for a key.
  game::FlushKeyboard();
  EXPECT_EQ(host.idleForKeyCalls, 0);
}

TEST_F(Console, WaitTicksCountsClockTicks) {
  const pc::Cycles before = host.now;
  game::WaitTicks(0);
  EXPECT_EQ(host.now, before) << "0 returns at once";
  const std::int32_t start = pc::TickCount();
  game::WaitTicks(18);
  EXPECT_EQ(pc::TickCount(), start + 18);
}

TEST(WaitTicks, RunsThroughMidnight) {
  // Starts three ticks before midnight with a host of its own. The count begins again at 0 there,
  // so five ticks end at 2, and a wait for start + 5 would never see its target. The host's clock
  // runs on past the day, which shows that exactly five ticks went by.
  FakeHost host(pc::kCyclesPerDay - 3 * pc::kCyclesPerTick);
  pc::PowerOn(host);
  game::WaitTicks(5);
  EXPECT_EQ(pc::TickCount(), 2);
  EXPECT_EQ(host.now, pc::kCyclesPerDay + 2 * pc::kCyclesPerTick);
}

TEST_F(Console, SetKeyboardTogglesSetsTheLocksAndKeepsHeldKeys) {
  namespace lb = pc::lockbit;
  // The low four bits are the held keys and the high four the locks, so the states cover nothing
  // set, all locks, mixtures and everything set.
  const std::uint8_t before[] = {0x00, 0xF0, lb::Insert | lb::NumLock | lb::ScrollLock,
                                 lb::LeftShift | lb::NumLock, 0xFF};
  for (std::uint8_t state : before) {
    pc::SetLockState(state);
    game::SetKeyboardToggles(0, 1, 0, 0);
    EXPECT_EQ(pc::LockState(), (state & 0x0F) | lb::CapsLock) << int(state);
  }
  // Follows the last state of the loop, 0xFF, so the four held bits are still set and must survive
  // while Caps Lock goes off.
  game::SetKeyboardToggles(1, 0, 1, 1);
  EXPECT_EQ(pc::LockState(), 0x0F | lb::Insert | lb::NumLock | lb::ScrollLock);
  // A held Shift still makes small letters with Caps Lock forced on.
  pc::SetLockState(0);
  // Holds Shift through the keyboard itself; with Caps Lock also on, the two cancel and the key
  // reads as a small "a".
  pc::M().keyboard.KeyDown(pc::KeyId::LeftShift);
  game::SetKeyboardToggles(0, 1, 0, 0);
  host.Press("a");
  EXPECT_EQ(pc::ReadKeyNoWait(), "a");
}

TEST_F(Console, WriteScreenTextWritesCellsAndRunsOnIntoTheNextRow) {
  const std::uint8_t* m = memory();
  const std::int16_t attribute = 0x1E;
  // Row 1, column 79 is cell 78, two bytes each: X and Y fill the row and Z lands in cell 80, the
  // start of row 2.
  game::WriteScreenText("XYZ", 1, 79, attribute, 0, 1);
  EXPECT_EQ(m[2 * 78], 'X');
  EXPECT_EQ(m[2 * 78 + 1], 0x1E);
  EXPECT_EQ(m[2 * 79], 'Y');
  EXPECT_EQ(m[2 * 80], 'Z') << "no clipping: row 2, column 1";
  EXPECT_EQ(m[2 * 80 + 1], 0x1E);
  EXPECT_EQ(m[2 * 81], ' ');
  EXPECT_EQ(m[2 * 81 + 1], 7);

  game::WriteScreenText("P", 25, 80, attribute, 1, 0);
  EXPECT_EQ(m[4096 + 2 * (24 * 80 + 79)], 'P') << "page 1 starts at 4,096";
  EXPECT_EQ(pc::M().video.cursorRow, 1);
  EXPECT_EQ(pc::M().video.cursorColumn, 1) << "the cursor does not move";

  const std::vector<std::uint8_t> snapshot(m, m + pc::kVideoMemoryBytes);
  game::WriteScreenText("", 1, 1, attribute, 0, 1);
  EXPECT_TRUE(std::equal(snapshot.begin(), snapshot.end(), m)) << "an empty text writes nothing";
}

TEST_F(Console, WriteScreenTextDropsWhatFallsOutsideDisplayMemory) {
  std::uint8_t* m = memory();
  const std::string text(300, 'Q');
  // The last page's last row: 68 cells fit, the rest would run past 16 KiB.
  game::WriteScreenText(text, 25, 61, 0x70, 3, 1);
  // Page 3 starts at byte 12,288 and row 25, column 61 is 3,960 further, at 16,248. That leaves
  // 136 bytes, or 68 cells, and the other 232 characters are dropped.
  EXPECT_EQ(m[pc::kVideoMemoryBytes - 2], 'Q');
  EXPECT_EQ(m[pc::kVideoMemoryBytes - 1], 0x70);
  // Rows before the first: only the part that reaches row 1 lands.
  game::WriteScreenText(std::string(90, 'R'), 0, 1, 0x70, 0, 1);
  // Row 0 begins 80 cells before the memory, so of the 90 characters the last ten land, in cells 0
  // to 9.
  EXPECT_EQ(m[0], 'R');
  EXPECT_EQ(m[2 * 9], 'R');
  EXPECT_EQ(m[2 * 10], ' ');
  // Both positions lie wholly outside the memory, and the row offset of the second, about 5
  // million bytes, is far beyond 16 bits.
  game::WriteScreenText("S", -300, -300, 0x70, -5, 1);
  game::WriteScreenText("T", 32000, 32000, 0x70, 32000, 1);
}

TEST_F(Console, ScreenCopiesRoundTripEveryPixelAndSkipTheGap) {
  std::uint8_t* m = memory();
  // The i / 256 term makes each block of 256 bytes differ from the others, so a copy from the
  // wrong offset shows: byte 8192 holds 32, while byte 8000 holds 223.
  for (int i = 0; i < pc::kVideoMemoryBytes; ++i) m[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  const std::vector<std::uint8_t> original(m, m + pc::kVideoMemoryBytes);

  game::ScreenBuffer buffer{};
  game::CopyScreenToBuffer(buffer, 1);
  EXPECT_EQ(buffer[0], original[0]);
  EXPECT_EQ(buffer[7999], original[7999]);
  EXPECT_EQ(buffer[8000], original[8192]) << "odd rows follow the even rows";
  EXPECT_EQ(buffer[15999], original[8192 + 7999]);

  // Overwrites the screen with one value, so the copy back must restore the picture and leave 0xAA
  // in the two gaps of 192 bytes, 8000 to 8191 and 16192 to 16383.
  std::fill(m, m + pc::kVideoMemoryBytes, 0xAA);
  game::CopyBufferToScreen(buffer, 0);
  for (int i = 0; i < pc::kVideoMemoryBytes; ++i) {
    const bool copied = i < 8000 || (i >= 8192 && i < 8192 + 8000);
    // ASSERT stops at the first wrong byte; a shifted copy would otherwise report thousands.
    ASSERT_EQ(m[i], copied ? original[i] : 0xAA) << "byte " << i;
  }
}

}  // namespace
