// The scancode table, and the layout rule applied to SDL key events.
#include "hosts/desktop/sdl_keymap.h"

namespace hosts::desktop {

namespace {

// One row of the position table: a physical key as SDL numbers it, and the PC key in that place
// whatever the keyboard layout says.
struct ScancodeKey {
  SDL_Scancode scancode;
  pc::KeyId key;
};

// Letters, digits and F1 to F10 are missing here because KeyForScancode works them out from their
// ranges before it searches this table. F11 and F12 lie outside that range, so they need rows.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, pc::KeyId::Esc},
    {SDL_SCANCODE_MINUS, pc::KeyId::Minus},
    {SDL_SCANCODE_EQUALS, pc::KeyId::Equals},
    {SDL_SCANCODE_BACKSPACE, pc::KeyId::Backspace},
    {SDL_SCANCODE_TAB, pc::KeyId::Tab},
    {SDL_SCANCODE_LEFTBRACKET, pc::KeyId::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, pc::KeyId::RightBracket},
    {SDL_SCANCODE_RETURN, pc::KeyId::Enter},
    {SDL_SCANCODE_SEMICOLON, pc::KeyId::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, pc::KeyId::Apostrophe},
    {SDL_SCANCODE_GRAVE, pc::KeyId::Grave},
    {SDL_SCANCODE_BACKSLASH, pc::KeyId::Backslash},
    {SDL_SCANCODE_NONUSHASH, pc::KeyId::Backslash},  // the ISO key in the backslash key's place
    {SDL_SCANCODE_COMMA, pc::KeyId::Comma},
    {SDL_SCANCODE_PERIOD, pc::KeyId::Period},
    {SDL_SCANCODE_SLASH, pc::KeyId::Slash},
    {SDL_SCANCODE_SPACE, pc::KeyId::Space},
    {SDL_SCANCODE_CAPSLOCK, pc::KeyId::CapsLock},
    {SDL_SCANCODE_F11, pc::KeyId::F11},
    {SDL_SCANCODE_F12, pc::KeyId::F12},
    {SDL_SCANCODE_SCROLLLOCK, pc::KeyId::ScrollLock},
    {SDL_SCANCODE_INSERT, pc::KeyId::Ins},
    {SDL_SCANCODE_HOME, pc::KeyId::Home},
    {SDL_SCANCODE_PAGEUP, pc::KeyId::PgUp},
    {SDL_SCANCODE_DELETE, pc::KeyId::Del},
    {SDL_SCANCODE_END, pc::KeyId::End},
    {SDL_SCANCODE_PAGEDOWN, pc::KeyId::PgDn},
    {SDL_SCANCODE_RIGHT, pc::KeyId::Right},
    {SDL_SCANCODE_LEFT, pc::KeyId::Left},
    {SDL_SCANCODE_DOWN, pc::KeyId::Down},
    {SDL_SCANCODE_UP, pc::KeyId::Up},
    {SDL_SCANCODE_NUMLOCKCLEAR, pc::KeyId::NumLock},
    {SDL_SCANCODE_KP_DIVIDE, pc::KeyId::KpDivide},
    {SDL_SCANCODE_KP_MULTIPLY, pc::KeyId::KpMultiply},
    {SDL_SCANCODE_KP_MINUS, pc::KeyId::KpMinus},
    {SDL_SCANCODE_KP_PLUS, pc::KeyId::KpPlus},
    {SDL_SCANCODE_KP_ENTER, pc::KeyId::KpEnter},
    {SDL_SCANCODE_KP_1, pc::KeyId::Kp1},
    {SDL_SCANCODE_KP_2, pc::KeyId::Kp2},
    {SDL_SCANCODE_KP_3, pc::KeyId::Kp3},
    {SDL_SCANCODE_KP_4, pc::KeyId::Kp4},
    {SDL_SCANCODE_KP_5, pc::KeyId::Kp5},
    {SDL_SCANCODE_KP_6, pc::KeyId::Kp6},
    {SDL_SCANCODE_KP_7, pc::KeyId::Kp7},
    {SDL_SCANCODE_KP_8, pc::KeyId::Kp8},
    {SDL_SCANCODE_KP_9, pc::KeyId::Kp9},
    {SDL_SCANCODE_KP_0, pc::KeyId::Kp0},
    {SDL_SCANCODE_KP_PERIOD, pc::KeyId::KpPeriod},
    {SDL_SCANCODE_LCTRL, pc::KeyId::LeftCtrl},
    {SDL_SCANCODE_LSHIFT, pc::KeyId::LeftShift},
    {SDL_SCANCODE_LALT, pc::KeyId::LeftAlt},
    {SDL_SCANCODE_RCTRL, pc::KeyId::RightCtrl},
    {SDL_SCANCODE_RSHIFT, pc::KeyId::RightShift},
    {SDL_SCANCODE_RALT, pc::KeyId::RightAlt},
};

// A keycode that stands for a character the key types (not a named key such as F1 or keypad 8).
bool IsCharacterKeycode(SDL_Keycode key) {
  // SDL sets the mask bit in keycodes made from a scancode, such as F1 or keypad 8. Enter (13),
  // Tab (9) and Esc (27) lack that bit but fall below 32, so they too go by position; Space (32)
  // counts as a character.
  return (key & SDLK_SCANCODE_MASK) == 0 && key >= 32 && key != SDLK_DELETE;
}

}  // namespace

// Goes by position alone, without the layout or Shift. An empty result means no PC key:
// HandleEvent then ignores the release.
std::optional<pc::KeyId> KeyForScancode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // The result is used unchecked, so KeyForCharacter must know every lower-case letter.
    return KeyForCharacter('a' + (scancode - SDL_SCANCODE_A))->key;
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    // SDL numbers the digit keys 1 to 9 and then 0, hence the order of the string: the 0 key has
    // offset 9 and picks '0'.
    return KeyForCharacter("1234567890"[scancode - SDL_SCANCODE_1])->key;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    // Needs F1 to F10 to be consecutive in pc::KeyId, as in SDL: F3 is offset 2 from F1 in both.
    return static_cast<pc::KeyId>(static_cast<int>(pc::KeyId::F1) + (scancode - SDL_SCANCODE_F1));
  }
  for (const ScancodeKey& entry : kScancodeKeys) {
    if (entry.scancode == scancode) return entry.key;
  }
  return std::nullopt;
}

// The character the layout gives comes first, the key's position second. HandleKeyDown passes -1
// as typedCharacter when Shift is up or no single-byte text event follows.
KeyStroke KeyStrokeFor(SDL_Scancode scancode, SDL_Keycode layoutKey, bool shiftHeld,
                       int typedCharacter) {
  if (IsCharacterKeycode(layoutKey)) {
    if (auto stroke = LayoutKeyStroke(layoutKey, shiftHeld, typedCharacter)) return *stroke;
  }
  // Reached by named keys and by characters for which LayoutKeyStroke has no stroke; Shift stays
  // as the user holds it.
  if (auto key = KeyForScancode(scancode)) return {*key, ShiftChange::AsHeld};
  return {};
}

}  // namespace hosts::desktop
