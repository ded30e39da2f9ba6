// The key table: character and extended codes of every kind of key under the modifiers and locks.
#include <gtest/gtest.h>

#include "pc/keyboard.h"

namespace {

using pc::KeyId;
namespace lb = pc::lockbit;

// No modifier held and no lock on. The states in the tables are built by combining these bits with
// |.
constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kShift = lb::LeftShift;
// Kept apart from kShift, which is the left key, so that a few cases can show either Shift bit has
// the same effect.
constexpr std::uint8_t kRightShift = lb::RightShift;
constexpr std::uint8_t kCtrl = lb::Ctrl;
constexpr std::uint8_t kAlt = lb::Alt;
constexpr std::uint8_t kCaps = lb::CapsLock;
constexpr std::uint8_t kNum = lb::NumLock;

// A row is one key under one state. The two expected values are not independent: a nonzero
// character makes the test ignore extendedCode.
struct KeyCase {
  const char* what;
  KeyId key;
  std::uint8_t state;
  int character;     // 0: a key without a character
  int extendedCode;  // checked when character is 0; 0 with character 0: the key gives nothing
};

// Makes a failing row show its text instead of the bytes of the struct; it has to stay in the same
// namespace as KeyCase.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesTheKeyWord) {
  const KeyCase& c = GetParam();
  // The state is an argument, so the table is tested without a Keyboard, its buffer or any earlier
  // key press.
  const std::uint16_t word = pc::KeyWord(c.key, c.state);
  if (c.character != 0) {
    EXPECT_EQ(word & 0xFF, c.character);
    // The word for a plain A is 0x1E61: scan code 0x1E above the character 0x61. Rows therefore
    // need no scan code of their own.
    EXPECT_EQ(word >> 8, pc::KeyScanCode(c.key)) << "a character key keeps its scan code";
  } else if (c.extendedCode != 0) {
    // Compares the entire word, so a stray character in the low byte fails as well. F1 must give
    // 59 << 8, which is 0x3B00.
    EXPECT_EQ(word, c.extendedCode << 8) << "character 0, extended code high";
  } else {
    // Zero as a whole word is the mark of a key that types nothing, so the high byte must be 0 too
    // and not hold the scan code.
    EXPECT_EQ(word, 0) << "the key gives nothing";
  }
}

// Caps Lock and Shift cancel each other on letters. Ctrl gives the letter's place in the alphabet,
// 1 for A and 26 for Z, whatever Caps Lock or Shift say in these rows. Alt removes the character
// and gives the key's scan code, 30 for A.
const KeyCase kLetters[] = {
    {"a plain", KeyId::A, kNone, 'a', 0},
    {"a caps", KeyId::A, kCaps, 'A', 0},
    {"a shift", KeyId::A, kShift, 'A', 0},
    {"a right shift", KeyId::A, kRightShift, 'A', 0},
    {"a caps and shift", KeyId::A, kCaps | kShift, 'a', 0},
    {"z caps", KeyId::Z, kCaps, 'Z', 0},
    {"m plain", KeyId::M, kNone, 'm', 0},
    {"ctrl a", KeyId::A, kCtrl, 1, 0},
    {"ctrl z with caps", KeyId::Z, kCtrl | kCaps, 26, 0},
    {"ctrl shift c", KeyId::C, kCtrl | kShift, 3, 0},
    {"alt a", KeyId::A, kAlt, 0, 30},
    {"alt q", KeyId::Q, kAlt, 0, 16},
    {"alt z with caps", KeyId::Z, kAlt | kCaps, 0, 44},
};
// The first argument becomes a prefix of the test names. It keeps this table's rows apart from the
// other tables that run through the same KeyTable test.
INSTANTIATE_TEST_SUITE_P(Letters, KeyTable, ::testing::ValuesIn(kLetters));

// Caps Lock leaves digits and punctuation alone; Shift picks the second character of a US layout.
// Alt with a digit gives a run of codes in the order of the keyboard row, with 0 last: 1 is 120, 5
// is 124 and 0 is 129.
const KeyCase kDigitsAndPunctuation[] = {
    {"1", KeyId::Digit1, kNone, '1', 0},
    {"1 caps stays a digit", KeyId::Digit1, kCaps, '1', 0},
    {"shift 1", KeyId::Digit1, kShift, '!', 0},
    {"shift 2", KeyId::Digit2, kShift, '@', 0},
    {"shift 6", KeyId::Digit6, kShift, '^', 0},
    {"shift 0", KeyId::Digit0, kShift, ')', 0},
    {"alt 1", KeyId::Digit1, kAlt, 0, 120},
    {"alt 5", KeyId::Digit5, kAlt, 0, 124},
    {"alt 0", KeyId::Digit0, kAlt, 0, 129},
    {"semicolon", KeyId::Semicolon, kNone, ';', 0},
    {"semicolon caps", KeyId::Semicolon, kCaps, ';', 0},
    {"shift semicolon", KeyId::Semicolon, kShift, ':', 0},
    {"shift period", KeyId::Period, kShift, '>', 0},
    {"shift comma", KeyId::Comma, kShift, '<', 0},
    {"slash", KeyId::Slash, kNone, '/', 0},
    {"shift slash", KeyId::Slash, kShift, '?', 0},
    {"equals", KeyId::Equals, kNone, '=', 0},
    {"shift equals", KeyId::Equals, kShift, '+', 0},
    {"minus", KeyId::Minus, kNone, '-', 0},
    {"shift minus", KeyId::Minus, kShift, '_', 0},
    {"apostrophe", KeyId::Apostrophe, kNone, '\'', 0},
    {"shift apostrophe", KeyId::Apostrophe, kShift, '"', 0},
    {"shift grave", KeyId::Grave, kShift, '~', 0},
    {"shift backslash", KeyId::Backslash, kShift, '|', 0},
    {"shift left bracket", KeyId::LeftBracket, kShift, '{', 0},
    {"right bracket", KeyId::RightBracket, kNone, ']', 0},
};
INSTANTIATE_TEST_SUITE_P(DigitsAndPunctuation, KeyTable, ::testing::ValuesIn(kDigitsAndPunctuation));

