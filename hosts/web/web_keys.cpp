// The table of the browser's key places, and the layout rule applied to browser key events.
#include "hosts/web/web_keys.h"

namespace hosts::web {

namespace {

// Turns a browser key event into a PC key in two ways. A character typed outside the keypad is
// first offered to the shared layout rule; when that yields no stroke, or there is no character,
// the key's place name decides. Place names of letters, digits and F1 to F10 are worked out by
// pattern, and others are looked up in a constant table. Nothing is kept between calls: the caller
// passes in the Shift state.
struct CodeKey {
  std::string_view code;
  pc::KeyId key;
};

constexpr CodeKey kCodeKeys[] = {
    {"Escape", pc::KeyId::Esc},
    {"Minus", pc::KeyId::Minus},
    {"Equal", pc::KeyId::Equals},
    {"Backspace", pc::KeyId::Backspace},
    {"Tab", pc::KeyId::Tab},
    {"BracketLeft", pc::KeyId::LeftBracket},
    {"BracketRight", pc::KeyId::RightBracket},
    {"Enter", pc::KeyId::Enter},
    {"Semicolon", pc::KeyId::Semicolon},
    {"Quote", pc::KeyId::Apostrophe},
    {"Backquote", pc::KeyId::Grave},
    {"Backslash", pc::KeyId::Backslash},  // also the ISO key in the backslash key's place
    {"Comma", pc::KeyId::Comma},
    {"Period", pc::KeyId::Period},
    {"Slash", pc::KeyId::Slash},
    {"Space", pc::KeyId::Space},
    {"CapsLock", pc::KeyId::CapsLock},
    {"F11", pc::KeyId::F11},
    {"F12", pc::KeyId::F12},
    {"ScrollLock", pc::KeyId::ScrollLock},
    {"Insert", pc::KeyId::Ins},
    {"Home", pc::KeyId::Home},
    {"PageUp", pc::KeyId::PgUp},
    {"Delete", pc::KeyId::Del},
    {"End", pc::KeyId::End},
    {"PageDown", pc::KeyId::PgDn},
    {"ArrowRight", pc::KeyId::Right},
    {"ArrowLeft", pc::KeyId::Left},
    {"ArrowDown", pc::KeyId::Down},
    {"ArrowUp", pc::KeyId::Up},
    {"NumLock", pc::KeyId::NumLock},
    {"NumpadDivide", pc::KeyId::KpDivide},
    {"NumpadMultiply", pc::KeyId::KpMultiply},
    {"NumpadSubtract", pc::KeyId::KpMinus},
    {"NumpadAdd", pc::KeyId::KpPlus},
    {"NumpadEnter", pc::KeyId::KpEnter},
    {"Numpad1", pc::KeyId::Kp1},
    {"Numpad2", pc::KeyId::Kp2},
    {"Numpad3", pc::KeyId::Kp3},
    {"Numpad4", pc::KeyId::Kp4},
    {"Numpad5", pc::KeyId::Kp5},
    {"Numpad6", pc::KeyId::Kp6},
    {"Numpad7", pc::KeyId::Kp7},
    {"Numpad8", pc::KeyId::Kp8},
    {"Numpad9", pc::KeyId::Kp9},
    {"Numpad0", pc::KeyId::Kp0},
    {"NumpadDecimal", pc::KeyId::KpPeriod},
    {"ControlLeft", pc::KeyId::LeftCtrl},
    {"ShiftLeft", pc::KeyId::LeftShift},
    {"AltLeft", pc::KeyId::LeftAlt},
    {"ControlRight", pc::KeyId::RightCtrl},
    {"ShiftRight", pc::KeyId::RightShift},
    {"AltRight", pc::KeyId::RightAlt},
};

}  // namespace

std::optional<pc::KeyId> KeyForCode(std::string_view code) {
  // "KeyA" to "KeyZ", "Digit0" to "Digit9", "F1" to "F10".
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    // Place names carry capitals, so "KeyQ" is looked up as 'q'.
    return KeyForCharacter(code[3] - 'A' + 'a')->key;
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return KeyForCharacter(code[5])->key;
  }
  if ((code.size() == 2 || code.size() == 3) && code[0] == 'F') {
    int number = 0;
    for (char c : code.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    // "F10" gives F1 + 9, which needs F1 to F10 to be consecutive in KeyId; 11 and 12 fail this
    // test and go on to the table.
    if (number >= 1 && number <= 10) {
      return static_cast<pc::KeyId>(static_cast<int>(pc::KeyId::F1) + number - 1);
    }
  }
  for (const CodeKey& entry : kCodeKeys) {
    if (entry.code == code) return entry.key;
  }
  return std::nullopt;
}

KeyStroke KeyStrokeForWebKey(std::string_view code, int character, bool shiftHeld) {
  // Without this test "Numpad8" with the character '8' would reach the layout rule as a typed
  // digit.
  const bool keypad = code.substr(0, 6) == "Numpad";
  if (!keypad && character >= 0) {
    // The browser gives the character with the modifiers applied: a letter of either case is
    // the layout's letter; a shifted non-letter does not tell the key's unshifted character.
    int layoutCharacter = character;
    // Caps Lock or Shift may have made the capital: 'A' becomes 'a' either way, and Shift stays a
    // separate argument.
    if (character >= 'A' && character <= 'Z') {
      layoutCharacter = character - 'A' + 'a';
    } else if (shiftHeld && !(character >= 'a' && character <= 'z')) {
      // With Shift held, '!' gives -1 as the unshifted character but is still passed on as the
      // typed one.
      layoutCharacter = -1;
    }
    if (auto stroke = LayoutKeyStroke(layoutCharacter, shiftHeld, character)) return *stroke;
  }
  if (auto key = KeyForCode(code)) return {*key, ShiftChange::AsHeld};
  // Neither the layout nor the place gave a key, so the caller gets a default stroke, not an
  // error.
  return {};
}

}  // namespace hosts::web
