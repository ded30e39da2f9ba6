// The fair order: clocks bounded by the server's own times, the rules a phone's stamps cannot
// bend, presses handed on in the order made, and the figures of the simulated races on both
// jitter models (deterministic: fixed seeds, no clock, no network).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "hosts/classroom/fair_order.h"
#include "tests/hosts/classroom/race_simulation.h"

namespace hosts::classroom {
namespace {

// A ping every second to phone `phone`, answered with `stamp(sentMs, index)` after
// `upMs(index)` there and `downMs(index)` back.
void Exchanges(PressOrder& order, int phone, int count, double aheadMs,
               std::function<double(int)> thereMs, std::function<double(int)> backMs) {
  for (int i = 0; i < count; ++i) {
    const double sent = 1000.0 * (i + 1);
    order.Clock(phone).Pinged(sent);
    const double at = sent + thereMs(i);
    order.Clock(phone).Answered(sent, at + aheadMs, at + backMs(i));
  }
}

std::function<double(int)> Steady(double ms) {
  return [ms](int) { return ms; };
}

TEST(PhoneClock, OnlyAnswersToItsOwnPingsCountOnce) {
  PhoneClock clock;
  clock.Pinged(1000);
  EXPECT_FALSE(clock.Answered(999, 5000, 1010)) << "a ping never sent";
  EXPECT_FALSE(clock.Answered(1000, 5000, 990)) << "an answer before the ping left";
  EXPECT_TRUE(clock.Answered(1000, 5000, 1010));
  EXPECT_FALSE(clock.Answered(1000, 5000, 1020)) << "the same ping again";
  EXPECT_FALSE(clock.Answered(NAN, 5000, 1020));
}

TEST(PhoneClock, UnknownThenConsistentAndAJumpStartsOver) {
  PressOrder order;
  // 5000 ms ahead; 20 ms there, 20 to 80 back.
  Exchanges(order, 1, 4, 5000, Steady(20), [](int i) { return 20.0 + 15 * i; });
  EXPECT_FALSE(order.Clock(1).Known());
  Exchanges(order, 1, 5, 5000, Steady(20), Steady(20));
  ASSERT_TRUE(order.Clock(1).Known());
  EXPECT_NEAR(order.Clock(1).OffsetMs(), 5000, 0.5);
  EXPECT_GE(order.Clock(1).LatestDelayMs(), 65);
  EXPECT_LE(order.Clock(1).LatestDelayMs(), 95);
  // A clock that jumps by a second cannot be both: its exchanges' bounds do not overlap. It
  // starts over from the answer after the jump.
  order.Clock(1).Pinged(20000);
  order.Clock(1).Answered(20000, 20020 + 6000, 20040);
  EXPECT_FALSE(order.Clock(1).Known());
  for (int i = 1; i < 5; ++i) {
    order.Clock(1).Pinged(20000 + 1000 * i);
    order.Clock(1).Answered(20000 + 1000 * i, 20020 + 6000 + 1000 * i, 20040 + 1000 * i);
  }
  ASSERT_TRUE(order.Clock(1).Known());
  EXPECT_NEAR(order.Clock(1).OffsetMs(), 6000, 0.5);
}

// Phones 1 (slow: 70 ms each way) and 2 (fast: 10 ms), clocks far apart, and phone 3 that
// never answers.
PressOrder ThreePhones() {
  PressOrder order;
  Exchanges(order, 1, 10, 1e6, Steady(70), Steady(70));
  Exchanges(order, 2, 10, -3e5, Steady(10), Steady(10));
  for (int i = 0; i < 10; ++i) order.Clock(3).Pinged(1000.0 * (i + 1));
  return order;
}

TEST(PressOrder, TheEarlierPressOnTheSlowLinkIsHandedOnFirst) {
  PressOrder order = ThreePhones();
  // Phone 1 presses at 20000, phone 2 20 ms later; phone 2's press arrives first.
  order.Add(2, 2, -3e5 + 20020, 20030);
  EXPECT_TRUE(order.Release(20030).empty());
  order.Add(1, 1, 1e6 + 20000, 20070);
  std::vector<HeldPress> out;
  while (auto due = order.NextReleaseMs()) {
    for (const HeldPress& press : order.Release(*due)) out.push_back(press);
  }
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].team, 1);
  EXPECT_EQ(out[1].team, 2);
}

