// The scancode table, and the layout rule applied to SDL key events.
#include "hosts/desktop/sdl_keymap.h"

namespace pc {

namespace {

struct ScancodeKey {
  SDL_Scancode scancode;
  KeyId key;
};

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

// A keycode that stands for a character the key types (not a named key such as F1 or keypad 8).
bool IsCharacterKeycode(SDL_Keycode key) {
  return (key & SDLK_SCANCODE_MASK) == 0 && key >= 32 && key != SDLK_DELETE;
}

}  // namespace

std::optional<KeyId> KeyForScancode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return KeyForCharacter('a' + (scancode - SDL_SCANCODE_A))->key;
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    return KeyForCharacter("1234567890"[scancode - SDL_SCANCODE_1])->key;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return static_cast<KeyId>(static_cast<int>(KeyId::F1) + (scancode - SDL_SCANCODE_F1));
  }
  for (const ScancodeKey& entry : kScancodeKeys) {
    if (entry.scancode == scancode) return entry.key;
  }
  return std::nullopt;
}

KeyStroke KeyStrokeFor(SDL_Scancode scancode, SDL_Keycode layoutKey, bool shiftHeld,
                       int typedCharacter) {
  if (IsCharacterKeycode(layoutKey)) {
    if (auto stroke = LayoutKeyStroke(layoutKey, shiftHeld, typedCharacter)) return *stroke;
  }
  if (auto key = KeyForScancode(scancode)) return {*key, ShiftChange::AsHeld};
  return {};
}

}  // namespace pc
