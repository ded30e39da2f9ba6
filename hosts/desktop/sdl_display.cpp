// The check on SDL's video driver, SDL's video started without the libraries' own words,
// and the frame drawn into the window's surface with the side bars' lines beside it.
#include "hosts/desktop/sdl_display.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <thread>

#include "hosts/shared/scaling.h"

#include "board/source/text.h"

namespace hosts::desktop {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Sets up every page of a fresh buffer for writing in one call, instead of one fault per page
// on first touch. Kernels without MADV_POPULATE_WRITE (before Linux 5.14) refuse it: then the
// pages come on first touch as before.
void PopulateWritable(void* start, std::size_t bytes) {
#ifdef __linux__
  constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE, missing from older headers
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(start) + bytes;
  madvise(reinterpret_cast<void*>(begin), end - begin, kPopulateWrite);
#else
  (void)start;
  (void)bytes;
#endif
}

// The letters of `lines` in the side bars of `surface` (already black there): each bar with
// letters is made in `scratch` and converted into the window's own pixel format.
void DrawSideBars(SDL_Surface* surface, const ScreenRect& picture,
                  const std::vector<SideBarLine>& lines, std::vector<std::uint32_t>& scratch) {
  if (lines.empty()) return;
  const std::vector<PlacedLine> placed = PlaceSideBarLines(surface->w, surface->h, picture, lines);
  for (const BarSide side : {BarSide::Left, BarSide::Right}) {
    const ScreenRect bar = SideBarRect(surface->w, surface->h, picture, side);
    bool any = false;
    for (const PlacedLine& line : placed) {
      any = any || (line.box.x >= bar.x && line.box.x < bar.x + bar.width);
    }
    if (!any || bar.width <= 0 || bar.height <= 0) continue;
    scratch.assign(static_cast<std::size_t>(bar.width) * bar.height, 0);
    DrawPlacedLines(placed, bar, scratch.data(), bar.width);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* origin = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(bar.y) * surface->pitch +
                   static_cast<std::ptrdiff_t>(bar.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(bar.width, bar.height, SDL_PIXELFORMAT_RGB888, scratch.data(),
                      bar.width * 4, surface->format->format, origin, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }
}

}  // namespace

bool DisplayDriverUsable(const char* currentDriver, const char* requestedDrivers) {
  if (currentDriver == nullptr || *currentDriver == '\0') return false;
  const std::string_view current = currentDriver;
  if (!SameName(current, "offscreen") && !SameName(current, "dummy")) return true;
  if (requestedDrivers == nullptr) return false;
  std::string_view list = requestedDrivers;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (SameName(boardsource::Trimmed(list.substr(0, comma), " \t\n\v\f\r"), current)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

namespace {

bool quietStart = false;

void WaylandLog(const char* format, va_list arguments) {
  if (!quietStart) std::vfprintf(stderr, format, arguments);  // as the library's own handler
}

void SDLCALL NoLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

int StartVideoQuietly() {
  // The library stays loaded for the whole run, so SDL's own loading of it finds this one.
  static void* const wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
  if (wayland != nullptr) {
    using Handler = void (*)(const char*, va_list);
    using SetHandler = void (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(wayland, "wl_log_set_handler_client"))) {
      set(&WaylandLog);
    }
  }
  SDL_LogOutputFunction output = nullptr;
  void* userdata = nullptr;
  SDL_LogGetOutputFunction(&output, &userdata);
  SDL_LogSetOutputFunction(&NoLog, nullptr);
  quietStart = true;
  const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
  quietStart = false;
  SDL_LogSetOutputFunction(output, userdata);
  return result;
}

bool DrawSharpPicture(SDL_Window* window, const Frame& frame, PictureMemory& memory,
                      const std::vector<SideBarLine>& sideBarLines) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || frame.width <= 0 || frame.height <= 0) return false;
  const bool fresh = surface->pixels != memory.populated;
  if (fresh && surface->pixels != nullptr) {
    PopulateWritable(surface->pixels, static_cast<std::size_t>(surface->pitch) * surface->h);
    memory.populated = surface->pixels;
  }
  const SharpScale scale = SharpScaling(surface->w, surface->h, frame.width, frame.height);
  const ScreenRect& r = scale.rect;
  if (r.width <= 0 || r.height <= 0) return false;

  // The black bars around the picture (never the picture itself: it is written once).
  const SDL_Rect bars[] = {{0, 0, surface->w, r.y},
                           {0, r.y + r.height, surface->w, surface->h - r.y - r.height},
                           {0, r.y, r.x, r.height},
                           {r.x + r.width, r.y, surface->w - r.x - r.width, r.height}};
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
  }
  DrawSideBars(surface, r, sideBarLines, memory.barScratch);

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  auto* origin = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(r.y) * surface->pitch +
                 static_cast<std::ptrdiff_t>(r.x) * surface->format->BytesPerPixel;
  const SDL_PixelFormatEnum format = static_cast<SDL_PixelFormatEnum>(surface->format->format);
  if ((format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) &&
      surface->pitch % 4 == 0) {
    auto rows = [&](int fromRow, int toRow) {
      ScaleSharp(frame.pixels.data(), frame.width, frame.height, scale.factorX, scale.factorY,
                 reinterpret_cast<std::uint32_t*>(origin), r.width, r.height, surface->pitch / 4,
                 fromRow, toRow);
    };
    // The first touch of fresh memory is what takes the time: two threads share it.
    std::thread lowerHalf;
    if (fresh) {
      try {
        lowerHalf = std::thread(rows, r.height / 2, r.height);
      } catch (const std::system_error&) {
        // No second thread: this one makes the whole picture.
      }
    }
    rows(0, lowerHalf.joinable() ? r.height / 2 : r.height);
    if (lowerHalf.joinable()) lowerHalf.join();
  } else {
    std::vector<std::uint32_t>& scratch = memory.scratch;
    scratch.resize(static_cast<std::size_t>(r.width) * r.height);
    ScaleSharp(frame.pixels.data(), frame.width, frame.height, scale.factorX, scale.factorY,
               scratch.data(), r.width, r.height, r.width);
    SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_RGB888, scratch.data(), r.width * 4,
                      format, origin, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace hosts::desktop
