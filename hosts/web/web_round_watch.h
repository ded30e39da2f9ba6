// Tells the page when a game is under way: once a board is on the screen (the setup and the
// chooser are behind), leaving the page would lose the game, so the page asks before it goes.
// Before that, panels opened and boards added lose nothing, and the page lets itself be closed.
#pragma once
#include "app/events.h"

namespace hosts::web {

class RoundWatch : public game::GameEventListener {
 public:
  void OnGameEvent(const game::GameEvent& event) override;
};

}  // namespace hosts::web
