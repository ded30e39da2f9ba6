// Between the game and the classroom server, on the game's thread: the game's events tell the
// server the teams, the buzz-in, the team named and what the moderator's phone follows, and the
// presses the server queued become each team's key on the PC's keyboard, pressed as a real key
// is, but only while the game waits for the buzz-in: a press that comes at any other moment
// (one queued just as the wait ended) is dropped, never typed into the next screen.
#pragma once
#include <array>
#include <string>

#include "app/events.h"
#include "app/gamestate.h"
#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/server.h"
#include "pc/keyboard.h"

namespace hosts::classroom {

class GameBridge : public game::GameEventListener {
 public:
  GameBridge(Server& server, PressQueue& presses) : server_(server), presses_(presses) {}

  void OnGameEvent(const game::GameEvent& event) override;
  // Presses every queued team's key on `keyboard` while the buzz-in is open; a team without its
  // key yet is skipped, and outside the buzz-in every queued press is dropped. Returns how many
  // keys were pressed.
  int DeliverPresses(pc::Keyboard& keyboard);

 private:
  Server& server_;
  PressQueue& presses_;
  std::array<std::string, game::kMaxTeams + 1> teamKey_;
  bool buzzInOpen_ = false;
  bool keyGiven_ = false;  // a team's key was pressed in this buzz-in
};

// Presses the key that types `key` (a team key: a capital letter, / or \) as the keyboard's
// own key would: down, then up. False when no key of the PC types it.
bool PressTeamKey(pc::Keyboard& keyboard, const std::string& key);

}  // namespace hosts::classroom
