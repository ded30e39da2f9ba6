// Key input, the forced keyboard locks and the one whole-screen save slot: what GetKey puts into
// the key press for each kind of key, which lock bits ForceKeyboardLocks sets and keeps, and what
// a restore brings back after one or more saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gamestate.h"
#include "pc/machine.h"
#include "tests/support/fake_host.h"

namespace {

using testing_support::FakeHost;
namespace lb = pc::lockbit;

// Shared start for the key and lock tests; ScreenSlot builds on it. GoogleTest makes a new fixture
// object for each test, so the host's key list and its counters start afresh.
class KeyInput : public testing::Test {
 protected:
  void SetUp() override {
    // The game state is a global and outlives a test, so it is replaced here; otherwise a key
    // press or saved screen from one test would still be there in the next.
    game::game = game::GameState{};
    pc::PowerOn(host);
  }
  FakeHost host;
};

TEST_F(KeyInput, GetKeyFillsTextFirstCodeAndLastCode) {
  const struct {
    const char* key;
    // A cursor or function key gives two characters, the first of them zero. The table passes the
    // length 2 because a string built from the bare literal would stop at that zero and be empty.
    std::string text;
    // One-character text has the same code twice. The first code tells F1 (0, 59) from a semicolon
    // (59, 59), whose last codes are equal.
    int firstCode, lastCode;
  } cases[] = {
      {"a", "A", 65, 65},  // Caps Lock is on: a capital
      {"shift+a", "a", 97, 97},
      {"up", std::string("\0H", 2), 0, 72},
      {"down", std::string("\0P", 2), 0, 80},
      {"left", std::string("\0K", 2), 0, 75},
      {"right", std::string("\0M", 2), 0, 77},
      {"pgup", std::string("\0I", 2), 0, 73},
      {"pgdn", std::string("\0Q", 2), 0, 81},
      {"kp8", std::string("\0H", 2), 0, 72},  // Num Lock off: the keypad gives cursor keys
      {"kp3", std::string("\0Q", 2), 0, 81},
      {"f1", std::string("\0;", 2), 0, 59},
      {"f4", std::string("\0>", 2), 0, 62},
      {";", ";", 59, 59},  // the same last code as F1
      {"shift+.", ">", 62, 62},
      {"enter", "\r", 13, 13},
      {"esc", "\x1b", 27, 27},
      {"space", " ", 32, 32},
      {"8", "8", 56, 56},
  };
  // The capitals and the keypad's cursor keys in the table depend on these locks, so they are set
  // before the first key.
  game::ForceKeyboardLocks();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    host.Keys(c.key);
    game::GetKey();
    EXPECT_EQ(game::game.keyPress.text, c.text);
    EXPECT_EQ(game::game.keyPress.firstCode, c.firstCode);
    EXPECT_EQ(game::game.keyPress.lastCode, c.lastCode);
  }
}

TEST_F(KeyInput, GetKeyTakesKeysTypedEarlierInTheOrderTyped) {
  game::ForceKeyboardLocks();
  // Press puts all three keys in before GetKey is called, whereas a key given to host.Keys, as
  // below, arrives while GetKey waits. The idle counter shows the difference: 0 here, 1 after "x".
  for (const char* key : {"b", "up", "enter"}) FakeHost::Press(key);
  game::GetKey();
  EXPECT_EQ(game::game.keyPress.text, "B");
  game::GetKey();
  EXPECT_EQ(game::game.keyPress.lastCode, 72);
  game::GetKey();
  EXPECT_EQ(game::game.keyPress.firstCode, 13);
  EXPECT_EQ(host.idleForKeyCalls, 0) << "no wait while keys were waiting";
  host.Keys("x");
  game::GetKey();
  EXPECT_EQ(game::game.keyPress.text, "X");
  EXPECT_EQ(host.idleForKeyCalls, 1);
}

TEST_F(KeyInput, ForceKeyboardLocksSetsTheFourLocksAndKeepsHeldKeys) {
  // The steps 0x00, 0x11 up to 0xFF take both halves of the byte through all sixteen patterns.
  // From 0x33 the low 3 stays and the upper half is cleared before Caps Lock is added. The counter
  // is an int because a byte would wrap past 0xFF and loop for ever.
  for (int before = 0; before <= 0xFF; before += 0x11) {
    pc::SetLockState(static_cast<std::uint8_t>(before));
    game::ForceKeyboardLocks();
    EXPECT_EQ(pc::LockState(), (before & 0x0F) | lb::CapsLock) << before;
  }
}

