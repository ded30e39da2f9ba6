// Machine time from a host's own clock: the time of day the program started plus the time the
// host's clock has run since. Hosts read a monotonic counter, but a clock that goes back (a
// faked one, or a counter that wraps) must never make machine time go back: an unsigned
// difference would wrap to centuries ahead and end every wait at once. A reading behind the
// last one counts as no time passed, and time runs on from there.
#pragma once
#include <cstdint>
#include <mutex>

#include "pc/pctime.h"

namespace hosts {

class HostClock {
 public:
  // `readingsPerSecond`: the rate the host's counter counts at (e.g. SDL's performance
  // frequency, or 1,000,000 for microseconds). `firstReading` is the counter at `startCycles`.
  HostClock(pc::Cycles startCycles, std::uint64_t readingsPerSecond, std::uint64_t firstReading);

  // Machine time at counter reading `reading`: never less than any time it returned before.
  // Safe to call from several threads (an audio thread reads the clock too).
  pc::Cycles At(std::uint64_t reading);

  pc::Cycles StartCycles() const { return startCycles_; }

 private:
  const pc::Cycles startCycles_;
  const std::uint64_t readingsPerSecond_;
  std::mutex lock_;
  std::uint64_t lastReading_;
  std::uint64_t elapsedReadings_ = 0;  // counted forward only
};

// A reading in whole microseconds of a clock given in milliseconds (the browser's clock).
std::uint64_t MicrosecondsReading(double milliseconds);

}  // namespace hosts
