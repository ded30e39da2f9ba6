// The check on SDL's video driver.
#include "hosts/desktop/sdl_display.h"

#include <cctype>
#include <string_view>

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

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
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
    if (SameName(Trimmed(list.substr(0, comma)), current)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace pc
