// Tells the page when a game is under way: once a board is on the screen (the setup and the
// chooser are behind), leaving the page would lose the game, so the page asks before it goes.
// Before that, panels opened and boards added lose nothing, and the page lets itself be closed.
#pragma once
#include "app/events.h"

namespace pc {

class RoundWatch : public GameEventListener {
 public:
  void OnGameEvent(const GameEvent& event) override;
};

}  // namespace pc
