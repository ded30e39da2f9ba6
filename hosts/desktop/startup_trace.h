// Start-up timing for the start-up benchmark: when QUIBBLEX_STARTUP_TRACE names a file, each
// step of the desktop host's start (video, window, renderer, audio, first picture) appends one
// line "STEP NANOSECONDS" with the monotonic clock's reading. Without it nothing is written.
#pragma once

namespace pc {

void TraceStartupStep(const char* step);

}  // namespace pc
