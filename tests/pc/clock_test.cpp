// The clock readings: 18.2 ticks a second, seconds to the hundredth, both back to 0 at midnight,
// and waits counted in ticks that run through midnight.
#include <gtest/gtest.h>

#include "pc/clock.h"
#include "pc/machine.h"
#include "tests/support/fake_host.h"

namespace {

using pc::Cycles;
using pc::kCyclesPerDay;
using pc::kCyclesPerTick;

// A tick lasts about 0.055 s and counts only once it is complete, so 0.05 s still reads 0 while
// 0.06 s reads 1.
TEST(TickCount, CountsAboutEighteenPointTwoTicksASecond) {
  const struct {
    double seconds;
    std::int32_t ticks;
  } cases[] = {{0, 0}, {0.05, 0}, {0.06, 1}, {1, 18}, {10, 182}, {60, 1092}, {3600, 65543}};
  for (const auto& c : cases) {
    EXPECT_EQ(pc::TickCountAt(pc::SecondsToCycles(c.seconds)), c.ticks) << c.seconds;
  }
  // The cycle on either side of a boundary pins the rounding down: the fifth tick counts from its
  // exact cycle, not one earlier.
  EXPECT_EQ(pc::TickCountAt(5 * kCyclesPerTick - 1), 4);
  EXPECT_EQ(pc::TickCountAt(5 * kCyclesPerTick), 5);
}

// A day is 1573040 whole ticks, so its last cycle reads 1573039 and the next reads 0. Whole days
// drop out however many have passed.
TEST(TickCount, GoesBackToZeroAtMidnight) {
  EXPECT_EQ(pc::TickCountAt(kCyclesPerDay - 1), 1573039);
  EXPECT_EQ(pc::TickCountAt(kCyclesPerDay), 0);
  EXPECT_EQ(pc::TickCountAt(kCyclesPerDay + 3 * kCyclesPerTick), 3);
  EXPECT_EQ(pc::TickCountAt(2 * kCyclesPerDay + kCyclesPerTick), 1);
}

// Hundredths are cut off, not rounded: 1.239 s reads 1.23. The day's whole ticks end about 0.15 s
// short of 86400 s, hence 86399.85 for its last cycle.
TEST(ClockSeconds, ToTheHundredthAndNeverReachingAFullDay) {
  const struct {
    Cycles at;
    double seconds;
  } cases[] = {
      {0, 0.0},
      {pc::SecondsToCycles(1.239), 1.23},
      {pc::SecondsToCycles(32400.0), 32400.0},
      {pc::SecondsToCycles(32400.999), 32400.99},
      {kCyclesPerDay - 1, 86399.85},
      {kCyclesPerDay, 0.0},
      {kCyclesPerDay + pc::SecondsToCycles(2.5), 2.5},
  };
  for (const auto& c : cases) {
    const float seconds = pc::ClockSecondsAt(c.at);
    EXPECT_NEAR(seconds, c.seconds, 0.008) << c.at;  // float resolution near a full day
    EXPECT_LT(seconds, 86400.0f);
  }
  EXPECT_FLOAT_EQ(pc::ClockSecondsAt(pc::SecondsToCycles(1.239)), 1.23f);
}

TEST(ClockSeconds, AgreesWithTheTickCount) {
  for (Cycles at : {Cycles{0}, pc::SecondsToCycles(12345.678), kCyclesPerDay - 1,
                    kCyclesPerDay + pc::SecondsToCycles(7.0)}) {
    const double fromTicks = pc::TickCountAt(at) / pc::kTicksPerSecond;
    // The tick count can lag by almost one tick (0.055 s) and the seconds by almost a hundredth,
    // which together give the 0.065 allowed.
    EXPECT_NEAR(pc::ClockSecondsAt(at), fromTicks, 0.065) << at;
  }
}

TEST(TicksBetween, CountsThroughMidnight) {
  EXPECT_EQ(pc::TicksBetween(100, 118), 18);
  EXPECT_EQ(pc::TicksBetween(100, 100), 0);
  // 10 ticks remain from 1573030 to midnight at 1573040, and 5 follow it.
  EXPECT_EQ(pc::TicksBetween(1573030, 5), 15);
  EXPECT_EQ(pc::TicksBetween(1573039, 0), 1);
}

// The host's time is set before power-on; afterwards the tests move `host.now` directly and the
// services read the new time without another start.
class ClockServices : public ::testing::Test {
 protected:
  void Start(Cycles at) {
    host.now = at;
    pc::PowerOn(host);
  }
  testing_support::FakeHost host;
};

TEST_F(ClockServices, ReadTheHostsTime) {
  Start(pc::SecondsToCycles(9 * 3600.0));
  EXPECT_FLOAT_EQ(pc::ClockSeconds(), 32400.0f);
  EXPECT_EQ(pc::TickCount(), pc::TickCountAt(host.now));
  host.now += kCyclesPerDay;  // the program ran into the next day
  EXPECT_FLOAT_EQ(pc::ClockSeconds(), 32400.0f);
}

TEST_F(ClockServices, ReadClockGivesTheReadingAndTheMidnightsPassed) {
  const struct {
    Cycles now;
    float seconds;
    std::int32_t day;
  } cases[] = {{0, 0.0f, 0},
               {kCyclesPerDay - 1, pc::ClockSecondsAt(kCyclesPerDay - 1), 0},
               {kCyclesPerDay, 0.0f, 1},
               {2 * kCyclesPerDay + pc::SecondsToCycles(60.0), 60.0f, 2},
               {400 * kCyclesPerDay + 5, 0.0f, 400}};
  Start(0);
  for (const auto& c : cases) {
    host.now = c.now;
    // Neither -1 is a possible reading, so an output left unwritten fails the checks.
    float seconds = -1;
    std::int32_t day = -1;
    pc::ReadClock(seconds, day);
    EXPECT_FLOAT_EQ(seconds, c.seconds) << c.now;
    EXPECT_EQ(day, c.day) << c.now;
    EXPECT_EQ(pc::ClockDayAt(c.now), c.day) << c.now;
  }
}

TEST_F(ClockServices, IdleUntilTicksPassedEndsAtTheTickThatCompletesTheWait) {
  // This start lies partway through a tick, so waiting 18 ticks takes the rest of that tick and 17
  // whole ones.
  Start(pc::SecondsToCycles(500.0) + 123);
  const std::int32_t start = pc::TickCount();
  pc::IdleUntilTicksPassed(start, 18);
  EXPECT_EQ(pc::TickCount(), start + 18);
  EXPECT_EQ(host.now % kCyclesPerTick, 0) << "not a cycle later than needed";
  const Cycles before = host.now;
  // A wait of 0 ticks is already complete and must leave the time untouched.
  pc::IdleUntilTicksPassed(pc::TickCount(), 0);
  EXPECT_EQ(host.now, before);
}

TEST_F(ClockServices, IdleUntilTicksPassedRunsThroughMidnight) {
  Start(kCyclesPerDay - 5 * kCyclesPerTick + 7);
  const std::int32_t start = pc::TickCount();
  EXPECT_EQ(start, 1573035);
  // The count never reaches 1573035 + 20, so the wait has to measure elapsed ticks across the
  // wrap: 5 up to midnight, then 15.
  pc::IdleUntilTicksPassed(start, 20);
  EXPECT_EQ(pc::TickCount(), 15);
  EXPECT_EQ(host.now, kCyclesPerDay + 15 * kCyclesPerTick);
}

}  // namespace