TEST(PressOrder, TheRulesNoStampCanBend) {
  struct Case {
    const char* what;
    int phone;
    double phoneMs;      // the press's stamp
    double arrivedMs;
    double madeAtLeast, madeAtMost;
  };
  const Case cases[] = {
      {"an honest press", 2, -3e5 + 20000, 20010, 20000 - 0.5, 20000 + 0.5},
      {"dated an hour back: counted back no more than the link allows", 2,
       -3e5 + 20000 - 3.6e6, 20010, 20010 - PressOrder::kMaxHoldMs, 20010 - 10},
      {"dated in the future: counted at arrival", 2, -3e5 + 90000, 20010, 20010, 20010},
      {"from a phone that never answered: at arrival", 3, -3.6e6, 20010, 20010, 20010},
      {"from a phone nobody knows: at arrival", 9, 123456, 20010, 20010, 20010},
  };
  for (const Case& c : cases) {
    PressOrder order = ThreePhones();
    order.Add(c.phone, 1, c.phoneMs, c.arrivedMs);
    const auto out = order.Release(1e12);
    ASSERT_EQ(out.size(), 1u) << c.what;
    EXPECT_GE(out[0].madeMs, c.madeAtLeast) << c.what;
    EXPECT_LE(out[0].madeMs, c.madeAtMost) << c.what;
  }
  // The fast phone's stamps can move its press back by little more than its own short delay.
  PressOrder order = ThreePhones();
  EXPECT_LE(order.Clock(2).CountBackMs(), 20);
}

TEST(PressOrder, OnlyKnownConsistentPhonesLengthenTheHold) {
  PressOrder order = ThreePhones();
  // The fast phone's press waits for the slow phone, not for the silent one's unknown clock.
  const double hold = order.HoldMs(2);
  EXPECT_GE(hold, 70);
  EXPECT_LE(hold, order.Clock(1).LatestDelayMs());
  // The slow phone's press waits only for the fast one.
  EXPECT_LE(order.HoldMs(1), order.Clock(2).LatestDelayMs());
  EXPECT_LE(order.HoldMs(1), 20);
  // A slow phone whose clock jumps no longer counts until it is known again.
  order.Clock(1).Pinged(20000);
  order.Clock(1).Answered(20000, 1e6 + 30000, 20140);
  ASSERT_FALSE(order.Clock(1).Known());
  EXPECT_LE(order.HoldMs(2), 1e-9);
  order.Add(2, 2, -3e5 + 25000, 25010);
  EXPECT_EQ(order.Release(25010).size(), 1u) << "nobody to wait for";
}

using classroom_sim::Jitter;

TEST(RaceSimulation, HonestPhonesAreNamedInTheOrderTheyPressed) {
  for (Jitter jitter : {Jitter::Normal, Jitter::Exponential}) {
    for (double gapMs : {10.0, 30.0, 100.0}) {
      const auto figures = classroom_sim::RunRaces(jitter, 10000, gapMs, 1234);
      const char* model = classroom_sim::JitterName(jitter);
      EXPECT_EQ(figures.races, 10000);
      EXPECT_GE(figures.fairRight, figures.arrivalRight) << model << ", " << gapMs << " ms apart";
      EXPECT_GE(figures.fairRight, gapMs >= 30 ? 9990 : 9900) << model << ", " << gapMs << " ms apart";
    }
  }
}

TEST(RaceSimulation, AForgerGainsNoMoreThanItsOwnLinkAllows) {
  // On a steady link, a phone that lies in every stamp loses to an honest press made 30 ms
  // earlier; on any link, its press counts back at most what that link's delays allow.
  const auto steady = classroom_sim::RunForgedRaces(Jitter::Normal, 2000, 30, 0, 99);
  EXPECT_LT(steady.mostGainMs, 30);
  EXPECT_LE(steady.forgerFirst, 2);
  const auto slow = classroom_sim::RunForgedRaces(Jitter::Normal, 2000, 30, 2, 99);
  EXPECT_LT(slow.mostGainMs, PressOrder::kMaxHoldMs);
  const auto jumpy = classroom_sim::RunForgedRaces(Jitter::Exponential, 2000, 30, 0, 99);
  EXPECT_LT(jumpy.mostGainMs, 40 + 3);
}

TEST(RaceSimulation, ALonePressWaitsOnlyForTheSlowestKnownPhone) {
  for (Jitter jitter : {Jitter::Normal, Jitter::Exponential}) {
    const auto lone = classroom_sim::RunLonePresses(jitter, 2000, 5678);
    EXPECT_TRUE(lone.neverPastSlowest) << classroom_sim::JitterName(jitter);
    EXPECT_LE(lone.p99ExtraMs, PressOrder::kMaxHoldMs);
  }
}

}  // namespace
}  // namespace hosts::classroom
