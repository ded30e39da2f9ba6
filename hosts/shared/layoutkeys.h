// The user's keyboard layout and the PC's US keys: which US key types a printable character,
// and what one press of a key that types a character in the user's layout gives the PC, so the
// key labelled A gives A on any layout. Shared by the hosts that read real keyboards; letters
// still follow the PC's own Caps Lock, and the host's lock keys and lights play no part.
#pragma once
#include <optional>

#include "pc/keyboard.h"
#include "pc/keys.h"

namespace hosts {

// The US key that types printable ASCII `character` (32-126), and whether it needs Shift.
struct CharacterKey {
  pc::KeyId key = pc::KeyId::None;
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
  pc::KeyId key = pc::KeyId::None;  // None: the press gives nothing
  ShiftChange shift = ShiftChange::AsHeld;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// A press of a key whose character in the user's layout, unshifted, is `layoutCharacter`
// (lower case for a letter; -1 when not known), while a Shift key is held or not.
// `typedCharacter` is the character the press typed with the user's modifiers, or -1: it
// decides what a shifted non-letter key gives. Nullopt when the press types nothing the US
// keys can type; the host then goes by the key's place.
std::optional<KeyStroke> LayoutKeyStroke(int layoutCharacter, bool shiftHeld, int typedCharacter);

// Presses the stroke's key on `keyboard`, with Shift added or let go around it as it says.
void DeliverKeyStroke(pc::Keyboard& keyboard, const KeyStroke& stroke);

// Lock keys act once per press, never on the host's key repeat.
bool IsLockKey(pc::KeyId key);

}  // namespace hosts
