// The host's listeners behind the game's one.
#include "hosts/shared/gamelisteners.h"

#include <algorithm>
#include <vector>

namespace hosts {

namespace {

// Fans the game's one listener slot out to a list of the host's own. AddGameEventListener puts
// this object in the slot, and the game's events then pass through it to the list.
// RemoveGameEventListener empties the slot when the last entry goes.
class Listeners : public game::GameEventListener {
 public:
  std::vector<game::GameEventListener*> added;
  void OnGameEvent(const game::GameEvent& event) override {
    // The copy also settles who hears this event: a listener added during it waits for the next.
    const std::vector<game::GameEventListener*> now = added;  // a listener may remove itself
    for (game::GameEventListener* listener : now) listener->OnGameEvent(event);
  }
};

Listeners& HostListeners() {
  static Listeners listeners;
  return listeners;
}

}  // namespace

void AddGameEventListener(game::GameEventListener* listener) {
  Listeners& listeners = HostListeners();
  if (listener == nullptr) return;
  // A second add of the same listener is dropped, so it hears each event once.
  if (std::find(listeners.added.begin(), listeners.added.end(), listener) == listeners.added.end()) {
    listeners.added.push_back(listener);
  }
  game::SetGameEventListener(&listeners);
}

void RemoveGameEventListener(game::GameEventListener* listener) {
  Listeners& listeners = HostListeners();
  std::erase(listeners.added, listener);
  if (listeners.added.empty()) game::SetGameEventListener(nullptr);
}

}  // namespace hosts
