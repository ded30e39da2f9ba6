// The physical keys of the PC keyboard (US layout), with their scan codes. Hosts turn their own
// key events into these; the keyboard's key table turns them into character and extended codes.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// The value is the key's scan code (set 1); keys of the enhanced keyboard that share a scan code
// with a keypad key are told apart by their own enumerator.
enum class KeyId : std::uint16_t {
  None = 0,
  Esc = 0x01, Digit1 = 0x02, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Minus = 0x0C, Equals = 0x0D, Backspace = 0x0E, Tab = 0x0F,
  Q = 0x10, W, E, R, T, Y, U, I, O, P, LeftBracket = 0x1A, RightBracket = 0x1B, Enter = 0x1C,
  LeftCtrl = 0x1D,
  A = 0x1E, S, D, F, G, H, J, K, L, Semicolon = 0x27, Apostrophe = 0x28, Grave = 0x29,
  LeftShift = 0x2A, Backslash = 0x2B,
  Z = 0x2C, X, C, V, B, N, M, Comma = 0x33, Period = 0x34, Slash = 0x35, RightShift = 0x36,
  KpMultiply = 0x37, LeftAlt = 0x38, Space = 0x39, CapsLock = 0x3A,
  F1 = 0x3B, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  NumLock = 0x45, ScrollLock = 0x46,
  Kp7 = 0x47, Kp8 = 0x48, Kp9 = 0x49, KpMinus = 0x4A, Kp4 = 0x4B, Kp5 = 0x4C, Kp6 = 0x4D,
  KpPlus = 0x4E, Kp1 = 0x4F, Kp2 = 0x50, Kp3 = 0x51, Kp0 = 0x52, KpPeriod = 0x53,
  F11 = 0x57, F12 = 0x58,
  // Enhanced-keyboard keys (their own enumerators; scan codes from KeyScanCode).
  KpEnter = 0x100, KpDivide, RightCtrl, RightAlt,
  Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del,
};

// Scan code of a key as the PC reports it in the high byte of a key word.
std::uint8_t KeyScanCode(KeyId key);

// Script and tool names: "a"-"z", "0"-"9", "f1"-"f12", "enter", "esc", "space", "tab",
// "backspace", "up", "down", "left", "right", "pgup", "pgdn", "home", "end", "ins", "del",
// "kp0"-"kp9", "capslock", "numlock", "scrolllock", punctuation by its character, and the
// modifier keys "shift", "ctrl", "alt".
std::optional<KeyId> KeyFromName(std::string_view name);

}  // namespace pc
