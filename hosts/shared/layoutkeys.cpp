// The US characters table and the layout rule for one key press.
#include "hosts/shared/layoutkeys.h"

namespace hosts {

namespace {

// Letter keys in alphabetical order.
constexpr pc::KeyId kLetterKeys[26] = {
    pc::KeyId::A, pc::KeyId::B, pc::KeyId::C, pc::KeyId::D, pc::KeyId::E, pc::KeyId::F,
    pc::KeyId::G, pc::KeyId::H, pc::KeyId::I, pc::KeyId::J, pc::KeyId::K, pc::KeyId::L,
    pc::KeyId::M, pc::KeyId::N, pc::KeyId::O, pc::KeyId::P, pc::KeyId::Q, pc::KeyId::R,
    pc::KeyId::S, pc::KeyId::T, pc::KeyId::U, pc::KeyId::V, pc::KeyId::W, pc::KeyId::X,
    pc::KeyId::Y, pc::KeyId::Z};

// The digit row, 1 to 0 as on the keyboard.
constexpr pc::KeyId kDigitRowKeys[10] = {
    pc::KeyId::Digit1, pc::KeyId::Digit2, pc::KeyId::Digit3, pc::KeyId::Digit4, pc::KeyId::Digit5,
    pc::KeyId::Digit6, pc::KeyId::Digit7, pc::KeyId::Digit8, pc::KeyId::Digit9, pc::KeyId::Digit0};

// The US characters of the keys that are neither letters nor digits: unshifted, shifted.
struct PunctuationKey {
  pc::KeyId key;
  char normal, shifted;
};
// No character stands twice in this table or the digit row's, so the search order in
// KeyForCharacter does not change its answer.
constexpr PunctuationKey kPunctuationKeys[] = {
    {pc::KeyId::Minus, '-', '_'},       {pc::KeyId::Equals, '=', '+'},
    {pc::KeyId::LeftBracket, '[', '{'}, {pc::KeyId::RightBracket, ']', '}'},
    {pc::KeyId::Semicolon, ';', ':'},   {pc::KeyId::Apostrophe, '\'', '"'},
    {pc::KeyId::Grave, '`', '~'},       {pc::KeyId::Backslash, '\\', '|'},
    {pc::KeyId::Comma, ',', '<'},       {pc::KeyId::Period, '.', '>'},
    {pc::KeyId::Slash, '/', '?'},
};
// Entry i belongs to kDigitRowKeys[i], so both arrays must keep the same order: ')' is entry 9,
// the key Digit0.
constexpr char kShiftedDigitRow[] = "!@#$%^&*()";  // Shift with 1, 2, ... 9, 0

bool IsPrintableAscii(int c) { return c >= 32 && c <= 126; }
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::optional<CharacterKey> KeyForCharacter(int character) {
  if (character >= 'a' && character <= 'z') return CharacterKey{kLetterKeys[character - 'a'], false};
  if (character >= 'A' && character <= 'Z') return CharacterKey{kLetterKeys[character - 'A'], true};
  if (character == '0') return CharacterKey{pc::KeyId::Digit0, false};
  // The row starts at 1, so '7' is entry 6; '0' comes before '9' in ASCII but last in the row,
  // hence its own case above.
  if (character >= '1' && character <= '9') {
    return CharacterKey{kDigitRowKeys[character - '1'], false};
  }
  if (character == ' ') return CharacterKey{pc::KeyId::Space, false};
  // Stops at ten, before the string's closing zero, so character 0 finds no key.
  for (int i = 0; i < 10; ++i) {
    if (kShiftedDigitRow[i] == character) return CharacterKey{kDigitRowKeys[i], true};
  }
  for (const PunctuationKey& p : kPunctuationKeys) {
    if (p.normal == character) return CharacterKey{p.key, false};
    if (p.shifted == character) return CharacterKey{p.key, true};
  }
  return std::nullopt;
}

// The order of the cases matters: letters first, then what a shifted key really typed, and last
// the key's unshifted character.
std::optional<KeyStroke> LayoutKeyStroke(int layoutCharacter, bool shiftHeld, int typedCharacter) {
  // Letters: the layout's letter, Shift and the PC's Caps Lock decide the case.
  if (layoutCharacter >= 'a' && layoutCharacter <= 'z') {
    // The typed character is not looked at here, so the host's Caps Lock cannot change the stroke.
    return KeyStroke{kLetterKeys[layoutCharacter - 'a'], ShiftChange::AsHeld};
  }
  // Shifted, the layout's own character for the key is the one the host typed.
  if (shiftHeld && IsPrintableAscii(typedCharacter) && !IsLetter(typedCharacter)) {
    if (auto typed = KeyForCharacter(typedCharacter)) {
      // The user already holds Shift, so it stays for a character that needs it on the US keys and
      // goes for one that does not. On a German layout Shift+7 types '/', which becomes Slash with
      // Shift removed; Shift+2 types '"', which becomes Apostrophe with Shift as held.
      return KeyStroke{typed->key, typed->shifted ? ShiftChange::AsHeld : ShiftChange::Remove};
    }
  }
  // Reached without Shift, or when the typed character was a letter or not printable ASCII.
  if (IsPrintableAscii(layoutCharacter)) {
    if (auto unshifted = KeyForCharacter(layoutCharacter)) {
      // A layout key that gives '!' unshifted needs Digit1 with Shift added; if Shift is already
      // held, nothing is added.
      const bool add = unshifted->shifted && !shiftHeld;
      return KeyStroke{unshifted->key, add ? ShiftChange::Add : ShiftChange::AsHeld};
    }
  }
  // A letter such as é lies outside ASCII and ends here, as does an unknown key (-1).
  return std::nullopt;
}

// Gives the stroke's key down only; its release is not part of the stroke.
void DeliverKeyStroke(pc::Keyboard& keyboard, const KeyStroke& stroke) {
  if (stroke.key == pc::KeyId::None) return;
  switch (stroke.shift) {
    case ShiftChange::AsHeld:
      keyboard.KeyDown(stroke.key);
      break;
    case ShiftChange::Add:
      keyboard.KeyDown(pc::KeyId::LeftShift);
      keyboard.KeyDown(stroke.key);
      keyboard.KeyUp(pc::KeyId::LeftShift);
      break;
    case ShiftChange::Remove: {
      // Read before the releases, so that the same Shift keys, and no others, are pressed again
      // after the key.
      const std::uint8_t held =
          keyboard.lockState & (pc::lockbit::LeftShift | pc::lockbit::RightShift);
      keyboard.KeyUp(pc::KeyId::LeftShift);
      keyboard.KeyUp(pc::KeyId::RightShift);
      keyboard.KeyDown(stroke.key);
      if (held & pc::lockbit::LeftShift) keyboard.KeyDown(pc::KeyId::LeftShift);
      if (held & pc::lockbit::RightShift) keyboard.KeyDown(pc::KeyId::RightShift);
      break;
    }
  }
}

bool IsLockKey(pc::KeyId key) {
  return key == pc::KeyId::CapsLock || key == pc::KeyId::NumLock || key == pc::KeyId::ScrollLock;
}

}  // namespace hosts
