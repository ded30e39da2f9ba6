// Game pads, joysticks and USB buzzers on the desktop as team keys: SDL's joystick events
// (every game controller is a joystick to SDL too, so each press comes once) go to the shared
// pad rules (hosts/shared/padbuttons.h), and a button's team key is pressed on the PC's keyboard
// as a real key is. The pads are looked for once the window shows; while none is plugged in SDL
// waits for events exactly as it does without them.
#pragma once
#include <SDL.h>

#include <map>

#include "hosts/shared/padbuttons.h"
#include "pc/keyboard.h"

namespace pc {

class SdlPads {
 public:
  SdlPads();  // hears the game's events from now on
  ~SdlPads();
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  // Starts SDL's joystick events (once): the pads already plugged in are announced as added.
  void Start();

  // Handles `event` if it is a pad's: opens a pad as it comes, closes it as it goes, and presses
  // a button's team key on `keyboard`. False for any other event.
  bool HandleEvent(const SDL_Event& event, Keyboard& keyboard);

 private:
  PadButtons buttons_;
  std::map<SDL_JoystickID, SDL_Joystick*> open_;
  bool started_ = false;
};

}  // namespace pc
