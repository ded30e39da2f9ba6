// From the browser's key events to the PC's physical keys. A key is found by its place on the
// keyboard (KeyboardEvent.code), except a key that types a printable character in the user's
// own layout (KeyboardEvent.key): it follows the layout rule of hosts/shared/layoutkeys.h, as on the
// desktop. Keypad keys always go by their place, so Num Lock is the PC's own.
#pragma once
#include <optional>
#include <string_view>

#include "pc/keys.h"
#include "hosts/shared/layoutkeys.h"

namespace hosts::web {

// The physical PC key at the place the browser names `code` ("KeyA", "ArrowUp", "Numpad8", ...),
// if the PC has one there.
std::optional<pc::KeyId> KeyForCode(std::string_view code);

// A press of the key at `code` that typed `character` with the user's modifiers (the event's
// `key` when it is one character, else -1), while a Shift key is held or not.
KeyStroke KeyStrokeForWebKey(std::string_view code, int character, bool shiftHeld);

}  // namespace hosts::web
