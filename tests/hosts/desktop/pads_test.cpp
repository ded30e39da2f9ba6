// Pads on the desktop, with SDL's virtual joystick: a button pressed while setup asks a team for
// its key types the team's key on the PC's keyboard, and keeps doing so once the team is set.
#include "hosts/desktop/sdl_pads.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/events.h"

namespace hosts::desktop {
namespace {

class DesktopPads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    keyboard.lockState = pc::lockbit::CapsLock;  // as the game keeps it
  }
  void TearDown() override {
    pads.reset();
    SDL_Quit();
  }

  // Hands every waiting event to the pads; the characters typed on the keyboard.
  std::string Pump() {
    pads->Read();
    SDL_Event event;
    while (SDL_PollEvent(&event)) pads->HandleEvent(event, keyboard);
    std::string typed;
    while (keyboard.Waiting()) typed += static_cast<char>(keyboard.Pop() & 0xFF);
    return typed;
  }

  // Presses and lets go button `button` of `joystick`.
  std::string Press(SDL_Joystick* joystick, int button) {
    SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
    const std::string typed = Pump();
    SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
    Pump();
    return typed;
  }

  // Plugs in a virtual pad with four buttons; the pads open it as it comes.
  SDL_Joystick* PlugIn() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 4, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    attached.push_back(index);
    Pump();
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  }

  static void Tell(game::GameEvent::Kind kind, int team, const std::string& keys) {
    game::GameEvent event;
    event.kind = kind;
    event.team = team;
    (kind == game::GameEvent::Kind::TeamKeyAsked ? event.text : event.key) = keys;
    game::TellGameEvent(event);
  }

  pc::Keyboard keyboard;
  std::vector<int> attached;  // device indices of the virtual pads
  std::optional<SdlPads> pads{std::in_place};
};

TEST_F(DesktopPads, ButtonPressedAtTheKeyQuestionBecomesTheTeamKey) {
  pads->Start();
  SDL_Joystick* first = PlugIn();
  SDL_Joystick* second = PlugIn();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  EXPECT_EQ(Press(first, 0), "");  // no question yet: nothing
  Tell(game::GameEvent::Kind::TeamKeyAsked, 1, "ABCDEFGIJLNOQRSTUVWXYZ/\\");
  EXPECT_EQ(Press(first, 2), "A");
  Tell(game::GameEvent::Kind::TeamSet, 1, "A");
  Tell(game::GameEvent::Kind::TeamKeyAsked, 2, "BCDEFGIJLNOQRSTUVWXYZ/\\");
  EXPECT_EQ(Press(second, 1), "B");
  Tell(game::GameEvent::Kind::TeamSet, 2, "B");

  // In play: every button of each pad is its team's key.
  EXPECT_EQ(Press(first, 3), "A");
  EXPECT_EQ(Press(second, 0), "B");

  // Unplugged, a pad types nothing more; plugged in again it is a new pad.
  const SDL_JoystickID firstId = SDL_JoystickInstanceID(first);
  ASSERT_EQ(SDL_JoystickDetachVirtual(attached.front()), 0) << SDL_GetError();
  Pump();
  EXPECT_EQ(SDL_JoystickFromInstanceID(firstId), nullptr);
}

// Reading pads costs a waiting host nothing while none is plugged in, and while one is, the
// wait is cut to a modest interval: never SDL's own poll every millisecond, and never the
// host's long sleeps that would hold a press back.
TEST_F(DesktopPads, WaitsAreCutOnlyWhileAPadIsPluggedIn) {
  pads->Start();
  Pump();
  EXPECT_EQ(pads->SleepMs(5000), 5000);
  PlugIn();
  EXPECT_EQ(pads->SleepMs(5000), kPadReadMs);
  EXPECT_EQ(pads->SleepMs(3), 3);
  EXPECT_GE(kPadReadMs, 5);
  EXPECT_LE(kPadReadMs, 20);

  // A press made while nothing reads the pads is there at the next read.
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(0));
  Tell(game::GameEvent::Kind::TeamKeyAsked, 1, "QRS");
  SDL_JoystickSetVirtualButton(pad, 1, SDL_PRESSED);
  SDL_Event event;
  while (SDL_PollEvent(&event)) pads->HandleEvent(event, keyboard);
  EXPECT_FALSE(keyboard.Waiting());  // SDL's own event pump leaves the pads to the host
  EXPECT_EQ(Pump(), "Q");

  ASSERT_EQ(SDL_JoystickDetachVirtual(attached.front()), 0) << SDL_GetError();
  Pump();
  EXPECT_EQ(pads->SleepMs(5000), 5000);
}

TEST_F(DesktopPads, NotStartedTheyLeaveEveryEventAlone) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  EXPECT_FALSE(pads->HandleEvent(event, keyboard));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
}

}  // namespace
}  // namespace hosts::desktop
