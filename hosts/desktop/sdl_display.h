// Whether the video driver SDL settled on shows the user a picture. Without a display SDL may
// fall back quietly to a driver that draws into memory only ("offscreen", "dummy"); the game
// must then report that colour graphics are missing, unless the user asked for that driver.
#pragma once

namespace pc {

// `currentDriver`: SDL_GetCurrentVideoDriver() (null when video is not up). `requestedDrivers`:
// the SDL_VIDEODRIVER environment variable (null when unset), a comma-separated list.
bool DisplayDriverUsable(const char* currentDriver, const char* requestedDrivers);

// SDL_InitSubSystem(SDL_INIT_VIDEO), quietly: the display libraries SDL tries on its way (the
// Wayland one says "error: XDG_RUNTIME_DIR is invalid or not set" where there is no session)
// and SDL's own log say nothing meanwhile. Where there is no display, the game says so itself.
// Returns SDL_InitSubSystem's result; later messages of those libraries are printed as before.
int StartVideoQuietly();

}  // namespace pc