// F1 to F10 have a block of ten codes for each modifier: 59 to 68 plain, 84 to 93 with Shift, 94
// to 103 with Ctrl and 104 to 113 with Alt. F11 and F12 do not continue those blocks; they go in
// pairs from 133, so Shift+F11 is 135 and Alt+F12 is 140. Locks change nothing.
const KeyCase kFunctionKeys[] = {
    {"f1", KeyId::F1, kNone, 0, 59},         {"f4", KeyId::F4, kNone, 0, 62},
    {"f10", KeyId::F10, kNone, 0, 68},       {"shift f1", KeyId::F1, kShift, 0, 84},
    {"shift f10", KeyId::F10, kShift, 0, 93}, {"ctrl f1", KeyId::F1, kCtrl, 0, 94},
    {"ctrl f10", KeyId::F10, kCtrl, 0, 103}, {"alt f1", KeyId::F1, kAlt, 0, 104},
    {"alt f10", KeyId::F10, kAlt, 0, 113},   {"f1 caps num", KeyId::F1, kCaps | kNum, 0, 59},
    {"f11", KeyId::F11, kNone, 0, 133},      {"f12", KeyId::F12, kNone, 0, 134},
    {"shift f11", KeyId::F11, kShift, 0, 135}, {"shift f12", KeyId::F12, kShift, 0, 136},
    {"ctrl f11", KeyId::F11, kCtrl, 0, 137}, {"ctrl f12", KeyId::F12, kCtrl, 0, 138},
    {"alt f11", KeyId::F11, kAlt, 0, 139},   {"alt f12", KeyId::F12, kAlt, 0, 140},
};
INSTANTIATE_TEST_SUITE_P(FunctionKeys, KeyTable, ::testing::ValuesIn(kFunctionKeys));

// Unmodified cursor keys give their scan code as the extended code, and Num Lock or Shift does not
// turn them into digits as it does on the keypad. Ctrl has separate codes that follow no simple
// offset: Left goes from 75 to 115, but Home from 71 to 119. Shift+Tab loses its character and
// becomes extended code 15, whereas Enter and Space keep theirs under Shift.
const KeyCase kCursorAndEditing[] = {
    {"home", KeyId::Home, kNone, 0, 71},     {"up", KeyId::Up, kNone, 0, 72},
    {"pgup", KeyId::PgUp, kNone, 0, 73},     {"left", KeyId::Left, kNone, 0, 75},
    {"right", KeyId::Right, kNone, 0, 77},   {"end", KeyId::End, kNone, 0, 79},
    {"down", KeyId::Down, kNone, 0, 80},     {"pgdn", KeyId::PgDn, kNone, 0, 81},
    {"ins", KeyId::Ins, kNone, 0, 82},       {"del", KeyId::Del, kNone, 0, 83},
    {"grey up ignores num lock", KeyId::Up, kNum, 0, 72},
    {"grey up ignores shift", KeyId::Up, kShift, 0, 72},
    {"ctrl home", KeyId::Home, kCtrl, 0, 119}, {"ctrl pgup", KeyId::PgUp, kCtrl, 0, 132},
    {"ctrl left", KeyId::Left, kCtrl, 0, 115}, {"ctrl right", KeyId::Right, kCtrl, 0, 116},
    {"ctrl end", KeyId::End, kCtrl, 0, 117},   {"ctrl pgdn", KeyId::PgDn, kCtrl, 0, 118},
    {"enter", KeyId::Enter, kNone, 13, 0},     {"enter caps shift", KeyId::Enter, kCaps | kShift, 13, 0},
    {"esc", KeyId::Esc, kNone, 27, 0},         {"tab", KeyId::Tab, kNone, 9, 0},
    {"shift tab", KeyId::Tab, kShift, 0, 15},  {"backspace", KeyId::Backspace, kNone, 8, 0},
    {"space", KeyId::Space, kNone, 32, 0},     {"shift space", KeyId::Space, kShift, 32, 0},
};
INSTANTIATE_TEST_SUITE_P(CursorAndEditing, KeyTable, ::testing::ValuesIn(kCursorAndEditing));

