// The blink phase and what on the screen blinks.
#include "hosts/shared/blink.h"

namespace pc {

namespace {
Cycles PhaseCycles() { return SecondsToCycles(kBlinkPhaseSeconds); }
}  // namespace

bool BlinkShows(const Video& video) {
  if (video.mode != VideoMode::Text80) return false;
  if (video.cursorVisible) return true;
  for (int i = 1; i < kTextColumns * kTextRows * 2; i += 2) {
    if (video.memory[i] & 0x80) return true;
  }
  return false;
}

bool BlinkOnAt(Cycles at) { return (at / PhaseCycles()) % 2 == 0; }

Cycles NextBlinkPhase(Cycles at) { return (at / PhaseCycles() + 1) * PhaseCycles(); }

}  // namespace pc
