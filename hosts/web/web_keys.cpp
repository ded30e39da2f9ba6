// The table of the browser's key places, and the layout rule applied to browser key events.
#include "hosts/web/web_keys.h"

namespace pc {

namespace {

struct CodeKey {
  std::string_view code;
  KeyId key;
};

constexpr CodeKey kCodeKeys[] = {
    {"Escape", KeyId::Esc},
    {"Minus", KeyId::Minus},
    {"Equal", KeyId::Equals},
    {"Backspace", KeyId::Backspace},
    {"Tab", KeyId::Tab},
    {"BracketLeft", KeyId::LeftBracket},
    {"BracketRight", KeyId::RightBracket},
    {"Enter", KeyId::Enter},
    {"Semicolon", KeyId::Semicolon},
    {"Quote", KeyId::Apostrophe},
    {"Backquote", KeyId::Grave},
    {"Backslash", KeyId::Backslash},  // also the ISO key in the backslash key's place
    {"Comma", KeyId::Comma},
    {"Period", KeyId::Period},
    {"Slash", KeyId::Slash},
    {"Space", KeyId::Space},
    {"CapsLock", KeyId::CapsLock},
    {"F11", KeyId::F11},
    {"F12", KeyId::F12},
    {"ScrollLock", KeyId::ScrollLock},
    {"Insert", KeyId::Ins},
    {"Home", KeyId::Home},
    {"PageUp", KeyId::PgUp},
    {"Delete", KeyId::Del},
    {"End", KeyId::End},
    {"PageDown", KeyId::PgDn},
    {"ArrowRight", KeyId::Right},
    {"ArrowLeft", KeyId::Left},
    {"ArrowDown", KeyId::Down},
    {"ArrowUp", KeyId::Up},
    {"NumLock", KeyId::NumLock},
    {"NumpadDivide", KeyId::KpDivide},
    {"NumpadMultiply", KeyId::KpMultiply},
    {"NumpadSubtract", KeyId::KpMinus},
    {"NumpadAdd", KeyId::KpPlus},
    {"NumpadEnter", KeyId::KpEnter},
    {"Numpad1", KeyId::Kp1},
    {"Numpad2", KeyId::Kp2},
    {"Numpad3", KeyId::Kp3},
    {"Numpad4", KeyId::Kp4},
    {"Numpad5", KeyId::Kp5},
    {"Numpad6", KeyId::Kp6},
    {"Numpad7", KeyId::Kp7},
    {"Numpad8", KeyId::Kp8},
    {"Numpad9", KeyId::Kp9},
    {"Numpad0", KeyId::Kp0},
    {"NumpadDecimal", KeyId::KpPeriod},
    {"ControlLeft", KeyId::LeftCtrl},
    {"ShiftLeft", KeyId::LeftShift},
    {"AltLeft", KeyId::LeftAlt},
    {"ControlRight", KeyId::RightCtrl},
    {"ShiftRight", KeyId::RightShift},
    {"AltRight", KeyId::RightAlt},
};

}  // namespace

std::optional<KeyId> KeyForCode(std::string_view code) {
  // "KeyA" to "KeyZ", "Digit0" to "Digit9", "F1" to "F10".
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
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
    if (number >= 1 && number <= 10) {
      return static_cast<KeyId>(static_cast<int>(KeyId::F1) + number - 1);
    }
  }
  for (const CodeKey& entry : kCodeKeys) {
    if (entry.code == code) return entry.key;
  }
  return std::nullopt;
}

KeyStroke KeyStrokeForWebKey(std::string_view code, int character, bool shiftHeld) {
  const bool keypad = code.substr(0, 6) == "Numpad";
  if (!keypad && character >= 0) {
    // The browser gives the character with the modifiers applied: a letter of either case is
    // the layout's letter; a shifted non-letter does not tell the key's unshifted character.
    int layoutCharacter = character;
    if (character >= 'A' && character <= 'Z') {
      layoutCharacter = character - 'A' + 'a';
    } else if (shiftHeld && !(character >= 'a' && character <= 'z')) {
      layoutCharacter = -1;
    }
    if (auto stroke = LayoutKeyStroke(layoutCharacter, shiftHeld, character)) return *stroke;
  }
  if (auto key = KeyForCode(code)) return {*key, ShiftChange::AsHeld};
  return {};
}

}  // namespace pc
