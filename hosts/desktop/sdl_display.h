// The window's picture. Whether the video driver SDL settled on shows the user a picture:
// without a display SDL may fall back quietly to a driver that draws into memory only
// ("offscreen", "dummy"); the game must then report that colour graphics are missing, unless the
// user asked for that driver. And the drawing of a frame into the window by sharp scaling, with
// lines of text in the side bars of a wider window.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "hosts/shared/render.h"
#include "hosts/shared/sidebars.h"

namespace hosts::desktop {

// `currentDriver`: SDL_GetCurrentVideoDriver() (null when video is not up). `requestedDrivers`:
// the SDL_VIDEODRIVER environment variable (null when unset), a comma-separated list.
bool DisplayDriverUsable(const char* currentDriver, const char* requestedDrivers);

// SDL_InitSubSystem(SDL_INIT_VIDEO), quietly: the display libraries SDL tries on its way (the
// Wayland one says "error: XDG_RUNTIME_DIR is invalid or not set" where there is no session)
// and SDL's own log say nothing meanwhile. Where there is no display, the game says so itself.
// Returns SDL_InitSubSystem's result; later messages of those libraries are printed as before.
int StartVideoQuietly();

// What drawing into the window keeps between pictures.
struct PictureMemory {
  std::vector<std::uint32_t> scratch;  // for a window whose pixels are not 0x00RRGGBB words
  std::vector<std::uint32_t> barScratch;  // a side bar's letters before they go to the window
  const void* populated = nullptr;     // the window picture whose memory is already in place
};

// Draws `frame` into the window's own picture (its surface: memory shared with the X server
// where it can be) by sharp scaling, in its 4:3 rectangle between black bars, and shows it. The
// picture is made in place, with no texture or copy between, and a fresh window picture's
// memory is set up in one go before it is written (on a virtual machine every first touch of a
// page can cost as much as drawing it): the first picture comes as soon as it can. False when
// the window has no picture to draw into. `sideBarLines` go into the bars beside the picture
// (sidebars.h); without them the bars are plain black.
bool DrawSharpPicture(SDL_Window* window, const Frame& frame, PictureMemory& memory,
                      const std::vector<SideBarLine>& sideBarLines = {});

}  // namespace hosts::desktop
