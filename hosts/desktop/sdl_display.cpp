// The check on SDL's video driver, and SDL's video started without the libraries' own words.
#include "hosts/desktop/sdl_display.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "board/source/text.h"

namespace pc {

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

}  // namespace pc
