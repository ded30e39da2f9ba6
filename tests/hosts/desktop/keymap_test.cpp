// The desktop host's keys: physical places to PC keys, the user's layout for printable
// characters, and what the PC's keyboard finally types.
#include "hosts/desktop/sdl_keymap.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/keyboard.h"

namespace {

using hosts::KeyStroke;
using hosts::ShiftChange;
using pc::KeyId;

// Scancodes name places on the keyboard, so the user's layout plays no part here. Two places may
// share one PC key: both the US backslash and SDL_SCANCODE_NONUSHASH give Backslash.
TEST(KeyForScancode, MapsEveryPhysicalKeyOfThePc) {
  const struct {
    SDL_Scancode scancode;
    KeyId key;
  } cases[] = {
      {SDL_SCANCODE_A, KeyId::A},          {SDL_SCANCODE_Q, KeyId::Q},
      {SDL_SCANCODE_Z, KeyId::Z},          {SDL_SCANCODE_M, KeyId::M},
      {SDL_SCANCODE_1, KeyId::Digit1},     {SDL_SCANCODE_9, KeyId::Digit9},
      {SDL_SCANCODE_0, KeyId::Digit0},     {SDL_SCANCODE_F1, KeyId::F1},
      {SDL_SCANCODE_F4, KeyId::F4},        {SDL_SCANCODE_F10, KeyId::F10},
      {SDL_SCANCODE_F11, KeyId::F11},      {SDL_SCANCODE_F12, KeyId::F12},
      {SDL_SCANCODE_RETURN, KeyId::Enter}, {SDL_SCANCODE_ESCAPE, KeyId::Esc},
      {SDL_SCANCODE_SPACE, KeyId::Space},  {SDL_SCANCODE_BACKSPACE, KeyId::Backspace},
      {SDL_SCANCODE_TAB, KeyId::Tab},      {SDL_SCANCODE_MINUS, KeyId::Minus},
      {SDL_SCANCODE_EQUALS, KeyId::Equals}, {SDL_SCANCODE_LEFTBRACKET, KeyId::LeftBracket},
      {SDL_SCANCODE_RIGHTBRACKET, KeyId::RightBracket},
      {SDL_SCANCODE_SEMICOLON, KeyId::Semicolon}, {SDL_SCANCODE_APOSTROPHE, KeyId::Apostrophe},
      {SDL_SCANCODE_GRAVE, KeyId::Grave},  {SDL_SCANCODE_BACKSLASH, KeyId::Backslash},
      {SDL_SCANCODE_NONUSHASH, KeyId::Backslash},
      {SDL_SCANCODE_COMMA, KeyId::Comma},  {SDL_SCANCODE_PERIOD, KeyId::Period},
      {SDL_SCANCODE_SLASH, KeyId::Slash},
      {SDL_SCANCODE_UP, KeyId::Up},        {SDL_SCANCODE_DOWN, KeyId::Down},
      {SDL_SCANCODE_LEFT, KeyId::Left},    {SDL_SCANCODE_RIGHT, KeyId::Right},
      {SDL_SCANCODE_HOME, KeyId::Home},    {SDL_SCANCODE_END, KeyId::End},
      {SDL_SCANCODE_PAGEUP, KeyId::PgUp},  {SDL_SCANCODE_PAGEDOWN, KeyId::PgDn},
      {SDL_SCANCODE_INSERT, KeyId::Ins},   {SDL_SCANCODE_DELETE, KeyId::Del},
      {SDL_SCANCODE_KP_0, KeyId::Kp0},     {SDL_SCANCODE_KP_1, KeyId::Kp1},
      {SDL_SCANCODE_KP_5, KeyId::Kp5},     {SDL_SCANCODE_KP_8, KeyId::Kp8},
      {SDL_SCANCODE_KP_9, KeyId::Kp9},     {SDL_SCANCODE_KP_PERIOD, KeyId::KpPeriod},
      {SDL_SCANCODE_KP_ENTER, KeyId::KpEnter}, {SDL_SCANCODE_KP_PLUS, KeyId::KpPlus},
      {SDL_SCANCODE_KP_MINUS, KeyId::KpMinus}, {SDL_SCANCODE_KP_MULTIPLY, KeyId::KpMultiply},
      {SDL_SCANCODE_KP_DIVIDE, KeyId::KpDivide},
      {SDL_SCANCODE_CAPSLOCK, KeyId::CapsLock}, {SDL_SCANCODE_NUMLOCKCLEAR, KeyId::NumLock},
      {SDL_SCANCODE_SCROLLLOCK, KeyId::ScrollLock},
      {SDL_SCANCODE_LSHIFT, KeyId::LeftShift}, {SDL_SCANCODE_RSHIFT, KeyId::RightShift},
      {SDL_SCANCODE_LCTRL, KeyId::LeftCtrl}, {SDL_SCANCODE_RCTRL, KeyId::RightCtrl},
      {SDL_SCANCODE_LALT, KeyId::LeftAlt}, {SDL_SCANCODE_RALT, KeyId::RightAlt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scancode " << int(c.scancode));
    EXPECT_EQ(hosts::desktop::KeyForScancode(c.scancode), c.key);
  }
  // Places the PC keyboard lacks give no key at all. SDL_SCANCODE_NONUSBACKSLASH is among them,
  // but a press there can still type: in kPresses it finds its key through the character '<' of
  // the layout.
  for (SDL_Scancode none : {SDL_SCANCODE_LGUI, SDL_SCANCODE_F13, SDL_SCANCODE_MUTE,
                            SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_NONUSBACKSLASH}) {
    EXPECT_EQ(hosts::desktop::KeyForScancode(none), std::nullopt) << "scancode " << int(none);
  }
}

// The way back from a character to the US key that types it, with the Shift it needs: '&' is Shift
// and 7. Capital letters count as shifted ('Z' is Z with Shift), as Caps Lock is not looked at
// here.
TEST(KeyForCharacter, FindsTheUsKeyAndItsShift) {
  const struct {
    int character;
    KeyId key;
    bool shifted;
  } cases[] = {
      {'a', KeyId::A, false}, {'Z', KeyId::Z, true},        {'1', KeyId::Digit1, false},
      {'0', KeyId::Digit0, false}, {'!', KeyId::Digit1, true}, {')', KeyId::Digit0, true},
      {'&', KeyId::Digit7, true},  {' ', KeyId::Space, false}, {'-', KeyId::Minus, false},
      {'_', KeyId::Minus, true},   {'+', KeyId::Equals, true}, {';', KeyId::Semicolon, false},
      {':', KeyId::Semicolon, true}, {'"', KeyId::Apostrophe, true}, {'~', KeyId::Grave, true},
      {'|', KeyId::Backslash, true}, {'<', KeyId::Comma, true}, {'>', KeyId::Period, true},
      {'?', KeyId::Slash, true},   {'{', KeyId::LeftBracket, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.character)));
    EXPECT_EQ(hosts::KeyForCharacter(c.character), (hosts::CharacterKey{c.key, c.shifted}));
  }
  // Control characters have no key here, not even 13 and 27, although Enter and Esc exist as keys:
  // those are found by their place. 0xE9 stands for the characters beyond ASCII, which a US
  // keyboard cannot type.
  for (int none : {0, 13, 27, 127, 31, 0xE9}) EXPECT_EQ(hosts::KeyForCharacter(none), std::nullopt);
}

