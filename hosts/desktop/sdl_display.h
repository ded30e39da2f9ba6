// Whether the video driver SDL settled on shows the user a picture. Without a display SDL may
// fall back quietly to a driver that draws into memory only ("offscreen", "dummy"); the game
// must then report that colour graphics are missing, unless the user asked for that driver.
#pragma once

namespace pc {

// `currentDriver`: SDL_GetCurrentVideoDriver() (null when video is not up). `requestedDrivers`:
// the SDL_VIDEODRIVER environment variable (null when unset), a comma-separated list.
bool DisplayDriverUsable(const char* currentDriver, const char* requestedDrivers);

}  // namespace pc
