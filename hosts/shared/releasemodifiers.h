// A host that loses the keyboard (another window, or the page's focus) never hears of the keys
// let go meanwhile: when it loses focus it lets go of Shift, Ctrl and Alt on the PC's keyboard,
// so none stays held.
#pragma once
#include "pc/keyboard.h"

namespace hosts {

void ReleaseModifiers(pc::Keyboard& keyboard);

}  // namespace hosts
