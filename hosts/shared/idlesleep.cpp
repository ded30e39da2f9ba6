// The idle point's wake-up time and sleep length.
#include "hosts/shared/idlesleep.h"

#include <algorithm>
#include <cmath>

#include "hosts/shared/blink.h"

namespace hosts {

// Turns what the program waits for into a wake-up time, which IdleSleepMs then turns into a sleep
// in milliseconds.
pc::Cycles IdleWakeAt(pc::IdleReason reason, pc::Cycles until, const pc::Video& video,
                      pc::Cycles now) {
  // A key wait ignores `until`, leaving the blink phase as its one deadline.
  pc::Cycles wakeAt = reason == pc::IdleReason::Key ? pc::kForever : until;
  if (BlinkShows(video)) wakeAt = std::min(wakeAt, NextBlinkPhase(now));
  return wakeAt;
}

int IdleSleepMs(pc::Cycles now, pc::Cycles wakeAt, int longestSleepMs) {
  if (wakeAt == pc::kForever) return longestSleepMs;
  // Rounded up, as 16.2 ms cut to 16 would wake too early.
  const double ms = std::ceil(pc::CyclesToSeconds(std::max<pc::Cycles>(0, wakeAt - now)) * 1000.0);
  return static_cast<int>(std::clamp<double>(ms, 1, longestSleepMs));
}

}  // namespace hosts
