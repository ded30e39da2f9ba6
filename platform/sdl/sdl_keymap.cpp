// The scancode table, the US characters table and the layout rule for one key press.
#include "platform/sdl/sdl_keymap.h"

#include <utility>

namespace pc {

namespace {

// Pairs one SDL key position with the PC key delivered for it.
struct ScancodeKey {
  SDL_Scancode scancode;
  KeyId key;
};

// Searched from the top by KeyForScancode. Letters, the digit row and F1 to F10 are absent because
// that function works them out from their scancode ranges; a key outside those ranges needs an
// entry here to be found by position.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, KeyId::Esc},
    {SDL_SCANCODE_MINUS, KeyId::Minus},
    {SDL_SCANCODE_EQUALS, KeyId::Equals},
    {SDL_SCANCODE_BACKSPACE, KeyId::Backspace},
    {SDL_SCANCODE_TAB, KeyId::Tab},
    {SDL_SCANCODE_LEFTBRACKET, KeyId::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyId::RightBracket},
    {SDL_SCANCODE_RETURN, KeyId::Enter},
    {SDL_SCANCODE_SEMICOLON, KeyId::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyId::Apostrophe},
    {SDL_SCANCODE_GRAVE, KeyId::Grave},
    {SDL_SCANCODE_BACKSLASH, KeyId::Backslash},
    {SDL_SCANCODE_NONUSHASH, KeyId::Backslash},  // the ISO key in the backslash key's place
    {SDL_SCANCODE_COMMA, KeyId::Comma},
    {SDL_SCANCODE_PERIOD, KeyId::Period},
    {SDL_SCANCODE_SLASH, KeyId::Slash},
    {SDL_SCANCODE_SPACE, KeyId::Space},
    {SDL_SCANCODE_CAPSLOCK, KeyId::CapsLock},
    {SDL_SCANCODE_F11, KeyId::F11},
    {SDL_SCANCODE_F12, KeyId::F12},
    {SDL_SCANCODE_SCROLLLOCK, KeyId::ScrollLock},
    {SDL_SCANCODE_INSERT, KeyId::Ins},
    {SDL_SCANCODE_HOME, KeyId::Home},
    {SDL_SCANCODE_PAGEUP, KeyId::PgUp},
    {SDL_SCANCODE_DELETE, KeyId::Del},
    {SDL_SCANCODE_END, KeyId::End},
    {SDL_SCANCODE_PAGEDOWN, KeyId::PgDn},
    {SDL_SCANCODE_RIGHT, KeyId::Right},
    {SDL_SCANCODE_LEFT, KeyId::Left},
    {SDL_SCANCODE_DOWN, KeyId::Down},
    {SDL_SCANCODE_UP, KeyId::Up},
    {SDL_SCANCODE_NUMLOCKCLEAR, KeyId::NumLock},
    {SDL_SCANCODE_KP_DIVIDE, KeyId::KpDivide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyId::KpMultiply},
    {SDL_SCANCODE_KP_MINUS, KeyId::KpMinus},
    {SDL_SCANCODE_KP_PLUS, KeyId::KpPlus},
    {SDL_SCANCODE_KP_ENTER, KeyId::KpEnter},
    {SDL_SCANCODE_KP_1, KeyId::Kp1},
    {SDL_SCANCODE_KP_2, KeyId::Kp2},
    {SDL_SCANCODE_KP_3, KeyId::Kp3},
    {SDL_SCANCODE_KP_4, KeyId::Kp4},
    {SDL_SCANCODE_KP_5, KeyId::Kp5},
    {SDL_SCANCODE_KP_6, KeyId::Kp6},
    {SDL_SCANCODE_KP_7, KeyId::Kp7},
    {SDL_SCANCODE_KP_8, KeyId::Kp8},
    {SDL_SCANCODE_KP_9, KeyId::Kp9},
    {SDL_SCANCODE_KP_0, KeyId::Kp0},
    {SDL_SCANCODE_KP_PERIOD, KeyId::KpPeriod},
    {SDL_SCANCODE_LCTRL, KeyId::LeftCtrl},
    {SDL_SCANCODE_LSHIFT, KeyId::LeftShift},
    {SDL_SCANCODE_LALT, KeyId::LeftAlt},
    {SDL_SCANCODE_RCTRL, KeyId::RightCtrl},
    {SDL_SCANCODE_RSHIFT, KeyId::RightShift},
    {SDL_SCANCODE_RALT, KeyId::RightAlt},
};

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
// KeyForCharacter searches both characters of each entry, and the column that matches decides
// whether Shift is needed: '-' gives Minus without it, '_' gives Minus with it.
constexpr PunctuationKey kPunctuationKeys[] = {
    {KeyId::Minus, '-', '_'},       {KeyId::Equals, '=', '+'},
    {KeyId::LeftBracket, '[', '{'}, {KeyId::RightBracket, ']', '}'},
    {KeyId::Semicolon, ';', ':'},   {KeyId::Apostrophe, '\'', '"'},
    {KeyId::Grave, '`', '~'},       {KeyId::Backslash, '\\', '|'},
    {KeyId::Comma, ',', '<'},       {KeyId::Period, '.', '>'},
    {KeyId::Slash, '/', '?'},
};
// Must stay in step with kDigitRowKeys, as one index serves both: '!' at 0 belongs to Digit1 and
// ')' at 9 to Digit0.
constexpr char kShiftedDigitRow[] = "!@#$%^&*()";  // Shift with 1, 2, ... 9, 0

// Also turns down -1, the value for a press that typed nothing.
bool IsPrintableAscii(int c) { return c >= 32 && c <= 126; }
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A keycode that stands for a character the key types (not a named key such as F1 or keypad 8).
bool IsCharacterKeycode(SDL_Keycode key) {
  // SDL sets the mask bit in keycodes made from a scancode, such as F1. The lower bound leaves out
  // Enter, Tab, Esc and Backspace; Delete is 127 and has to be excluded by name. Characters beyond
  // ASCII, such as é, still pass.
  return (key & SDLK_SCANCODE_MASK) == 0 && key >= 32 && key != SDLK_DELETE;
}

}  // namespace

