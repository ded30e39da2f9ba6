// The host's listeners behind the game's one.
#include "hosts/shared/gamelisteners.h"

#include <algorithm>
#include <vector>

namespace pc {

namespace {

class Listeners : public GameEventListener {
 public:
  std::vector<GameEventListener*> added;
  void OnGameEvent(const GameEvent& event) override {
    const std::vector<GameEventListener*> now = added;  // a listener may remove itself
    for (GameEventListener* listener : now) listener->OnGameEvent(event);
  }
};

Listeners& HostListeners() {
  static Listeners listeners;
  return listeners;
}

}  // namespace

void AddGameEventListener(GameEventListener* listener) {
  Listeners& listeners = HostListeners();
  if (listener == nullptr) return;
  if (std::find(listeners.added.begin(), listeners.added.end(), listener) == listeners.added.end()) {
    listeners.added.push_back(listener);
  }
  SetGameEventListener(&listeners);
}

void RemoveGameEventListener(GameEventListener* listener) {
  Listeners& listeners = HostListeners();
  std::erase(listeners.added, listener);
  if (listeners.added.empty()) SetGameEventListener(nullptr);
}

}  // namespace pc
