// Machine time from a host's counter: it follows the counter forward, and a counter that goes
// back (a faked clock) or wraps past its top never makes machine time go back or leap ahead.
#include "hosts/shared/hostclock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using pc::Cycles;

const Cycles kStart = pc::SecondsToCycles(9 * 3600.0);
constexpr std::uint64_t kTop = std::numeric_limits<std::uint64_t>::max();

TEST(HostClock, NeverGoesBackWhateverTheCounterDoes) {
  struct Step {
    std::uint64_t reading;
    double secondsSinceStart;  // the machine time expected, from the start
  };
  const struct {
    const char* name;
    std::uint64_t perSecond;
    std::uint64_t first;
    std::vector<Step> steps;
  } cases[] = {
      {"forward", 1000, 5000, {{5000, 0}, {5250, 0.25}, {6000, 1.0}, {6000, 1.0}, {9000, 4.0}}},
      {"back a little, then on from there", 1000, 5000,
       {{6000, 1.0}, {5500, 1.0}, {5600, 1.1}, {6600, 2.1}}},
      {"back before the start: no unsigned wrap", 1000, 5000,
       {{5100, 0.1}, {0, 0.1}, {100, 0.2}, {5000, 5.1}}},
      {"back to the start reading itself", 1000, 5000, {{7000, 2.0}, {5000, 2.0}, {5500, 2.5}}},
      {"a counter that wraps past its top runs on", 1000, kTop - 499,
       {{kTop, 0.499}, {500, 1.0}, {1500, 2.0}}},
      {"a nanosecond counter over a day", 1000000000, 1,
       {{1 + 86400ull * 1000000000ull, 86400.0}, {1, 86400.0},
        {1 + 500000000ull, 86400.5}}},
  };
  for (const auto& c : cases) {
    hosts::HostClock clock(kStart, c.perSecond, c.first);
    Cycles last = kStart;
    for (const Step& step : c.steps) {
      const Cycles now = clock.At(step.reading);
      EXPECT_GE(now, last) << c.name << " at reading " << step.reading;
      EXPECT_NEAR(pc::CyclesToSeconds(now - kStart), step.secondsSinceStart, 2e-6)
          << c.name << " at reading " << step.reading;
      last = now;
    }
  }
}

TEST(HostClock, CountsExactCyclesOfTheTimer) {
  // One second of any counter is exactly the timer's 1,193,182 cycles.
  for (std::uint64_t perSecond : {1000ull, 1000000ull, 1000000000ull, 3579545ull}) {
    hosts::HostClock clock(0, perSecond, 0);
    EXPECT_EQ(clock.At(perSecond), pc::kTimerHz) << perSecond;
    EXPECT_EQ(clock.At(3600 * perSecond), 3600 * pc::kTimerHz) << perSecond;
  }
}

TEST(MicrosecondsReading, TakesTheBrowserClockInWholeMicroseconds) {
  EXPECT_EQ(hosts::MicrosecondsReading(1234.5678), 1234568u);
  EXPECT_EQ(hosts::MicrosecondsReading(0), 0u);
  EXPECT_EQ(hosts::MicrosecondsReading(-5), 0u);
  EXPECT_EQ(hosts::MicrosecondsReading(std::numeric_limits<double>::quiet_NaN()), 0u);
}

}  // namespace
