// The keyboard: the key table that turns a physical key, the held modifiers and the lock state
// into a PC key word (scan code high, character low), the 15-key type-ahead buffer and the
// lock-state byte (bit 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt, 4 Scroll Lock, 5 Num Lock,
// 6 Caps Lock, 7 Insert). A key typed into a full type-ahead is dropped, and the keyboard
// says so through its onKeyDropped hook (the PC beeps).
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "pc/keys.h"

namespace pc {

inline constexpr int kTypeAheadKeys = 15;

namespace lockbit {
inline constexpr std::uint8_t RightShift = 0x01, LeftShift = 0x02, Ctrl = 0x04, Alt = 0x08;
inline constexpr std::uint8_t ScrollLock = 0x10, NumLock = 0x20, CapsLock = 0x40, Insert = 0x80;
}  // namespace lockbit

// The key word a press of `key` gives with the modifiers and locks of `lockState`, or 0 when the
// key gives nothing (a modifier or lock key, keypad 5 without Num Lock, an unused combination).
// A key without a character has character 0 and its extended code as scan code.
std::uint16_t KeyWord(KeyId key, std::uint8_t lockState);

struct Keyboard {
  std::array<std::uint16_t, kTypeAheadKeys> buffer{};
  int head = 0;   // next key to read
  int count = 0;  // keys waiting
  std::uint8_t lockState = 0;
  // Called when KeyDown drops a key because the type-ahead is full. The machine sounds the
  // short beep through it.
  std::function<void()> onKeyDropped;

  // A physical key goes down: modifiers and locks change the lock state (lock keys toggle their
  // bit; Ins toggles Insert and still types); other keys put their key word into the type-ahead.
  // Returns false when a key was dropped because the buffer was full (after onKeyDropped).
  bool KeyDown(KeyId key);
  // A physical key comes up: releases a held Shift, Ctrl or Alt.
  void KeyUp(KeyId key);

  bool Push(std::uint16_t word);  // false when the buffer is full (the key is dropped)
  bool Waiting() const { return count > 0; }
  std::uint16_t Pop();            // precondition: Waiting()
  void Clear() { head = count = 0; }
};

}  // namespace pc
