// Game pads and buzzers as team keys. While setup asks a team for its key, the first press of a
// button no team has yet types that team the first key it is offered, as a key press on the
// PC's keyboard; once the team is set, the button types the team's key, whichever key the team
// chose in the end. A pad all of whose taken buttons belong to one team types that team's key
// on any of its buttons, so a captain with a game pad may press any button; a buzzer box with a
// handset per team gives each team the button its captain pressed. Pads are known by a number
// the host gives them and buttons by their number on the pad. Without pads nothing here runs, and
// the host listens for pads only while a press can do something.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/events.h"
#include "hosts/shared/layoutkeys.h"

namespace hosts {

class PadButtons : public game::GameEventListener {
 public:
  // Setup asks `team` for its key; `offeredKeys` are the keys it may take.
  void KeyAsked(int team, const std::string& offeredKeys);
  // `team` has its key `key` (one character) and is set.
  void TeamSet(int team, const std::string& key);
  // Both of the above, from the game's events; other events change nothing.
  void OnGameEvent(const game::GameEvent& event) override;

  // Button `button` of pad `pad` went down: the key press it gives, if any.
  std::optional<KeyStroke> ButtonDown(int pad, int button);

  // Whether a pad's button can do anything now: while setup asks a team for its key, and for
  // the rest of the game once a button belongs to a team. Otherwise the host need not listen
  // for pads at all.
  bool Listening() const;

 private:
  using Button = std::pair<int, int>;  // pad, button
  std::optional<KeyStroke> TeamStroke(int team) const;
  std::optional<int> OnlyTeamOfPad(int pad) const;

  int askedTeam_ = 0;  // 0: no team is being asked for its key
  std::string offeredKeys_;
  std::map<int, std::string> teamKeys_;
  std::map<Button, int> buttonTeams_;   // buttons of set teams
  std::map<Button, int> pendingTeams_;  // buttons that typed a key for a team not yet set
};

// The key press that types `character` on the PC whatever Shift the keyboard holds (letters
// follow the PC's Caps Lock, as they do for any key); nullopt when no key types it.
std::optional<KeyStroke> CharacterStroke(char character);

}  // namespace hosts
