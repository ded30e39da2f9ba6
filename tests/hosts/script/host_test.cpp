// The headless host's moments: keys delivered only when the program really waits for one (so a
// keyboard flush never eats them), type-ahead while the program is busy, waits that move virtual
// time, the end of a run and its sound log. Small programs stand in for the game.
#include "hosts/script/headless_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/machine.h"
#include "hosts/script/runner.h"
#include "hosts/shared/soundlog.h"

namespace {

using hosts::script::HeadlessHost;

// Waits for a key the way the game does: poll, and rest at the idle point when none waits.
std::string ReadKey() {
  std::string text;
  while ((text = pc::ReadKeyNoWait()).empty()) pc::IdleForKey();
  return text;
}

void WaitTicks(int ticks) { pc::IdleUntilTicksPassed(pc::TickCount(), ticks); }

void FlushKeyboard() {
  while (!pc::ReadKeyNoWait().empty()) {
  }
}

TEST(HeadlessHostTest, KeyCommandKeysSurviveFlushesButTypeAheadDoesNot) {
  // Each turn empties the type-ahead, pauses, empties it again and then takes one key.
  std::string got;
  auto program = [&got](pc::Host& host) {
    pc::PowerOn(host);
    for (int turn = 0; turn < 3; ++turn) {
      FlushKeyboard();
      WaitTicks(3);
      FlushKeyboard();
      got += ReadKey();
    }
    return 0;
  };

  HeadlessHost keyed;
  keyed.Key("a b c");
  HeadlessHost::RunResult result = keyed.Run(program);
  EXPECT_EQ(result.outcome, HeadlessHost::Outcome::Ended);
  EXPECT_EQ(got, "abc");

  // The same keys pressed at once sit in the type-ahead and the next flush takes them.
  got.clear();
  HeadlessHost pressed;
  pressed.Press("a b c");
  result = pressed.Run(program);
  EXPECT_EQ(result.outcome, HeadlessHost::Outcome::WaitingForKey);
  EXPECT_EQ(got, "a");
}

TEST(HeadlessHostTest, PressFillsTypeAheadWhileTheProgramIsBusy) {
  std::string got;
  pc::Cycles busyStart = 0, busyEnd = 0, pressedAt = 0;
  auto program = [&](pc::Host& host) {
    pc::PowerOn(host);
    got += ReadKey();
    busyStart = host.Now();
    WaitTicks(100);
    busyEnd = host.Now();
    for (std::string key; !(key = pc::ReadKeyNoWait()).empty();) got += key;
    got += "|";
    got += ReadKey();
    return 0;
  };
  HeadlessHost host;
  host.Press("x");
  host.Wait(10 * pc::kCyclesPerTick);  // lands inside the 100-tick pause
  host.At([&] { pressedAt = host.Now(); });
  host.Press("a b");
  const HeadlessHost::RunResult result = host.Run(program);

  EXPECT_EQ(got, "xab|");
  EXPECT_EQ(pressedAt, busyStart + 10 * pc::kCyclesPerTick);
  EXPECT_EQ(pc::TicksBetween(pc::TickCountAt(busyStart), pc::TickCountAt(busyEnd)), 100);
  // The script ran out while the program was busy: it ran on to its next key wait.
  EXPECT_EQ(result.outcome, HeadlessHost::Outcome::WaitingForKey);
  EXPECT_EQ(result.at, busyEnd);
}

TEST(HeadlessHostTest, KeyCommandAtAMomentInsideAPauseTypesAheadThenWaitsForKeyWaits) {
  std::vector<std::string> got;
  auto program = [&](pc::Host& host) {
    pc::PowerOn(host);
    got.push_back(ReadKey());
    WaitTicks(50);
    got.push_back(pc::ReadKeyNoWait());  // typed during the pause
    got.push_back(ReadKey());
    return 0;
  };
  HeadlessHost host;
  host.Press("x");
  host.Wait(5 * pc::kCyclesPerTick);
  host.Key("y z");
  const HeadlessHost::RunResult result = host.Run(program);
  EXPECT_EQ(result.outcome, HeadlessHost::Outcome::Ended);
  EXPECT_EQ(got, (std::vector<std::string>{"x", "y", "z"}));
}

TEST(HeadlessHostTest, WaitsMoveTimeWhileTheProgramWaitsForAKey) {
  std::vector<pc::Cycles> times;
  auto program = [](pc::Host& host) {
    pc::PowerOn(host);
    for (;;) ReadKey();
    return 0;
  };
  HeadlessHost host;
  auto record = [&] { times.push_back(host.Now()); };
  host.At(record);
  host.Wait(pc::SecondsToCycles(2));
  host.At(record);
  host.Wait(30 * pc::kCyclesPerTick);
  host.At(record);
  const HeadlessHost::RunResult result = host.Run(program);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_EQ(times[0], host.StartTime());
  EXPECT_EQ(times[1] - times[0], pc::SecondsToCycles(2));
  EXPECT_EQ(times[2] - times[1], 30 * pc::kCyclesPerTick);
  EXPECT_EQ(result.outcome, HeadlessHost::Outcome::WaitingForKey);
  EXPECT_EQ(result.at, times[2]);
}

TEST(HeadlessHostTest, TimeRunsThroughMidnight) {
  HeadlessHost::Options options;
  options.startTime = pc::SecondsToCycles(23 * 3600.0 + 59 * 60 + 59);
  HeadlessHost host(options);
  std::vector<std::int32_t> ticks;
  host.At([&] { ticks.push_back(pc::TickCount()); });
  host.Wait(pc::SecondsToCycles(2));
  host.At([&] { ticks.push_back(pc::TickCount()); });
  host.Run([](pc::Host& h) {
    pc::PowerOn(h);
    for (;;) ReadKey();
    return 0;
  });
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_GT(ticks[0], pc::kTicksPerDay - 20);
  EXPECT_LT(ticks[1], 40);
  const std::int32_t passed = pc::TicksBetween(ticks[0], ticks[1]);
  EXPECT_TRUE(passed == 36 || passed == 37) << passed;  // 2 s is 36.4 ticks
}

TEST(HeadlessHostTest, TypeAheadHoldsFifteenKeys) {
  int waiting = 0;
  HeadlessHost host;
  host.Press("a b c d e f g h i j k l m n o p q r s t");
  host.At([&] { waiting = pc::M().keyboard.count; });
  host.Run([](pc::Host& h) {
    pc::PowerOn(h);
    ReadKey();
    return 0;
  });
  EXPECT_EQ(waiting, pc::kTypeAheadKeys);
}

TEST(HeadlessHostTest, AfterTheProgramEndsCallsStillRunAndKeysAreCounted) {
  bool called = false;
  HeadlessHost host;
  host.Key("a b");
  host.Press("c");
  host.Wait(pc::SecondsToCycles(1));
  host.At([&] { called = true; });
  const HeadlessHost::RunResult result = host.Run([](pc::Host& h) {
    pc::PowerOn(h);
    ReadKey();
    return 7;
  });
  EXPECT_EQ(result.outcome, HeadlessHost::Outcome::Ended);
  EXPECT_EQ(result.status, 7);
  EXPECT_EQ(result.undeliveredKeys, 2);
  EXPECT_TRUE(called);
  EXPECT_EQ(result.at, host.StartTime() + pc::SecondsToCycles(1));
}

TEST(HeadlessHostTest, AProgramThatNeverWaitsForAKeyStopsAtTheBusyLimit) {
  HeadlessHost::Options options;
  options.busyLimit = pc::SecondsToCycles(3600);
  HeadlessHost host(options);
  const HeadlessHost::RunResult result = host.Run([](pc::Host& h) {
    pc::PowerOn(h);
    for (;;) WaitTicks(18);
    return 0;
  });
  EXPECT_EQ(result.outcome, HeadlessHost::Outcome::Busy);
  EXPECT_EQ(result.at, host.StartTime() + options.busyLimit);
}

TEST(HeadlessHostTest, CommandsUsedUpCallbackFeedsEveryMoment) {
  int moments = 0;
  int keysRead = 0;
  HeadlessHost host;
  host.onCommandsUsedUp = [&](HeadlessHost& h) {
    if (++moments <= 5) h.Key("space");
  };
  const HeadlessHost::RunResult result = host.Run([&](pc::Host& h) {
    pc::PowerOn(h);
    for (;;) {
      ReadKey();
      ++keysRead;
    }
    return 0;
  });
  EXPECT_EQ(keysRead, 5);
  EXPECT_EQ(result.outcome, HeadlessHost::Outcome::WaitingForKey);
}

TEST(HeadlessHostTest, LocksDecideWhatAKeyTypes) {
  std::vector<std::string> got;
  HeadlessHost host;
  host.Key("a shift+a capslock a shift+a kp8 numlock kp8");
  host.Run([&](pc::Host& h) {
    pc::PowerOn(h);
    for (int i = 0; i < 6; ++i) got.push_back(ReadKey());
    return 0;
  });
  // Caps Lock and Num Lock give nothing themselves; the keys after them change.
  EXPECT_EQ(got, (std::vector<std::string>{"a", "A", "A", "a", std::string("\0H", 2), "8"}));
}

TEST(HeadlessHostTest, SoundLogListsEntriesInStartOrder) {
  HeadlessHost::Options options;
  options.logSound = true;
  HeadlessHost host(options);
  host.Run([](pc::Host& h) {
    pc::PowerOn(h);
    pc::PlayTone(500, 2);
    pc::PlayTone(600, 1);
    ReadKey();
    return 0;
  });
  std::vector<std::string> lines;
  for (const pc::SoundEntry& entry : host.SoundLog()) {
    lines.push_back(hosts::SoundLogLine(entry, host.StartTime()));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"0.00 500 2.00 tone", "2.00 600 1.00 tone"}));
}

}  // namespace
