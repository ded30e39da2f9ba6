// The idle point's sleep: to the end of the wait or the next blink phase, rounded up to whole
// milliseconds, never nothing and never longer than the host's longest sleep.
#include "hosts/shared/idlesleep.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "hosts/shared/blink.h"

namespace {

using pc::Cycles;
using pc::IdleReason;

// Passed to IdleSleepMs as its upper bound, so a wake time 60 seconds away and one that never
// comes both give 5000.
constexpr int kLongestMs = 5000;

pc::Video QuietGraphics() {
  pc::Video video;
  video.mode = pc::VideoMode::Graphics320;  // nothing blinks in graphics mode
  return video;
}

pc::Video TextWithCursor() {
  pc::Video video;  // text mode, cursor shown
  return video;
}

TEST(IdleSleep, WakesForTheWaitOrTheBlinkWhicheverComesFirst) {
  const Cycles now = pc::SecondsToCycles(100.0);
  // The expected blink time comes from the same helper the hosts use, so these cases check which
  // time is chosen and not how long a phase lasts.
  const Cycles blink = hosts::NextBlinkPhase(now);
  // Ten milliseconds may end before or after the next phase, depending on where 100 seconds falls
  // in the blink. The last case therefore expects the smaller of the two.
  const Cycles soon = now + pc::SecondsToCycles(0.01);
  const Cycles late = now + pc::SecondsToCycles(30.0);
  const struct {
    const char* name;
    IdleReason reason;
    Cycles until;
    pc::Video video;
    Cycles wakeAt;
  } cases[] = {
      {"timer, nothing blinks", IdleReason::Timer, late, QuietGraphics(), late},
      {"sound, nothing blinks", IdleReason::Sound, soon, QuietGraphics(), soon},
      {"key, nothing blinks: only an event", IdleReason::Key, pc::kForever, QuietGraphics(),
       pc::kForever},
      {"key with the cursor: the blink", IdleReason::Key, pc::kForever, TextWithCursor(), blink},
      {"long timer with the cursor: the blink", IdleReason::Timer, late, TextWithCursor(), blink},
      {"short timer before the blink", IdleReason::Timer, soon, TextWithCursor(),
       std::min(soon, blink)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hosts::IdleWakeAt(c.reason, c.until, c.video, now), c.wakeAt) << c.name;
  }
}

TEST(IdleSleep, SleepsWholeMillisecondsWithinBounds) {
  // At 1,193,182 cycles a second, 10 ms is 11,931.82 cycles. 11,931 cycles are just short of that
  // and round up to 10 ms, while 11,932 are just over and need 11. A wake time 1000 cycles in the
  // past still gives 1.
  const Cycles now = pc::SecondsToCycles(100.0);
  const struct {
    const char* name;
    Cycles wakeAt;
    int ms;
  } cases[] = {
      {"for ever: the longest sleep", pc::kForever, kLongestMs},
      {"already over: still a millisecond", now - 1000, 1},
      {"now: a millisecond", now, 1},
      {"a cycle ahead rounds up", now + 1, 1},
      {"just under 10 ms", now + 11931, 10},  // 1,193,182 cycles a second
      {"just over 10 ms rounds up", now + 11932, 11},
      {"beyond the longest", now + pc::SecondsToCycles(60.0), kLongestMs},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hosts::IdleSleepMs(now, c.wakeAt, kLongestMs), c.ms) << c.name;
  }
}

}  // namespace
