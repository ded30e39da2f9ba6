// The browser host's keys: the browser's key places to PC keys, the user's layout for printable
// characters as the browser reports them, and what the PC's keyboard finally types.
#include "hosts/web/web_keys.h"

#include <gtest/gtest.h>

#include "pc/keyboard.h"

namespace {

using pc::KeyId;
using hosts::KeyStroke;
using hosts::ShiftChange;

TEST(KeyForCode, MapsEveryPhysicalKeyOfThePc) {
  const struct {
    const char* code;
    KeyId key;
  } cases[] = {
      {"KeyA", KeyId::A},           {"KeyQ", KeyId::Q},           {"KeyZ", KeyId::Z},
      {"Digit1", KeyId::Digit1},    {"Digit9", KeyId::Digit9},    {"Digit0", KeyId::Digit0},
      {"F1", KeyId::F1},            {"F4", KeyId::F4},            {"F10", KeyId::F10},
      {"F11", KeyId::F11},          {"F12", KeyId::F12},          {"Enter", KeyId::Enter},
      {"Escape", KeyId::Esc},       {"Space", KeyId::Space},      {"Backspace", KeyId::Backspace},
      {"Tab", KeyId::Tab},          {"Minus", KeyId::Minus},      {"Equal", KeyId::Equals},
      {"BracketLeft", KeyId::LeftBracket}, {"BracketRight", KeyId::RightBracket},
      {"Semicolon", KeyId::Semicolon}, {"Quote", KeyId::Apostrophe}, {"Backquote", KeyId::Grave},
      {"Backslash", KeyId::Backslash}, {"Comma", KeyId::Comma},   {"Period", KeyId::Period},
      {"Slash", KeyId::Slash},      {"ArrowUp", KeyId::Up},       {"ArrowDown", KeyId::Down},
      {"ArrowLeft", KeyId::Left},   {"ArrowRight", KeyId::Right}, {"Home", KeyId::Home},
      {"End", KeyId::End},          {"PageUp", KeyId::PgUp},      {"PageDown", KeyId::PgDn},
      {"Insert", KeyId::Ins},       {"Delete", KeyId::Del},       {"Numpad0", KeyId::Kp0},
      {"Numpad5", KeyId::Kp5},      {"Numpad8", KeyId::Kp8},      {"NumpadDecimal", KeyId::KpPeriod},
      {"NumpadEnter", KeyId::KpEnter}, {"NumpadAdd", KeyId::KpPlus},
      {"NumpadSubtract", KeyId::KpMinus}, {"NumpadMultiply", KeyId::KpMultiply},
      {"NumpadDivide", KeyId::KpDivide}, {"CapsLock", KeyId::CapsLock},
      {"NumLock", KeyId::NumLock},  {"ScrollLock", KeyId::ScrollLock},
      {"ShiftLeft", KeyId::LeftShift}, {"ShiftRight", KeyId::RightShift},
      {"ControlLeft", KeyId::LeftCtrl}, {"ControlRight", KeyId::RightCtrl},
      {"AltLeft", KeyId::LeftAlt},  {"AltRight", KeyId::RightAlt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(hosts::web::KeyForCode(c.code), c.key);
  }
  // Keys the PC has not, and names no keyboard sends.
  for (const char* none : {"MetaLeft", "ContextMenu", "F13", "F0", "F24", "F1x", "IntlBackslash",
                           "Pause", "", "Key", "Keya", "KeyAA", "Digit", "Digit10", "Numpad",
                           "Unidentified"}) {
    SCOPED_TRACE(none);
    EXPECT_EQ(hosts::web::KeyForCode(none), std::nullopt);
  }
}

// One press as the browser reports it, and what it gives.
struct PressCase {
  const char* what;
  const char* code;
  int character;  // the event's one-character key, or -1
  bool shiftHeld;
  KeyStroke expected;
};

const PressCase kPresses[] = {
    // US layout.
    {"US a", "KeyA", 'a', false, {KeyId::A, ShiftChange::AsHeld}},
    {"US shift a", "KeyA", 'A', true, {KeyId::A, ShiftChange::AsHeld}},
    {"US a with the host's Caps Lock", "KeyA", 'A', false, {KeyId::A, ShiftChange::AsHeld}},
    {"US 1", "Digit1", '1', false, {KeyId::Digit1, ShiftChange::AsHeld}},
    {"US shift 1", "Digit1", '!', true, {KeyId::Digit1, ShiftChange::AsHeld}},
    {"US shift ;", "Semicolon", ':', true, {KeyId::Semicolon, ShiftChange::AsHeld}},
    {"US space", "Space", ' ', false, {KeyId::Space, ShiftChange::AsHeld}},
    // Keys without a character go by their place.
    {"enter", "Enter", -1, false, {KeyId::Enter, ShiftChange::AsHeld}},
    {"F4", "F4", -1, false, {KeyId::F4, ShiftChange::AsHeld}},
    {"up", "ArrowUp", -1, false, {KeyId::Up, ShiftChange::AsHeld}},
    {"delete", "Delete", -1, false, {KeyId::Del, ShiftChange::AsHeld}},
    // Keypad keys go by their place even when the browser's Num Lock types a digit.
    {"keypad 8 typing 8", "Numpad8", '8', false, {KeyId::Kp8, ShiftChange::AsHeld}},
    {"keypad . typing ,", "NumpadDecimal", ',', false, {KeyId::KpPeriod, ShiftChange::AsHeld}},
    {"keypad + typing +", "NumpadAdd", '+', false, {KeyId::KpPlus, ShiftChange::AsHeld}},
    // French AZERTY: letters follow the labels; the digit row types symbols unshifted.
    {"AZERTY a", "KeyQ", 'a', false, {KeyId::A, ShiftChange::AsHeld}},
    {"AZERTY shift z", "KeyW", 'Z', true, {KeyId::Z, ShiftChange::AsHeld}},
    {"AZERTY m", "Semicolon", 'm', false, {KeyId::M, ShiftChange::AsHeld}},
    {"AZERTY &", "Digit1", '&', false, {KeyId::Digit7, ShiftChange::Add}},
    {"AZERTY shift & typing 1", "Digit1", '1', true, {KeyId::Digit1, ShiftChange::Remove}},
    {"AZERTY e-acute", "Digit2", 0xE9, false, {KeyId::Digit2, ShiftChange::AsHeld}},
    {"AZERTY :", "Period", ':', false, {KeyId::Semicolon, ShiftChange::Add}},
    {"AZERTY shift , typing ?", "KeyM", '?', true, {KeyId::Slash, ShiftChange::AsHeld}},
    {"ISO < key", "IntlBackslash", '<', false, {KeyId::Comma, ShiftChange::Add}},
    // German QWERTZ: Y and Z change places; a shifted key that types nothing US keeps its place.
    {"QWERTZ z", "KeyY", 'z', false, {KeyId::Z, ShiftChange::AsHeld}},
    {"QWERTZ shift 7 typing /", "Digit7", '/', true, {KeyId::Slash, ShiftChange::Remove}},
    {"QWERTZ shift 3 typing section sign", "Digit3", 0xA7, true, {KeyId::Digit3, ShiftChange::AsHeld}},
    // Nothing the PC knows: the press gives nothing.
    {"windows key", "MetaLeft", -1, false, {KeyId::None, ShiftChange::AsHeld}},
    {"unknown place typing euro", "", 0x20AC, false, {KeyId::None, ShiftChange::AsHeld}},
    {"unknown place typing nothing", "Lang1", -1, false, {KeyId::None, ShiftChange::AsHeld}},
};

TEST(KeyStrokeForWebKey, FollowsTheUsersLayoutForPrintableCharacters) {
  for (const PressCase& c : kPresses) {
    SCOPED_TRACE(c.what);
    const KeyStroke stroke = hosts::web::KeyStrokeForWebKey(c.code, c.character, c.shiftHeld);
    EXPECT_EQ(stroke.key, c.expected.key);
    EXPECT_EQ(static_cast<int>(stroke.shift), static_cast<int>(c.expected.shift));
  }
}

// What the PC types for browser presses, with Caps Lock on as the game forces it.
TEST(KeyStrokeForWebKey, TypesTheLayoutsCharacterOnThePc) {
  pc::Keyboard keyboard;
  keyboard.lockState = pc::lockbit::CapsLock;
  auto type = [&keyboard](const char* code, int character, bool userShift) {
    if (userShift) keyboard.KeyDown(KeyId::RightShift);
    hosts::DeliverKeyStroke(keyboard, hosts::web::KeyStrokeForWebKey(code, character, userShift));
    if (userShift) keyboard.KeyUp(KeyId::RightShift);
    return keyboard.Waiting() ? keyboard.Pop() & 0xFF : -1;
  };
  EXPECT_EQ(type("KeyQ", 'a', false), 'A');  // AZERTY A key, the PC's Caps Lock
  EXPECT_EQ(type("KeyQ", 'A', true), 'a');
  EXPECT_EQ(type("Digit1", '&', false), '&');
  EXPECT_EQ(type("Digit1", '1', true), '1');
  EXPECT_EQ(type("Digit7", '/', true), '/');
  EXPECT_EQ(type("Numpad8", '8', false), 0);  // up arrow: the PC's Num Lock is off
  EXPECT_EQ(type("MetaLeft", -1, false), -1);
  EXPECT_EQ(keyboard.lockState & (pc::lockbit::LeftShift | pc::lockbit::RightShift), 0);
}

}  // namespace
