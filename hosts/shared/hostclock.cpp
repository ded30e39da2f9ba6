// Machine time from a host's counter, counted forward only.
#include "hosts/shared/hostclock.h"

#include <algorithm>
#include <cmath>

namespace hosts {

HostClock::HostClock(pc::Cycles startCycles, std::uint64_t readingsPerSecond,
                     std::uint64_t firstReading)
    : startCycles_(startCycles), readingsPerSecond_(std::max<std::uint64_t>(1, readingsPerSecond)),
      lastReading_(firstReading) {}

pc::Cycles HostClock::At(std::uint64_t reading) {
  std::lock_guard<std::mutex> hold(lock_);
  // The step since the last reading, as a signed count: a counter that wrapped past its top
  // still moves forward by the small step it took.
  const auto step = static_cast<std::int64_t>(reading - lastReading_);
  lastReading_ = reading;
  if (step > 0) elapsedReadings_ += static_cast<std::uint64_t>(step);
  // Whole seconds and the rest apart, so that a fast counter cannot overflow the product.
  const std::uint64_t whole = elapsedReadings_ / readingsPerSecond_;
  const std::uint64_t rest = elapsedReadings_ % readingsPerSecond_;
  return startCycles_ + static_cast<pc::Cycles>(whole) * pc::kTimerHz +
         static_cast<pc::Cycles>(rest * std::uint64_t{pc::kTimerHz} / readingsPerSecond_);
}

std::uint64_t MicrosecondsReading(double milliseconds) {
  if (!(milliseconds > 0)) return 0;  // before the clock's origin, or not a number
  return static_cast<std::uint64_t>(std::llround(milliseconds * 1000.0));
}

}  // namespace hosts
