// The blink of the text display: blinking cells and the text cursor change phase every 16
// frames of a 60 Hz display, a blink of about 2 Hz. Hosts show the phase of their own clock and
// wake for the next phase only while something on the screen blinks.
#pragma once
#include "pc/pctime.h"
#include "pc/video.h"

namespace hosts {

inline constexpr double kBlinkPhaseSeconds = 16.0 / 60.0;

// Anything on the screen that changes with the blink phase: the text cursor or a blinking cell.
bool BlinkShows(const pc::Video& video);

// Whether blinking things show at machine time `at`.
bool BlinkOnAt(pc::Cycles at);

// When the phase after the one at `at` begins.
pc::Cycles NextBlinkPhase(pc::Cycles at);

}  // namespace hosts
