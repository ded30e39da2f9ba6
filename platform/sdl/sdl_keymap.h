// From the host's key events to the PC's physical keys. Keys are found by their place on the
// keyboard (SDL scancodes), except the keys that type a printable character in the user's own
// layout: those deliver the US key that types the same character, adding or taking away Shift
// as needed, so the key labelled A gives A on any layout. Letters still follow the PC's own
// Caps Lock; the host's lock keys and lights play no part.
#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <optional>

#include "platform/keyboard.h"
#include "platform/keys.h"

namespace pc {

// The physical PC key at the place of `scancode`, if the PC has one there.
std::optional<KeyId> KeyForScancode(SDL_Scancode scancode);

// The US key that types printable ASCII `character` (32-126), and whether it needs Shift.
struct CharacterKey {
  KeyId key = KeyId::None;
  bool shifted = false;
  friend bool operator==(const CharacterKey&, const CharacterKey&) = default;
};
std::optional<CharacterKey> KeyForCharacter(int character);

enum class ShiftChange : unsigned char {
  AsHeld,  // the user's Shift keys count as they are
  Add,     // Shift is pressed around the key
  Remove,  // the held Shift keys are let go around the key
};

// What one press gives the PC's keyboard.
struct KeyStroke {
  KeyId key = KeyId::None;  // None: the press gives nothing
  ShiftChange shift = ShiftChange::AsHeld;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// A press of the key at `scancode`, which the user's layout calls `layoutKey`
// (SDL_GetKeyFromScancode), while a Shift key is held or not. `typedCharacter` is the character
// the host typed for this press with the user's modifiers (its text event), or -1 when it typed
// none: it decides what a shifted non-letter key gives, since the layout's own shifted
// character is only known from it.
KeyStroke KeyStrokeFor(SDL_Scancode scancode, SDL_Keycode layoutKey, bool shiftHeld,
                       int typedCharacter);

// Presses the stroke's key on `keyboard`, with Shift added or let go around it as it says.
void DeliverKeyStroke(Keyboard& keyboard, const KeyStroke& stroke);

// Lock keys act once per press, never on the host's key repeat.
bool IsLockKey(KeyId key);

}  // namespace pc
