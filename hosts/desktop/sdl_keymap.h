// From the host's key events to the PC's physical keys. Keys are found by their place on the
// keyboard (SDL scancodes), except the keys that type a printable character in the user's own
// layout: those follow the layout rule (hosts/shared/layoutkeys.h).
#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <optional>

#include "pc/keys.h"
#include "hosts/shared/layoutkeys.h"

namespace hosts::desktop {

// The physical PC key at the place of `scancode`, if the PC has one there.
std::optional<pc::KeyId> KeyForScancode(SDL_Scancode scancode);

// A press of the key at `scancode`, which the user's layout calls `layoutKey`
// (SDL_GetKeyFromScancode), while a Shift key is held or not. `typedCharacter` is the character
// the host typed for this press with the user's modifiers (its text event), or -1 when it typed
// none: it decides what a shifted non-letter key gives, since the layout's own shifted
// character is only known from it.
KeyStroke KeyStrokeFor(SDL_Scancode scancode, SDL_Keycode layoutKey, bool shiftHeld,
                       int typedCharacter);

}  // namespace hosts::desktop