// Keypad digits appear when exactly one of Num Lock and Shift is active; with both or neither, the
// key acts as its cursor key. So keypad 8 with Num Lock and Shift gives 72, the code of Up. Keypad
// 5 has no cursor meaning and then gives nothing at all. Minus and plus stay the same whatever Num
// Lock and Shift say, and Ctrl with keypad 7 gives 119, the same as Ctrl+Home.
const KeyCase kKeypad[] = {
    {"kp7 num off", KeyId::Kp7, kNone, 0, 71},   {"kp8 num off", KeyId::Kp8, kNone, 0, 72},
    {"kp9 num off", KeyId::Kp9, kNone, 0, 73},   {"kp4 num off", KeyId::Kp4, kNone, 0, 75},
    {"kp6 num off", KeyId::Kp6, kNone, 0, 77},   {"kp1 num off", KeyId::Kp1, kNone, 0, 79},
    {"kp2 num off", KeyId::Kp2, kNone, 0, 80},   {"kp3 num off", KeyId::Kp3, kNone, 0, 81},
    {"kp0 num off", KeyId::Kp0, kNone, 0, 82},   {"kp. num off", KeyId::KpPeriod, kNone, 0, 83},
    {"kp5 num off gives nothing", KeyId::Kp5, kNone, 0, 0},
    {"kp8 caps, num off", KeyId::Kp8, kCaps, 0, 72},
    {"kp8 num on", KeyId::Kp8, kNum, '8', 0},    {"kp5 num on", KeyId::Kp5, kNum, '5', 0},
    {"kp0 num on", KeyId::Kp0, kNum, '0', 0},    {"kp. num on", KeyId::KpPeriod, kNum, '.', 0},
    {"kp8 shift inverts num off", KeyId::Kp8, kShift, '8', 0},
    {"kp8 shift inverts num on", KeyId::Kp8, kNum | kShift, 0, 72},
    {"kp5 shift with num on gives nothing", KeyId::Kp5, kNum | kShift, 0, 0},
    {"kp3 shift with num on", KeyId::Kp3, kNum | kRightShift, 0, 81},
    {"ctrl kp7", KeyId::Kp7, kCtrl, 0, 119},
    {"grey minus", KeyId::KpMinus, kNone, '-', 0}, {"grey minus num", KeyId::KpMinus, kNum, '-', 0},
    {"grey minus shift", KeyId::KpMinus, kShift, '-', 0},
    {"grey plus", KeyId::KpPlus, kNone, '+', 0},   {"grey plus num shift", KeyId::KpPlus, kNum | kShift, '+', 0},
    {"kp enter", KeyId::KpEnter, kNone, 13, 0},    {"kp divide", KeyId::KpDivide, kNone, '/', 0},
    {"kp multiply", KeyId::KpMultiply, kNone, '*', 0},
};
INSTANTIATE_TEST_SUITE_P(Keypad, KeyTable, ::testing::ValuesIn(kKeypad));

// Zero in both columns sends these rows to the last branch of the test. Modifiers and locks act
// through the state passed to KeyWord, so the keys themselves must yield 0, and so must
// KeyId::None.
const KeyCase kSilentKeys[] = {
    {"left shift", KeyId::LeftShift, kNone, 0, 0}, {"right shift", KeyId::RightShift, kNone, 0, 0},
    {"ctrl", KeyId::LeftCtrl, kNone, 0, 0},        {"right ctrl", KeyId::RightCtrl, kNone, 0, 0},
    {"alt", KeyId::LeftAlt, kNone, 0, 0},          {"right alt", KeyId::RightAlt, kNone, 0, 0},
    {"caps lock", KeyId::CapsLock, kNone, 0, 0},   {"num lock", KeyId::NumLock, kNone, 0, 0},
    {"scroll lock", KeyId::ScrollLock, kNone, 0, 0}, {"no key", KeyId::None, kNone, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(SilentKeys, KeyTable, ::testing::ValuesIn(kSilentKeys));

// The scan code alone cannot tell such twins apart, so code that cares which key was pressed has
// to look at the KeyId.
TEST(KeyScanCode, EnhancedKeysShareTheirKeypadScanCodes) {
  // 0x48 is 72, the same number the cursor and keypad tables expect as the extended code of Up and
  // of keypad 8.
  EXPECT_EQ(pc::KeyScanCode(KeyId::Up), 0x48);
  EXPECT_EQ(pc::KeyScanCode(KeyId::Del), 0x53);
  EXPECT_EQ(pc::KeyScanCode(KeyId::KpEnter), 0x1C);
  // Shares its code with the main slash key, just as keypad Enter does with the main Enter.
  EXPECT_EQ(pc::KeyScanCode(KeyId::KpDivide), 0x35);
  EXPECT_EQ(pc::KeyScanCode(KeyId::RightCtrl), 0x1D);
  EXPECT_EQ(pc::KeyScanCode(KeyId::A), 0x1E);
}

}  // namespace
