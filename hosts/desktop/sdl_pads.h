// Game pads, joysticks and USB buzzers on the desktop as team keys: SDL's joystick events
// (every game controller is a joystick to SDL too, so each press comes once) go to the shared
// pad rules (hosts/shared/padbuttons.h), and a button's team key is pressed on the PC's keyboard
// as a real key is. The pads are looked for once the window shows. SDL reads pads only by
// looking at them (and, left to itself, makes the window's event wait look every millisecond
// while one is plugged in), so the host reads them itself: at each of its wake-ups, and while a
// pad is plugged in, every kPadReadMs of a wait as well. With no pad plugged in the wait is the
// window's own, as without pads.
#pragma once
#include <SDL.h>

#include <map>

#include "hosts/shared/padbuttons.h"
#include "pc/keyboard.h"

namespace hosts::desktop {

// How often a waiting host reads the pads while one is plugged in: a press reaches the game
// within this, as a USB keyboard's own report interval, at a hundredth of SDL's own rate.
inline constexpr int kPadReadMs = 10;

class SdlPads {
 public:
  SdlPads();  // hears the game's events from now on
  ~SdlPads();
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  // Starts SDL's joystick events (once): the pads already plugged in are announced as added
  // at the next Read.
  void Start();

  // Reads the pads: pads plugged in and out, and their buttons, become SDL events. The host
  // calls it before it looks at its events.
  void Read();

  // The longest a wait may last before the pads must be read again: `sleepMs` when no pad is
  // plugged in, at most kPadReadMs while one is.
  int SleepMs(int sleepMs) const;

  // Handles `event` if it is a pad's: opens a pad as it comes, closes it as it goes, and presses
  // a button's team key on `keyboard`. False for any other event.
  bool HandleEvent(const SDL_Event& event, pc::Keyboard& keyboard);

 private:
  PadButtons buttons_;
  std::map<SDL_JoystickID, SDL_Joystick*> open_;
  bool started_ = false;
};

}  // namespace hosts::desktop
