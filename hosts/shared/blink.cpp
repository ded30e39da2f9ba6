// The blink phase and what on the screen blinks.
#include "hosts/shared/blink.h"

namespace hosts {

namespace {
pc::Cycles PhaseCycles() { return pc::SecondsToCycles(kBlinkPhaseSeconds); }
}  // namespace

bool BlinkShows(const pc::Video& video) {
  if (video.mode != pc::VideoMode::Text80) return false;
  if (video.cursorVisible) return true;
  for (int i = 1; i < pc::kTextColumns * pc::kTextRows * 2; i += 2) {
    if (video.memory[i] & 0x80) return true;
  }
  return false;
}

bool BlinkOnAt(pc::Cycles at) { return (at / PhaseCycles()) % 2 == 0; }

pc::Cycles NextBlinkPhase(pc::Cycles at) { return (at / PhaseCycles() + 1) * PhaseCycles(); }

}  // namespace hosts