// Uses position alone, whatever the layout prints on the key. Ranges are tried first, then the
// table; an unlisted position gives nullopt.
std::optional<KeyId> KeyForScancode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return kLetterKeys[scancode - SDL_SCANCODE_A];
  }
  // SDL numbers this row 1 to 9 and then 0, so the 0 key lands at index 9, matching kDigitRowKeys.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    return kDigitRowKeys[scancode - SDL_SCANCODE_1];
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    // Relies on KeyId numbering F1 to F10 consecutively; F3 is F1 plus 2.
    return static_cast<KeyId>(static_cast<int>(KeyId::F1) + (scancode - SDL_SCANCODE_F1));
  }
  for (const ScancodeKey& entry : kScancodeKeys) {
    if (entry.scancode == scancode) return entry.key;
  }
  return std::nullopt;
}

// The reverse of typing on a US keyboard: which key, with or without Shift, produces the
// character. Characters that no US key types, control codes among them, give nullopt.
std::optional<CharacterKey> KeyForCharacter(int character) {
  if (character >= 'a' && character <= 'z') return CharacterKey{kLetterKeys[character - 'a'], false};
  if (character >= 'A' && character <= 'Z') return CharacterKey{kLetterKeys[character - 'A'], true};
  // Handled apart because 0 sits at the end of the row; '0' - '1' would index before the array.
  if (character == '0') return CharacterKey{KeyId::Digit0, false};
  if (character >= '1' && character <= '9') {
    return CharacterKey{kDigitRowKeys[character - '1'], false};
  }
  if (character == ' ') return CharacterKey{KeyId::Space, false};
  // Stops at ten so that the string's terminating zero is never compared; otherwise character 0
  // would match and index past the digit keys.
  for (int i = 0; i < 10; ++i) {
    if (kShiftedDigitRow[i] == character) return CharacterKey{kDigitRowKeys[i], true};
  }
  for (const PunctuationKey& p : kPunctuationKeys) {
    if (p.normal == character) return CharacterKey{p.key, false};
    if (p.shifted == character) return CharacterKey{p.key, true};
  }
  return std::nullopt;
}