class ScreenSlot : public KeyInput {
 protected:
  void SetUp() override {
    // This override hides the base version, which must still run first: the machine has to be
    // powered on before its graphics mode is set.
    KeyInput::SetUp();
    pc::SetGraphicsMode();
  }
  static std::vector<std::uint8_t> Memory() {
    return {pc::VideoMemory(), pc::VideoMemory() + pc::kVideoMemoryBytes};
  }
  // The bytes that make up the picture: even rows, then odd rows.
  static std::vector<std::uint8_t> Screen() {
    // Each half holds 8000 bytes and the second starts at 8192, so the 192 bytes from 8000 to 8191
    // are left out of the comparison.
    std::vector<std::uint8_t> bytes(pc::VideoMemory(), pc::VideoMemory() + 8000);
    bytes.insert(bytes.end(), pc::VideoMemory() + 8192, pc::VideoMemory() + 8192 + 8000);
    return bytes;
  }
  static void Fill(std::uint8_t seed) {
    for (int i = 0; i < pc::kVideoMemoryBytes; ++i) {
      // Without i / 251 the pattern would repeat every 256 bytes and both halves would be equal.
      // With it, byte 0 is the seed and byte 8192 is the seed plus 32, so swapped halves show up.
      pc::VideoMemory()[i] = static_cast<std::uint8_t>(i * 13 + seed + i / 251);
    }
  }
  static void SelectOtherColours() { pc::SetGraphicsColors(9, 0); }
  static void ExpectPlayColours() {
    EXPECT_EQ(pc::M().video.background, 0);
    EXPECT_EQ(pc::M().video.palette, 1);
  }
};

TEST_F(ScreenSlot, SaveAndRestoreSelectBackgroundZeroAndPaletteOne) {
  SelectOtherColours();
  game::SaveScreen();
  ExpectPlayColours();
  // The save has already left the expected colours set, so they are changed again; otherwise a
  // restore that did nothing would pass.
  SelectOtherColours();
  game::RestoreScreen();
  ExpectPlayColours();
}

TEST_F(ScreenSlot, RestoreBringsBackTheLatestSaveEveryTime) {
  Fill(1);
  game::SaveScreen();
  Fill(2);
  game::SaveScreen();
  const std::vector<std::uint8_t> second = Screen();
  Fill(3);
  game::RestoreScreen();
  EXPECT_EQ(Screen(), second) << "the second save replaced the first";
  Fill(4);
  game::RestoreScreen();
  EXPECT_EQ(Screen(), second) << "a restore after a restore shows the same screen again";
}

TEST_F(ScreenSlot, SlotHoldsBothHalvesOfScreenMemoryInOrder) {
  Fill(5);
  const std::vector<std::uint8_t> shown = Memory();
  game::SaveScreen();
  for (int i = 0; i < 8000; ++i) {
    ASSERT_EQ(game::game.screenSave[i], shown[i]) << "even rows, byte " << i;
    ASSERT_EQ(game::game.screenSave[8000 + i], shown[8192 + i]) << "odd rows, byte " << i;
  }
  // Wipes the picture so that the pixels checked below can come only from the slot.
  std::fill(pc::VideoMemory(), pc::VideoMemory() + pc::kVideoMemoryBytes, 0x5A);
  game::RestoreScreen();
  const std::vector<std::uint8_t> after = Memory();
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    for (int x = 0; x < pc::kScreenWidth; ++x) {
      ASSERT_EQ(pc::ReadPixel(pc::M().video, x, y), [&] {
        // Four pixels share a byte, leftmost in the top bits: x = 5 is in byte 1 of its row,
        // shifted right by 4.
        const std::uint8_t byte = shown[pc::PixelRowOffset(y) + (x >> 2)];
        return (byte >> (6 - 2 * (x & 3))) & 3;
      }()) << x << "," << y;
    }
  }
  EXPECT_EQ(after[8000], 0x5A) << "the bytes between the halves are not part of the screen";
}

}  // namespace
