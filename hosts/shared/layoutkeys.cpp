// The US characters table and the layout rule for one key press.
#include "hosts/shared/layoutkeys.h"

namespace pc {

namespace {

// Letter keys in alphabetical order.
constexpr KeyId kLetterKeys[26] = {
    KeyId::A, KeyId::B, KeyId::C, KeyId::D, KeyId::E, KeyId::F, KeyId::G, KeyId::H, KeyId::I,
    KeyId::J, KeyId::K, KeyId::L, KeyId::M, KeyId::N, KeyId::O, KeyId::P, KeyId::Q, KeyId::R,
    KeyId::S, KeyId::T, KeyId::U, KeyId::V, KeyId::W, KeyId::X, KeyId::Y, KeyId::Z};

// The digit row, 1 to 0 as on the keyboard.
constexpr KeyId kDigitRowKeys[10] = {KeyId::Digit1, KeyId::Digit2, KeyId::Digit3, KeyId::Digit4,
                                     KeyId::Digit5, KeyId::Digit6, KeyId::Digit7, KeyId::Digit8,
                                     KeyId::Digit9, KeyId::Digit0};

// The US characters of the keys that are neither letters nor digits: unshifted, shifted.
struct PunctuationKey {
  KeyId key;
  char normal, shifted;
};
constexpr PunctuationKey kPunctuationKeys[] = {
    {KeyId::Minus, '-', '_'},       {KeyId::Equals, '=', '+'},
    {KeyId::LeftBracket, '[', '{'}, {KeyId::RightBracket, ']', '}'},
    {KeyId::Semicolon, ';', ':'},   {KeyId::Apostrophe, '\'', '"'},
    {KeyId::Grave, '`', '~'},       {KeyId::Backslash, '\\', '|'},
    {KeyId::Comma, ',', '<'},       {KeyId::Period, '.', '>'},
    {KeyId::Slash, '/', '?'},
};
constexpr char kShiftedDigitRow[] = "!@#$%^&*()";  // Shift with 1, 2, ... 9, 0

bool IsPrintableAscii(int c) { return c >= 32 && c <= 126; }
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::optional<CharacterKey> KeyForCharacter(int character) {
  if (character >= 'a' && character <= 'z') return CharacterKey{kLetterKeys[character - 'a'], false};
  if (character >= 'A' && character <= 'Z') return CharacterKey{kLetterKeys[character - 'A'], true};
  if (character == '0') return CharacterKey{KeyId::Digit0, false};
  if (character >= '1' && character <= '9') {
    return CharacterKey{kDigitRowKeys[character - '1'], false};
  }
  if (character == ' ') return CharacterKey{KeyId::Space, false};
  for (int i = 0; i < 10; ++i) {
    if (kShiftedDigitRow[i] == character) return CharacterKey{kDigitRowKeys[i], true};
  }
  for (const PunctuationKey& p : kPunctuationKeys) {
    if (p.normal == character) return CharacterKey{p.key, false};
    if (p.shifted == character) return CharacterKey{p.key, true};
  }
  return std::nullopt;
}

std::optional<KeyStroke> LayoutKeyStroke(int layoutCharacter, bool shiftHeld, int typedCharacter) {
  // Letters: the layout's letter, Shift and the PC's Caps Lock decide the case.
  if (layoutCharacter >= 'a' && layoutCharacter <= 'z') {
    return KeyStroke{kLetterKeys[layoutCharacter - 'a'], ShiftChange::AsHeld};
  }
  // Shifted, the layout's own character for the key is the one the host typed.
  if (shiftHeld && IsPrintableAscii(typedCharacter) && !IsLetter(typedCharacter)) {
    if (auto typed = KeyForCharacter(typedCharacter)) {
      return KeyStroke{typed->key, typed->shifted ? ShiftChange::AsHeld : ShiftChange::Remove};
    }
  }
  if (IsPrintableAscii(layoutCharacter)) {
    if (auto unshifted = KeyForCharacter(layoutCharacter)) {
      const bool add = unshifted->shifted && !shiftHeld;
      return KeyStroke{unshifted->key, add ? ShiftChange::Add : ShiftChange::AsHeld};
    }
  }
  return std::nullopt;
}

void DeliverKeyStroke(Keyboard& keyboard, const KeyStroke& stroke) {
  if (stroke.key == KeyId::None) return;
  switch (stroke.shift) {
    case ShiftChange::AsHeld:
      keyboard.KeyDown(stroke.key);
      break;
    case ShiftChange::Add:
      keyboard.KeyDown(KeyId::LeftShift);
      keyboard.KeyDown(stroke.key);
      keyboard.KeyUp(KeyId::LeftShift);
      break;
    case ShiftChange::Remove: {
      const std::uint8_t held = keyboard.lockState & (lockbit::LeftShift | lockbit::RightShift);
      keyboard.KeyUp(KeyId::LeftShift);
      keyboard.KeyUp(KeyId::RightShift);
      keyboard.KeyDown(stroke.key);
      if (held & lockbit::LeftShift) keyboard.KeyDown(KeyId::LeftShift);
      if (held & lockbit::RightShift) keyboard.KeyDown(KeyId::RightShift);
      break;
    }
  }
}

bool IsLockKey(KeyId key) {
  return key == KeyId::CapsLock || key == KeyId::NumLock || key == KeyId::ScrollLock;
}

}  // namespace pc
