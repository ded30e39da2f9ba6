// The fair order: clock offsets from the shortest round trips, presses handed on in the order
// they were made however they arrived, a lone press held at most the window, and the figures
// of the simulated races (deterministic: fixed seeds, no clock, no network).
#include <gtest/gtest.h>

#include "hosts/classroom/fair_order.h"
#include "tests/hosts/classroom/race_simulation.h"

namespace classroom {
namespace {

TEST(PhoneClock, OffsetFromTheShortestRoundTrip) {
  PhoneClock clock;
  EXPECT_FALSE(clock.Known());
  // The phone's clock is 5000 ms ahead; the link takes 20 ms each way, once 60 ms on the way back.
  clock.AddExchange(0, 5020, 100);     // uneven: 20 there, 80 back
  clock.AddExchange(1000, 6020, 1040);  // even
  ASSERT_TRUE(clock.Known());
  EXPECT_DOUBLE_EQ(clock.OffsetMs(), 5000);
  EXPECT_DOUBLE_EQ(clock.ToServerMs(7000), 2000);
  // The slow way back of the first exchange is the latest a message from the phone came.
  EXPECT_GE(clock.LatestDelayMs(), 80);
  EXPECT_LE(clock.LatestDelayMs(), 90);
}

// Two phones: A on a slow link (70 ms), B on a fast one (10 ms), clocks far apart.
PressOrder TwoPhones() {
  PressOrder order;
  for (int i = 0; i < 5; ++i) {
    const double t = i * 1000.0;
    order.Clock(1).AddExchange(t, 1e6 + t + 70, t + 140);
    order.Clock(2).AddExchange(t, -3e5 + t + 10, t + 20);
  }
  return order;
}

TEST(PressOrder, TheEarlierPressOnTheSlowLinkIsHandedOnFirst) {
  PressOrder order = TwoPhones();
  // A presses at 10000, B 20 ms later; B's press arrives first.
  order.Add(2, 2, -3e5 + 10020, 10030);
  EXPECT_TRUE(order.Release(10030).empty());
  order.Add(1, 1, 1e6 + 10000, 10070);
  const auto due = order.NextReleaseMs();
  ASSERT_TRUE(due);
  EXPECT_TRUE(order.Release(*due - 0.5).empty());
  auto out = order.Release(*due);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.front().team, 1);
  if (out.size() < 2) {
    const auto rest = order.Release(*order.NextReleaseMs());
    out.insert(out.end(), rest.begin(), rest.end());
  }
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].team, 2);
}

TEST(PressOrder, ALonePressIsHeldNoLongerThanTheWindow) {
  PressOrder order = TwoPhones();
  const double hold = order.HoldMs();
  EXPECT_GT(hold, 70);
  EXPECT_LE(hold, PressOrder::kMaxHoldMs);
  order.Add(2, 2, -3e5 + 10000, 10010);
  const auto due = order.NextReleaseMs();
  ASSERT_TRUE(due);
  EXPECT_LE(*due - 10010, hold);
  EXPECT_EQ(order.Release(*due).size(), 1u);
  EXPECT_FALSE(order.NextReleaseMs());
}

TEST(PressOrder, AClockThatLiesCannotJumpTheQueue) {
  PressOrder order = TwoPhones();
  // Phone 1 claims its press was made an hour ago: it counts as made at most the cap earlier.
  order.Add(2, 2, -3e5 + 10000, 10010);
  order.Add(1, 1, 1e6 + 10000 - 3.6e6, 10020);
  const auto out = order.Release(1e9);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_GE(out[0].madeMs, 10020 - PressOrder::kMaxHoldMs);
  // A phone whose clock is not known yet counts its press as made when it arrived.
  PressOrder fresh;
  fresh.Add(9, 3, 123456, 500);
  EXPECT_EQ(fresh.Release(1e9).front().madeMs, 500);
}

TEST(RaceSimulation, TheFairOrderIsRightAtLeast99In100At30MsApart) {
  for (double gapMs : {10.0, 30.0, 100.0}) {
    const auto figures = classroom_sim::RunRaces(10000, gapMs, 1234);
    EXPECT_EQ(figures.races, 10000);
    EXPECT_GE(figures.fairRight, figures.arrivalRight) << gapMs << " ms apart";
    if (gapMs >= 30) {
      EXPECT_GE(figures.fairRight, 9900) << gapMs << " ms apart";
    }
  }
}

TEST(RaceSimulation, ALonePressIsNeverHeldPastItsWindow) {
  const auto lone = classroom_sim::RunLonePresses(2000, 5678);
  EXPECT_TRUE(lone.neverPastWindow);
  EXPECT_LE(lone.maxExtraMs, PressOrder::kMaxHoldMs);
}

}  // namespace
}  // namespace classroom
