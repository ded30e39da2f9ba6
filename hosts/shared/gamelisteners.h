// The game has one listener for its events; the host's parts that want them (the pads, and
// whatever else) are added here and all hear every event, in the order they were added. While
// none is added the game has no listener at all.
#pragma once
#include "app/events.h"

namespace hosts {

// Adds `listener` (kept alive by the caller until it is removed).
void AddGameEventListener(game::GameEventListener* listener);
void RemoveGameEventListener(game::GameEventListener* listener);

}  // namespace hosts
