// Which team a pad's button belongs to, and the key press it gives.
#include "hosts/shared/padbuttons.h"

namespace hosts {

std::optional<KeyStroke> CharacterStroke(char character) {
  int c = static_cast<unsigned char>(character);
  if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';  // the letter key, its case by Caps Lock
  const std::optional<CharacterKey> key = KeyForCharacter(c);
  if (!key) return std::nullopt;
  return KeyStroke{key->key, key->shifted ? ShiftChange::Add : ShiftChange::Remove};
}

void PadButtons::KeyAsked(int team, const std::string& offeredKeys) {
  askedTeam_ = team;
  offeredKeys_ = offeredKeys;
  pendingTeams_.clear();  // a new question: the last one has been answered
}

void PadButtons::TeamSet(int team, const std::string& key) {
  teamKeys_[team] = key;
  for (auto it = pendingTeams_.begin(); it != pendingTeams_.end();) {
    if (it->second == team) {
      buttonTeams_[it->first] = team;
      it = pendingTeams_.erase(it);
    } else {
      ++it;
    }
  }
  if (askedTeam_ == team) askedTeam_ = 0;
}

void PadButtons::OnGameEvent(const game::GameEvent& event) {
  if (event.kind == game::GameEvent::Kind::TeamKeyAsked) KeyAsked(event.team, event.text);
  if (event.kind == game::GameEvent::Kind::TeamSet) TeamSet(event.team, event.key);
}

std::optional<KeyStroke> PadButtons::TeamStroke(int team) const {
  const auto key = teamKeys_.find(team);
  if (key == teamKeys_.end() || key->second.empty()) return std::nullopt;
  return CharacterStroke(key->second.front());
}

std::optional<int> PadButtons::OnlyTeamOfPad(int pad) const {
  std::optional<int> team;
  for (const auto& [button, owner] : buttonTeams_) {
    if (button.first != pad) continue;
    if (team && *team != owner) return std::nullopt;
    team = owner;
  }
  return team;
}

bool PadButtons::Listening() const {
  return askedTeam_ != 0 || !pendingTeams_.empty() || !buttonTeams_.empty();
}

std::optional<KeyStroke> PadButtons::ButtonDown(int pad, int button) {
  const Button pressed{pad, button};
  if (const auto owner = buttonTeams_.find(pressed); owner != buttonTeams_.end()) {
    return TeamStroke(owner->second);
  }
  if (pendingTeams_.count(pressed) != 0) return std::nullopt;  // its team is typing its name
  if (askedTeam_ != 0) {
    // The first offered key no set team has and a key can type.
    for (char offered : offeredKeys_) {
      bool taken = false;
      for (const auto& [team, key] : teamKeys_) taken = taken || key == std::string(1, offered);
      const std::optional<KeyStroke> stroke = CharacterStroke(offered);
      if (taken || !stroke) continue;
      pendingTeams_[pressed] = askedTeam_;
      askedTeam_ = 0;  // one pad answers the question
      return stroke;
    }
    return std::nullopt;
  }
  if (const std::optional<int> team = OnlyTeamOfPad(pad)) return TeamStroke(*team);
  return std::nullopt;
}

}  // namespace hosts