// One press as the host reports it, and what it gives.
struct PressCase {
  // Shown by the trace when the case fails.
  const char* what;
  // The physical place, which decides the key when neither the typed character nor the layout's
  // character gives one.
  SDL_Scancode scancode;
  // The layout's own character for this key without Shift, as SDL's keycode: on AZERTY the place
  // of the US Q carries SDLK_a.
  SDL_Keycode layoutKey;
  bool shiftHeld;
  // The character the press really typed, or -1 when none is known. It can differ from layoutKey
  // when Shift is held, as with '1' on the AZERTY '&' key.
  int typed;
  // The PC key to press and what to do with Shift around it: leave it as the user holds it, add
  // it, or take it away for this one stroke.
  KeyStroke expected;
};

// The cases fix an order of choice. A typed character that is no letter comes first: AZERTY Shift
// and '&' typing '1' needs Digit1 unshifted, so the held Shift is removed. Without one the
// layout's character decides: '&' is Shift and 7 on the US keyboard, so Shift is added, or left
// alone if already held. A character with no US key, such as 0xE9, falls back to the place, here
// Digit2. Keypad keys stay keypad keys even when they type a digit, and letters leave Shift as it
// is.
const PressCase kPresses[] = {
    // US layout: every key is where its character is.
    {"US a", SDL_SCANCODE_A, SDLK_a, false, -1, {KeyId::A, ShiftChange::AsHeld}},
    {"US shift a", SDL_SCANCODE_A, SDLK_a, true, 'A', {KeyId::A, ShiftChange::AsHeld}},
    {"US 1", SDL_SCANCODE_1, SDLK_1, false, -1, {KeyId::Digit1, ShiftChange::AsHeld}},
    {"US shift 1", SDL_SCANCODE_1, SDLK_1, true, '!', {KeyId::Digit1, ShiftChange::AsHeld}},
    {"US ;", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, false, -1, {KeyId::Semicolon, ShiftChange::AsHeld}},
    {"US space", SDL_SCANCODE_SPACE, SDLK_SPACE, false, -1, {KeyId::Space, ShiftChange::AsHeld}},
    // Keys without a character go by their place, whatever the layout.
    {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, false, -1, {KeyId::Enter, ShiftChange::AsHeld}},
    {"esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false, -1, {KeyId::Esc, ShiftChange::AsHeld}},
    {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, false, -1, {KeyId::Backspace, ShiftChange::AsHeld}},
    {"del", SDL_SCANCODE_DELETE, SDLK_DELETE, false, -1, {KeyId::Del, ShiftChange::AsHeld}},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, false, -1, {KeyId::F1, ShiftChange::AsHeld}},
    {"up", SDL_SCANCODE_UP, SDLK_UP, false, -1, {KeyId::Up, ShiftChange::AsHeld}},
    {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, false, -1, {KeyId::Kp8, ShiftChange::AsHeld}},
    {"shift keypad 8 typing 8", SDL_SCANCODE_KP_8, SDLK_KP_8, true, '8', {KeyId::Kp8, ShiftChange::AsHeld}},
    {"caps lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, false, -1, {KeyId::CapsLock, ShiftChange::AsHeld}},
    {"left shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false, -1, {KeyId::LeftShift, ShiftChange::AsHeld}},
    {"windows key", SDL_SCANCODE_LGUI, SDLK_LGUI, false, -1, {KeyId::None, ShiftChange::AsHeld}},
    // French AZERTY: letters follow the labels.
    {"AZERTY a", SDL_SCANCODE_Q, SDLK_a, false, -1, {KeyId::A, ShiftChange::AsHeld}},
    {"AZERTY q", SDL_SCANCODE_A, SDLK_q, false, -1, {KeyId::Q, ShiftChange::AsHeld}},
    {"AZERTY shift z", SDL_SCANCODE_W, SDLK_z, true, 'Z', {KeyId::Z, ShiftChange::AsHeld}},
    {"AZERTY m", SDL_SCANCODE_SEMICOLON, SDLK_m, false, -1, {KeyId::M, ShiftChange::AsHeld}},
    // ... the digit row types symbols unshifted (Shift is added) and digits shifted.
    {"AZERTY &", SDL_SCANCODE_1, SDLK_AMPERSAND, false, -1, {KeyId::Digit7, ShiftChange::Add}},
    {"AZERTY shift & typing 1", SDL_SCANCODE_1, SDLK_AMPERSAND, true, '1', {KeyId::Digit1, ShiftChange::Remove}},
    {"AZERTY e-acute", SDL_SCANCODE_2, 0xE9, false, -1, {KeyId::Digit2, ShiftChange::AsHeld}},
    {"AZERTY shift e-acute typing 2", SDL_SCANCODE_2, 0xE9, true, '2', {KeyId::Digit2, ShiftChange::Remove}},
    {"AZERTY shift & typing nothing", SDL_SCANCODE_1, SDLK_AMPERSAND, true, -1, {KeyId::Digit7, ShiftChange::AsHeld}},
    {"AZERTY ,", SDL_SCANCODE_M, SDLK_COMMA, false, -1, {KeyId::Comma, ShiftChange::AsHeld}},
    {"AZERTY shift , typing ?", SDL_SCANCODE_M, SDLK_COMMA, true, '?', {KeyId::Slash, ShiftChange::AsHeld}},
    {"AZERTY :", SDL_SCANCODE_PERIOD, SDLK_COLON, false, -1, {KeyId::Semicolon, ShiftChange::Add}},
    {"AZERTY !", SDL_SCANCODE_SLASH, SDLK_EXCLAIM, false, -1, {KeyId::Digit1, ShiftChange::Add}},
    {"ISO < key", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, false, -1, {KeyId::Comma, ShiftChange::Add}},
    // German QWERTZ: Y and Z change places; a non-ASCII key keeps its place.
    {"QWERTZ z", SDL_SCANCODE_Y, SDLK_z, false, -1, {KeyId::Z, ShiftChange::AsHeld}},
    {"QWERTZ y", SDL_SCANCODE_Z, SDLK_y, false, -1, {KeyId::Y, ShiftChange::AsHeld}},
    {"QWERTZ sharp s", SDL_SCANCODE_MINUS, 0xDF, false, -1, {KeyId::Minus, ShiftChange::AsHeld}},
    {"QWERTZ shift 7 typing /", SDL_SCANCODE_7, SDLK_7, true, '/', {KeyId::Slash, ShiftChange::Remove}},
    // A typed letter never overrides the layout key (the host's own Caps Lock plays no part).
    {"shift 1 typing a letter", SDL_SCANCODE_1, SDLK_1, true, 'X', {KeyId::Digit1, ShiftChange::AsHeld}},
};

// Checks only the choice of key and Shift change, with no keyboard involved; DeliveredKeys below
// carries the strokes through to the typed character.
TEST(KeyStrokeFor, FollowsTheUsersLayoutForPrintableCharacters) {
  for (const PressCase& c : kPresses) {
    SCOPED_TRACE(c.what);
    const KeyStroke stroke =
        hosts::desktop::KeyStrokeFor(c.scancode, c.layoutKey, c.shiftHeld, c.typed);
    EXPECT_EQ(stroke.key, c.expected.key);
    EXPECT_EQ(static_cast<int>(stroke.shift), static_cast<int>(c.expected.shift));
  }
}

// The PC's keyboard, with the locks as the game forces them (Caps Lock on), fed strokes.
class DeliveredKeys : public testing::Test {
 protected:
  // Keeps its locks and Shift state from one Type call to the next within a test, so a Shift left
  // down would change the strokes that follow.
  pc::Keyboard keyboard;
  void SetUp() override { keyboard.lockState = pc::lockbit::CapsLock; }

  // Presses like the host does (user's Shift held around it when asked) and reads the character.
  int Type(SDL_Scancode scancode, SDL_Keycode layoutKey, bool userShift, int typed = -1) {
    // The user's Shift goes down before the stroke and up after it, so that a Remove has a held
    // Shift to take away and give back.
    if (userShift) keyboard.KeyDown(KeyId::RightShift);
    hosts::DeliverKeyStroke(keyboard,
                            hosts::desktop::KeyStrokeFor(scancode, layoutKey, userShift, typed));
    if (userShift) keyboard.KeyUp(KeyId::RightShift);
    // EXPECT_TRUE does not end the function, so the return tests Waiting again and gives -1 rather
    // than taking a key from an empty buffer. The mask keeps the low byte, which holds the
    // character.
    EXPECT_TRUE(keyboard.Waiting());
    return keyboard.Waiting() ? keyboard.Pop() & 0xFF : -1;
  }
};

// The stroke for a letter carries no wish about its case; the PC's keyboard decides it. Caps Lock
// alone gives 'A', Caps Lock with Shift cancel out to 'a', and with the lock cleared the same
// press gives 'a'.
TEST_F(DeliveredKeys, LettersFollowThePcsCapsLock) {
  EXPECT_EQ(Type(SDL_SCANCODE_Q, SDLK_a, false), 'A');  // AZERTY A key
  EXPECT_EQ(Type(SDL_SCANCODE_Q, SDLK_a, true, 'a'), 'a');
  keyboard.lockState = 0;
  EXPECT_EQ(Type(SDL_SCANCODE_Q, SDLK_a, false), 'a');
}

// Whole path from the press to the character: AZERTY '&' becomes Shift and 7, Shift with the same
// key becomes a plain 1, and ':' becomes Shift and semicolon. Caps Lock is on throughout and must
// not touch these characters.
TEST_F(DeliveredKeys, AddedAndRemovedShiftTypeTheLayoutsCharacter) {
  EXPECT_EQ(Type(SDL_SCANCODE_1, SDLK_AMPERSAND, false), '&');
  EXPECT_EQ(Type(SDL_SCANCODE_1, SDLK_AMPERSAND, true, '1'), '1');
  EXPECT_EQ(Type(SDL_SCANCODE_PERIOD, SDLK_COLON, false), ':');
  // The user's Shift is held again afterwards and the added one is gone.
  keyboard.KeyDown(KeyId::LeftShift);
  // A stroke made by hand, without KeyStrokeFor, to see the Shift handling alone. With Shift left
  // down the 2 key would type '@'; taken away for the stroke, it types '2'.
  hosts::DeliverKeyStroke(keyboard, {KeyId::Digit2, ShiftChange::Remove});
  EXPECT_EQ(keyboard.Pop() & 0xFF, '2');
  // The Shift bit must come back on the same side, because the user still holds the left key and
  // will let go of that one.
  EXPECT_EQ(keyboard.lockState & pc::lockbit::LeftShift, pc::lockbit::LeftShift);
  keyboard.KeyUp(KeyId::LeftShift);
  hosts::DeliverKeyStroke(keyboard, {KeyId::Digit2, ShiftChange::Add});
  EXPECT_EQ(keyboard.Pop() & 0xFF, '@');
  // Both sides are looked at, so the check holds whichever Shift key the Add pressed. A bit left
  // set here would shift every later key.
  EXPECT_EQ(keyboard.lockState & (pc::lockbit::LeftShift | pc::lockbit::RightShift), 0);
}

// Ins also switches a state on the PC's keyboard, but it is not treated as a lock key, and neither
// is Shift.
TEST(IsLockKey, OnlyTheThreeLockKeys) {
  EXPECT_TRUE(hosts::IsLockKey(KeyId::CapsLock));
  EXPECT_TRUE(hosts::IsLockKey(KeyId::NumLock));
  EXPECT_TRUE(hosts::IsLockKey(KeyId::ScrollLock));
  EXPECT_FALSE(hosts::IsLockKey(KeyId::Ins));
  EXPECT_FALSE(hosts::IsLockKey(KeyId::LeftShift));
}

}  // namespace
