// The idle point's wake-up time and sleep length.
#include "hosts/shared/idlesleep.h"

#include <algorithm>
#include <cmath>

#include "hosts/shared/blink.h"

namespace pc {

Cycles IdleWakeAt(IdleReason reason, Cycles until, const Video& video, Cycles now) {
  Cycles wakeAt = reason == IdleReason::Key ? kForever : until;
  if (BlinkShows(video)) wakeAt = std::min(wakeAt, NextBlinkPhase(now));
  return wakeAt;
}

int IdleSleepMs(Cycles now, Cycles wakeAt, int longestSleepMs) {
  if (wakeAt == kForever) return longestSleepMs;
  const double ms = std::ceil(CyclesToSeconds(std::max<Cycles>(0, wakeAt - now)) * 1000.0);
  return static_cast<int>(std::clamp<double>(ms, 1, longestSleepMs));
}

}  // namespace pc
