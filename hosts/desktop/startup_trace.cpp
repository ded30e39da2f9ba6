// Start-up steps with monotonic time stamps, into the file QUIBBLEX_STARTUP_TRACE names.
#include "hosts/desktop/startup_trace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace hosts::desktop {

void TraceStartupStep(const char* step) {
  static const char* const path = std::getenv("QUIBBLEX_STARTUP_TRACE");
  if (path == nullptr || *path == '\0') return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s %lld\n", step,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fclose(file);
  }
}

}  // namespace hosts::desktop
