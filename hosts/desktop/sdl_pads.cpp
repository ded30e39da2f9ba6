// Pads plugged in and out, and their buttons as team key presses.
#include "hosts/desktop/sdl_pads.h"

#include "hosts/shared/gamelisteners.h"

namespace hosts::desktop {

SdlPads::SdlPads() { AddGameEventListener(&buttons_); }

SdlPads::~SdlPads() {
  RemoveGameEventListener(&buttons_);
  // After SDL_Quit the joysticks are closed already.
  if (!started_ || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
  for (const auto& [id, joystick] : open_) SDL_JoystickClose(joystick);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void SdlPads::Start() {
  if (started_) return;
  // The host reads the pads (Read); SDL's event pump then leaves them alone, and its event
  // wait no longer turns into a poll every millisecond while a pad is plugged in.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;  // no pads without it, and no harm
}

void SdlPads::Read() {
  if (started_) SDL_JoystickUpdate();
}

int SdlPads::SleepMs(int sleepMs) const {
  if (!started_ || SDL_NumJoysticks() <= 0) return sleepMs;
  return sleepMs < kPadReadMs ? sleepMs : kPadReadMs;
}

bool SdlPads::HandleEvent(const SDL_Event& event, pc::Keyboard& keyboard) {
  switch (event.type) {
    case SDL_JOYDEVICEADDED:
      // Opened, a joystick sends its events; `which` is its place in SDL's list of devices.
      if (SDL_Joystick* joystick = SDL_JoystickOpen(event.jdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        if (open_.count(id) != 0) {
          SDL_JoystickClose(joystick);  // already open: SDL counts each opening
        } else {
          open_[id] = joystick;
        }
      }
      return true;
    case SDL_JOYDEVICEREMOVED:
      // `which` is the instance: a pad plugged in again is a new one and is given again.
      if (const auto it = open_.find(event.jdevice.which); it != open_.end()) {
        SDL_JoystickClose(it->second);
        open_.erase(it);
      }
      return true;
    case SDL_JOYBUTTONDOWN:
      if (const std::optional<KeyStroke> stroke =
              buttons_.ButtonDown(event.jbutton.which, event.jbutton.button)) {
        DeliverKeyStroke(keyboard, *stroke);
      }
      return true;
    case SDL_JOYBUTTONUP:
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBALLMOTION:
      return true;
    default:
      return false;
  }
}

}  // namespace hosts::desktop
