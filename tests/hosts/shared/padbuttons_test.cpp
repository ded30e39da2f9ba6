// Pads as team keys: which team a button goes to, and what its press types on the PC.
#include "hosts/shared/padbuttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/shared/gamelisteners.h"
#include "pc/keyboard.h"

namespace hosts {
namespace {

// The character a press types on a keyboard with Caps Lock on (as the game keeps it) and the
// given lock state; '-' when it types nothing.
char Typed(const std::optional<KeyStroke>& stroke, std::uint8_t lockState = pc::lockbit::CapsLock) {
  if (!stroke) return '-';
  pc::Keyboard keyboard;
  keyboard.lockState = lockState;
  DeliverKeyStroke(keyboard, *stroke);
  if (!keyboard.Waiting()) return '?';
  return static_cast<char>(keyboard.Pop() & 0xFF);
}

// One step of a setup: ask a team, set a team's key, or press a pad's button.
struct Step {
  char what;  // 'a' ask (team, keys), 's' set (team, key), 'p' press (pad, button),
              // 'l' whether a pad could do anything now ('y' or 'n' in `typed`)
  int first;
  int second;
  std::string keys;
  char typed;  // for a press: what it types ('-' nothing)
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

const char kOffered[] = "ABCDEFGIJLNOQRSTUVWXYZ/\\";

TEST(PadButtons, GiveTeamsTheirKeysAsSetupAsks) {
  const std::vector<Case> cases = {
      {"no team asked: a pad types nothing, and nobody listens",
       {{'l', 0, 0, "", 'n'}, {'p', 0, 0, "", '-'}, {'p', 3, 7, "", '-'}, {'l', 0, 0, "", 'n'}}},
      {"a pad takes the first offered key and keeps it",
       {{'a', 1, 0, kOffered, 0},
        {'p', 0, 2, "", 'A'},
        {'s', 1, 0, "A", 0},
        {'p', 0, 2, "", 'A'},
        {'p', 0, 5, "", 'A'}}},  // any button of a one-team pad
      {"the button waits while its team types the name",
       {{'a', 1, 0, kOffered, 0}, {'p', 0, 0, "", 'A'}, {'p', 0, 0, "", '-'}}},
      {"one pad answers a question; the next pad waits for its own",
       {{'a', 1, 0, kOffered, 0},
        {'p', 0, 0, "", 'A'},
        {'p', 1, 0, "", '-'},
        {'s', 1, 0, "A", 0},
        {'a', 2, 0, "BCDEFGIJLNOQRSTUVWXYZ/\\", 0},
        {'p', 1, 0, "", 'B'},
        {'s', 2, 0, "B", 0},
        {'p', 0, 0, "", 'A'},
        {'p', 1, 3, "", 'B'}}},
      {"the team's chosen key wins over the one the pad typed",
       {{'a', 1, 0, kOffered, 0}, {'p', 4, 1, "", 'A'}, {'s', 1, 0, "Q", 0}, {'p', 4, 1, "", 'Q'}}},
      {"a team that chose on the keyboard gets no pad; pads are listened for only while asked",
       {{'a', 1, 0, kOffered, 0},
        {'l', 0, 0, "", 'y'},
        {'s', 1, 0, "Z", 0},
        {'l', 0, 0, "", 'n'},
        {'p', 0, 0, "", '-'}}},
      {"a pad that answered is listened for while its team types the name and after",
       {{'a', 1, 0, kOffered, 0},
        {'p', 0, 0, "", 'A'},
        {'l', 0, 0, "", 'y'},
        {'s', 1, 0, "A", 0},
        {'a', 2, 0, "BCD", 0},
        {'s', 2, 0, "B", 0},
        {'l', 0, 0, "", 'y'}}},
      {"a box of buzzers: each team its own button",
       {{'a', 1, 0, kOffered, 0},
        {'p', 0, 0, "", 'A'},
        {'s', 1, 0, "A", 0},
        {'a', 2, 0, "BCDEFGIJLNOQRSTUVWXYZ/\\", 0},
        {'p', 0, 5, "", 'B'},
        {'s', 2, 0, "B", 0},
        {'p', 0, 0, "", 'A'},
        {'p', 0, 5, "", 'B'},
        {'p', 0, 9, "", '-'}}},  // a button of a shared box that no team took
      {"a set team's button during another team's question types its own key",
       {{'a', 1, 0, kOffered, 0},
        {'p', 0, 0, "", 'A'},
        {'s', 1, 0, "A", 0},
        {'a', 2, 0, "BCD", 0},
        {'p', 0, 0, "", 'A'},
        {'p', 1, 0, "", 'B'}}},
      {"a key another team holds is passed over, and the slash is typed unshifted",
       {{'a', 1, 0, kOffered, 0},
        {'s', 1, 0, "A", 0},
        {'a', 2, 0, "A/", 0},
        {'p', 2, 0, "", '/'},
        {'s', 2, 0, "/", 0},
        {'p', 2, 1, "", '/'}}},
      {"nothing left to offer: the pad types nothing", {{'a', 3, 0, "", 0}, {'p', 0, 0, "", '-'}}},
  };
  for (const Case& c : cases) {
    PadButtons pads;
    int stepNumber = 0;
    for (const Step& step : c.steps) {
      ++stepNumber;
      if (step.what == 'a') pads.KeyAsked(step.first, step.keys);
      if (step.what == 's') pads.TeamSet(step.first, step.keys);
      if (step.what == 'l') {
        EXPECT_EQ(pads.Listening() ? 'y' : 'n', step.typed) << c.name << ", step " << stepNumber;
      }
      if (step.what == 'p') {
        EXPECT_EQ(Typed(pads.ButtonDown(step.first, step.second)), step.typed)
            << c.name << ", step " << stepNumber;
      }
    }
  }
}

// The pad's key is the team's key whatever the keyboard holds: a held Shift neither changes a
// letter's case nor turns the slash into a question mark.
TEST(PadButtons, TypeTheKeyWhateverShiftIsHeld) {
  for (const char key : std::string("AZ/\\")) {
    EXPECT_EQ(Typed(CharacterStroke(key), pc::lockbit::CapsLock | pc::lockbit::LeftShift), key)
        << key;
    EXPECT_EQ(Typed(CharacterStroke(key), pc::lockbit::CapsLock), key) << key;
  }
}

// The game's own events reach the pads through the host's listeners, beside any other listener.
TEST(PadButtons, HearTheGameThroughTheHostListeners) {
  struct Counter : game::GameEventListener {
    int heard = 0;
    void OnGameEvent(const game::GameEvent&) override { ++heard; }
  } counter;
  PadButtons pads;
  AddGameEventListener(&pads);
  AddGameEventListener(&counter);

  game::GameEvent asked;
  asked.kind = game::GameEvent::Kind::TeamKeyAsked;
  asked.team = 1;
  asked.text = "QR";
  game::TellGameEvent(asked);
  EXPECT_EQ(Typed(pads.ButtonDown(0, 0)), 'Q');
  game::GameEvent set;
  set.kind = game::GameEvent::Kind::TeamSet;
  set.team = 1;
  set.key = "Q";
  game::TellGameEvent(set);
  EXPECT_EQ(Typed(pads.ButtonDown(0, 1)), 'Q');
  EXPECT_EQ(counter.heard, 2);

  RemoveGameEventListener(&pads);
  game::TellGameEvent(asked);
  EXPECT_EQ(counter.heard, 3);
  RemoveGameEventListener(&counter);
  game::TellGameEvent(asked);
  EXPECT_EQ(counter.heard, 3);
}

}  // namespace
}  // namespace hosts
