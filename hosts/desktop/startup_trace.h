// Start-up timing for the start-up benchmark: when QUIBBLEX_STARTUP_TRACE names a file, each
// step of the desktop's start (main entered, video, window, first picture, and what comes after
// it: screen saver, full-screen, audio, pads) appends one line "STEP NANOSECONDS" with the
// monotonic clock's reading. Without it nothing is written.
#pragma once

namespace hosts::desktop {

void TraceStartupStep(const char* step);

}  // namespace hosts::desktop
