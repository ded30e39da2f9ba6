// The keyboard as the program meets it: lock keys, held modifiers, the type-ahead buffer, key
// reads with and without waiting, and the key names scripts use.
#include <gtest/gtest.h>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "tests/support/fake_host.h"

namespace {

using pc::KeyId;
namespace lb = pc::lockbit;

struct LockKeyCase {
  KeyId key;
  std::uint8_t bit;
};

class LockKeys : public ::testing::TestWithParam<LockKeyCase> {};

TEST_P(LockKeys, ToggleTheirBitAndTypeNothing) {
  pc::Keyboard keyboard;
  keyboard.lockState = lb::LeftShift;  // a held Shift stays held
  // True here means that no key was lost, not that something was typed; Waiting below shows the
  // buffer is still empty.
  EXPECT_TRUE(keyboard.KeyDown(GetParam().key));
  keyboard.KeyUp(GetParam().key);
  // The lock bit outlives the key's release, unlike a modifier's. The second press is what clears
  // it.
  EXPECT_EQ(keyboard.lockState, lb::LeftShift | GetParam().bit);
  EXPECT_FALSE(keyboard.Waiting());
  keyboard.KeyDown(GetParam().key);
  keyboard.KeyUp(GetParam().key);
  EXPECT_EQ(keyboard.lockState, lb::LeftShift);
  EXPECT_FALSE(keyboard.Waiting());
}

INSTANTIATE_TEST_SUITE_P(Keyboard, LockKeys,
                         ::testing::Values(LockKeyCase{KeyId::CapsLock, lb::CapsLock},
                                           LockKeyCase{KeyId::NumLock, lb::NumLock},
                                           LockKeyCase{KeyId::ScrollLock, lb::ScrollLock}));

TEST(Keyboard, InsTogglesInsertAndStillTypes) {
  pc::Keyboard keyboard;
  keyboard.KeyDown(KeyId::Ins);
  EXPECT_EQ(keyboard.lockState, lb::Insert);
  ASSERT_TRUE(keyboard.Waiting());
  // A key without a character has 0 in the low byte and its extended code in the high byte, here
  // 82.
  EXPECT_EQ(keyboard.Pop(), 82 << 8);
  // Keypad 0 is Ins while Num Lock is off...
  keyboard.KeyDown(KeyId::Kp0);
  // The second toggle clears the Insert bit set by the first, so keypad 0 and Ins act on the same
  // bit.
  EXPECT_EQ(keyboard.lockState, 0);
  EXPECT_EQ(keyboard.Pop(), 82 << 8);
  // ...and a plain 0 while it is on.
  keyboard.lockState = lb::NumLock;
  keyboard.KeyDown(KeyId::Kp0);
  // The state is unchanged, so typing the digit did not toggle Insert.
  EXPECT_EQ(keyboard.lockState, lb::NumLock);
  // The low byte is masked out because the high byte of a character key holds its scan code.
  EXPECT_EQ(keyboard.Pop() & 0xFF, '0');
}

TEST(Keyboard, ModifiersAreHeldBetweenDownAndUp) {
  // The two Shift keys have a bit each, while left and right Ctrl share one, and so do left and
  // right Alt.
  const struct {
    KeyId key;
    std::uint8_t bit;
  } modifiers[] = {{KeyId::RightShift, lb::RightShift}, {KeyId::LeftShift, lb::LeftShift},
                   {KeyId::LeftCtrl, lb::Ctrl},         {KeyId::RightCtrl, lb::Ctrl},
                   {KeyId::LeftAlt, lb::Alt},           {KeyId::RightAlt, lb::Alt}};
  for (const auto& m : modifiers) {
    pc::Keyboard keyboard;
    // A lock bit set beforehand shows that pressing and releasing the modifier touches no bit but
    // its own.
    keyboard.lockState = lb::CapsLock;
    keyboard.KeyDown(m.key);
    EXPECT_EQ(keyboard.lockState, lb::CapsLock | m.bit);
    EXPECT_FALSE(keyboard.Waiting());
    keyboard.KeyUp(m.key);
    EXPECT_EQ(keyboard.lockState, lb::CapsLock);
  }
}

TEST(Keyboard, HeldShiftAndCapsLockMakeTheLetters) {
  pc::Keyboard keyboard;
  keyboard.KeyDown(KeyId::CapsLock);
  keyboard.KeyDown(KeyId::Q);
  keyboard.KeyDown(KeyId::LeftShift);
  keyboard.KeyDown(KeyId::Q);
  keyboard.KeyUp(KeyId::LeftShift);
  keyboard.KeyDown(KeyId::Q);
  // The words are read after the last press, yet they differ: Caps Lock alone gives Q, Shift on
  // top of it gives q, and Q returns once Shift is up. The character is thus fixed when the key
  // goes down, not when it is read.
  EXPECT_EQ(keyboard.Pop() & 0xFF, 'Q');
  EXPECT_EQ(keyboard.Pop() & 0xFF, 'q');
  EXPECT_EQ(keyboard.Pop() & 0xFF, 'Q');
}

TEST(Keyboard, TypeAheadHoldsFifteenKeysAndDropsTheRest) {
  pc::Keyboard keyboard;
  // Move the read position first, so the buffer also wraps around.
  for (int i = 0; i < 7; ++i) keyboard.KeyDown(KeyId::X);
  while (keyboard.Waiting()) keyboard.Pop();

  // Fifteen different letters, so the reads further down reveal a lost, repeated or reordered key.
  const KeyId letters[] = {KeyId::A, KeyId::B, KeyId::C, KeyId::D, KeyId::E,
                           KeyId::F, KeyId::G, KeyId::H, KeyId::I, KeyId::J,
                           KeyId::K, KeyId::L, KeyId::M, KeyId::N, KeyId::O};
  for (KeyId key : letters) EXPECT_TRUE(keyboard.KeyDown(key));
  EXPECT_EQ(keyboard.count, pc::kTypeAheadKeys);
  EXPECT_FALSE(keyboard.KeyDown(KeyId::P)) << "a key into a full buffer is dropped";
  EXPECT_FALSE(keyboard.KeyDown(KeyId::Up));
  // Lock keys still work with the buffer full.
  EXPECT_TRUE(keyboard.KeyDown(KeyId::CapsLock));
  EXPECT_EQ(keyboard.lockState, lb::CapsLock);

  EXPECT_EQ(keyboard.Pop() & 0xFF, 'a');
  EXPECT_TRUE(keyboard.KeyDown(KeyId::Z)) << "room again after one key was read";
  std::string order;
  while (keyboard.Waiting()) order += static_cast<char>(keyboard.Pop() & 0xFF);
  // P is absent because it was dropped for good rather than held back. The last letter is a
  // capital since Caps Lock was switched on while the buffer was full.
  EXPECT_EQ(order, "bcdefghijklmnoZ");
}

TEST(Keyboard, EveryDroppedKeyAndOnlyThoseIsReported) {
  pc::Keyboard keyboard;
  int dropped = 0;
  // The callback holds a reference to the local counter, so the counter is declared outside it and
  // read between the steps.
  keyboard.onKeyDropped = [&] { ++dropped; };
  // Fills the buffer to its last place, which must not yet count as a drop.
  for (int i = 0; i < pc::kTypeAheadKeys; ++i) keyboard.KeyDown(KeyId::A);
  EXPECT_EQ(dropped, 0);
  keyboard.KeyDown(KeyId::B);
  // F1 has no character, but it does give a key word, so losing it counts like losing a letter.
  keyboard.KeyDown(KeyId::F1);
  EXPECT_EQ(dropped, 2);
  // Keys that type nothing are not dropped keys: modifiers, locks, keypad 5 without Num Lock.
  keyboard.KeyDown(KeyId::LeftShift);
  keyboard.KeyUp(KeyId::LeftShift);
  keyboard.KeyDown(KeyId::CapsLock);
  keyboard.KeyDown(KeyId::Kp5);
  EXPECT_EQ(dropped, 2);
  keyboard.Pop();
  keyboard.KeyDown(KeyId::C);
  EXPECT_EQ(dropped, 2) << "room for one more";
}

class MachineKeyboard : public ::testing::Test {
 protected:
  // The pc functions used in these tests take no keyboard; they act on the machine that PowerOn
  // sets up with this host. Running it before each test keeps keys and locks from leaking from one
  // to the next.
  void SetUp() override { pc::PowerOn(host); }
  testing_support::FakeHost host;
};

TEST_F(MachineKeyboard, ReadKeyNoWaitGivesOneOrTwoCharacters) {
  EXPECT_EQ(pc::ReadKeyNoWait(), "");
  EXPECT_FALSE(pc::KeyWaiting());
  host.Press("a");
  host.Press("up");
  host.Press("f4");
  host.Press("alt+a");
  EXPECT_TRUE(pc::KeyWaiting());
  EXPECT_EQ(pc::ReadKeyNoWait(), "a");
  // The length is given because the string starts with a zero character and would otherwise be
  // taken as empty. H is 72, the extended code of Up; in the next lines > is 62 for F4 and 0x1E is
  // 30 for Alt+A.
  EXPECT_EQ(pc::ReadKeyNoWait(), std::string("\0H", 2));
  EXPECT_EQ(pc::ReadKeyNoWait(), std::string("\0>", 2));
  EXPECT_EQ(pc::ReadKeyNoWait(), std::string("\0\x1E", 2));
  EXPECT_EQ(pc::ReadKeyNoWait(), "");
  // The count stays 0 although two of the reads found no key, so this call returns at once instead
  // of waiting.
  EXPECT_EQ(host.idleForKeyCalls, 0);
}

TEST_F(MachineKeyboard, ReadKeyWaitIdlesUntilAKeyComes) {
  // Unlike Press, this leaves the keys for later: one arrives each time the machine idles, as the
  // counts of 1 and then 2 below show.
  host.Keys("f1 shift+a");
  // Starting at -1, which neither result can be, proves that both outputs are written, including
  // the 0 for F1.
  int character = -1, extended = -1;
  pc::ReadKeyWait(character, extended);
  EXPECT_EQ(character, 0);
  EXPECT_EQ(extended, 59);
  EXPECT_EQ(host.idleForKeyCalls, 1);
  pc::ReadKeyWait(character, extended);
  EXPECT_EQ(character, 'A');
  // For a key with a character the second output is its scan code, not 0, so callers must look at
  // the character to tell the kinds apart.
  EXPECT_EQ(extended, 0x1E);
  EXPECT_EQ(host.idleForKeyCalls, 2);
  // A key already waiting is read without idling.
  host.Press("enter");
  pc::ReadKeyWait(character, extended);
  EXPECT_EQ(character, 13);
  EXPECT_EQ(host.idleForKeyCalls, 2);
}

// Both a lock and an unread key are left behind, so the second PowerOn has something to clear in
// each.
TEST_F(MachineKeyboard, PowerOnStartsWithLocksOffAndAnEmptyBuffer) {
  host.Press("capslock");
  host.Press("a");
  pc::PowerOn(host);
  EXPECT_EQ(pc::LockState(), 0);
  EXPECT_FALSE(pc::KeyWaiting());
  pc::SetLockState(lb::NumLock);
  host.Press("kp8");
  // A single character comes back because Num Lock is on; with it off the keypad 8 would act as Up
  // and give two characters.
  EXPECT_EQ(pc::ReadKeyNoWait(), "8");
}

TEST(KeyFromName, NamesEveryKind) {
  const struct {
    const char* name;
    KeyId key;
  } cases[] = {
      {"a", KeyId::A},          {"z", KeyId::Z},           {"0", KeyId::Digit0},
      {"9", KeyId::Digit9},     {"f1", KeyId::F1},         {"f10", KeyId::F10},
      {"f11", KeyId::F11},      {"f12", KeyId::F12},       {"enter", KeyId::Enter},
      {"esc", KeyId::Esc},      {"space", KeyId::Space},   {"tab", KeyId::Tab},
      {"backspace", KeyId::Backspace}, {"up", KeyId::Up},  {"down", KeyId::Down},
      {"left", KeyId::Left},    {"right", KeyId::Right},   {"pgup", KeyId::PgUp},
      {"pgdn", KeyId::PgDn},    {"home", KeyId::Home},     {"end", KeyId::End},
      {"ins", KeyId::Ins},      {"del", KeyId::Del},       {"kp0", KeyId::Kp0},
      {"kp5", KeyId::Kp5},      {"kp9", KeyId::Kp9},       {"capslock", KeyId::CapsLock},
      {"numlock", KeyId::NumLock}, {"scrolllock", KeyId::ScrollLock},
      {"shift", KeyId::LeftShift}, {"ctrl", KeyId::LeftCtrl}, {"alt", KeyId::LeftAlt},
      {";", KeyId::Semicolon},  {".", KeyId::Period},      {",", KeyId::Comma},
      {"/", KeyId::Slash},      {"-", KeyId::Minus},       {"=", KeyId::Equals},
      {"'", KeyId::Apostrophe}, {"[", KeyId::LeftBracket}, {"\\", KeyId::Backslash},
  };
  for (const auto& c : cases) {
    auto key = pc::KeyFromName(c.name);
    // Must be an ASSERT: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(*key, c.key) << c.name;
  }
  // Names must match in full and in lower case. f01 fails for its leading zero, kp10 for its
  // second digit, and ? because it is a shifted character whose key is named by the slash.
  for (const char* unknown : {"", "f0", "f13", "f01", "kp", "kp10", "A", "F1", "enterx", "?"}) {
    EXPECT_FALSE(pc::KeyFromName(unknown).has_value()) << unknown;
  }
}

}  // namespace