// Tries the layout's letter first, then the character actually typed with Shift, then the layout's
// unshifted character, and last the key's position. On a French layout the key in the US Q
// position has keycode 'a' and so gives A.
KeyStroke KeyStrokeFor(SDL_Scancode scancode, SDL_Keycode layoutKey, bool shiftHeld,
                       int typedCharacter) {
  // Letters: the layout's letter, Shift and the PC's Caps Lock decide the case.
  if (layoutKey >= 'a' && layoutKey <= 'z') return {kLetterKeys[layoutKey - 'a'], ShiftChange::AsHeld};

  if (IsCharacterKeycode(layoutKey)) {
    // Shifted, the layout's own character for the key is the one the host typed.
    if (shiftHeld && IsPrintableAscii(typedCharacter) && !IsLetter(typedCharacter)) {
      // Shift is known to be down here. On a German layout Shift+7 types '/', which the US Slash
      // key gives unshifted, so Shift is removed; Shift+2 types '"', which is a shifted
      // Apostrophe, so Shift stays.
      if (auto typed = KeyForCharacter(typedCharacter)) {
        return {typed->key, typed->shifted ? ShiftChange::AsHeld : ShiftChange::Remove};
      }
    }
    if (IsPrintableAscii(layoutKey)) {
      if (auto unshifted = KeyForCharacter(layoutKey)) {
        // A French layout's 1 key types '&' unshifted, which is Shift+7 on a US keyboard, so Shift
        // is added. If the user already holds Shift, that one serves.
        const bool add = unshifted->shifted && !shiftHeld;
        return {unshifted->key, add ? ShiftChange::Add : ShiftChange::AsHeld};
      }
    }
  }

  // Reached by named keys and by characters without a US key: the French é key falls back to its
  // position and gives Digit2.
  if (auto key = KeyForScancode(scancode)) return {*key, ShiftChange::AsHeld};
  // The default key None tells DeliverKeyStroke to do nothing.
  return {};
}

// The stroke's own key is pressed but not released here; only the Shift changes are undone before
// returning.
void DeliverKeyStroke(Keyboard& keyboard, const KeyStroke& stroke) {
  if (stroke.key == KeyId::None) return;
  switch (stroke.shift) {
    case ShiftChange::AsHeld:
      keyboard.KeyDown(stroke.key);
      break;
    // KeyStrokeFor chooses Add only when no Shift is held, so the final KeyUp does not drop a
    // Shift the user is pressing.
    case ShiftChange::Add:
      keyboard.KeyDown(KeyId::LeftShift);
      keyboard.KeyDown(stroke.key);
      keyboard.KeyUp(KeyId::LeftShift);
      break;
    case ShiftChange::Remove: {
      // Noted before the releases, because afterwards only this copy tells which Shift keys have
      // to go down again.
      const std::uint8_t held = keyboard.lockState & (lockbit::LeftShift | lockbit::RightShift);
      keyboard.KeyUp(KeyId::LeftShift);
      keyboard.KeyUp(KeyId::RightShift);
      keyboard.KeyDown(stroke.key);
      // Each side is restored separately, so a Shift key that was up is not left pressed.
      if (held & lockbit::LeftShift) keyboard.KeyDown(KeyId::LeftShift);
      if (held & lockbit::RightShift) keyboard.KeyDown(KeyId::RightShift);
      break;
    }
  }
}

// Ins is not counted, so only Caps Lock, Num Lock and Scroll Lock come under the once-per-press
// rule.
bool IsLockKey(KeyId key) {
  return key == KeyId::CapsLock || key == KeyId::NumLock || key == KeyId::ScrollLock;
}

}  // namespace pc
