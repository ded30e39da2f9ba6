// The game's events to the server, the server's presses to the keyboard.
#include "hosts/classroom/game_bridge.h"

#include <cctype>

#include "app/gamestate.h"
#include "hosts/shared/layoutkeys.h"

namespace hosts::classroom {

void GameBridge::OnGameEvent(const game::GameEvent& event) {
  switch (event.kind) {
    case game::GameEvent::Kind::TeamKeyAsked:
      server_.SetTeamCount(game::game.teamCount);
      break;
    case game::GameEvent::Kind::TeamSet:
      if (event.team >= 1 && event.team <= game::kMaxTeams) teamKey_[event.team] = event.key;
      break;
    case game::GameEvent::Kind::BuzzInOpen:
      buzzInOpen_ = true;
      keyGiven_ = false;
      break;
    case game::GameEvent::Kind::BuzzInClosed:
      buzzInOpen_ = false;
      break;
    default:
      break;
  }
  server_.Heard(event);  // the teams, the buzz-in and what the moderator's phone follows
}

int GameBridge::DeliverPresses(pc::Keyboard& keyboard) {
  int pressed = 0;
  while (const auto team = presses_.Take()) {
    // The first key ends the wait, so the presses after it go nowhere.
    if (!buzzInOpen_ || keyGiven_) continue;
    if (*team < 1 || *team > game::kMaxTeams || teamKey_[*team].empty()) continue;
    if (PressTeamKey(keyboard, teamKey_[*team])) {
      ++pressed;
      keyGiven_ = true;
    }
  }
  return pressed;
}

bool PressTeamKey(pc::Keyboard& keyboard, const std::string& key) {
  if (key.size() != 1) return false;
  // The game keeps Caps Lock on: the letter's own key types the capital, as on the keyboard.
  const int character = std::tolower(static_cast<unsigned char>(key[0]));
  const auto found = hosts::KeyForCharacter(character);
  if (!found || found->shifted) return false;
  hosts::DeliverKeyStroke(keyboard, {found->key, hosts::ShiftChange::Remove});
  keyboard.KeyUp(found->key);
  return true;
}

}  // namespace hosts::classroom
