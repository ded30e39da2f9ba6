// Races through the real server on the loopback address, with scripted phones behind emulated
// links of 5±2, 40±10 and 80±20 ms each way: a phone that lies in every stamp never beats an
// honest press made 30 ms earlier, and an earlier press on a slow link beats a later one on a
// fast link. Rules only, no timing figures (those are the benchmark's): the races leave a wide
// margin for a loaded machine.
#include <gtest/gtest.h>

#include "tests/hosts/classroom/linked_phone.h"

namespace classroom_test {
namespace {

using namespace std::chrono_literals;
using Kind = LinkedPhone::Kind;

class FairRaces : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(room.Start(), "");
    ASSERT_TRUE(room.Join(steady, 1));
    ASSERT_TRUE(room.Join(middle, 2));
    ASSERT_TRUE(room.Join(slow, 3));
    ASSERT_TRUE(room.Join(forger, 3));
    ASSERT_TRUE(room.Join(silent, 3));
    // The clocks are known after five answers, at a ping a second.
    for (int wait = 0; wait < 100 && std::min({steady.Answers(), middle.Answers(), slow.Answers(),
                                               forger.Answers()}) < 7; ++wait) {
      std::this_thread::sleep_for(100ms);
    }
  }

  RaceRoom room;
  LinkedPhone steady{{5, 2}, Kind::Honest, 11};
  LinkedPhone middle{{40, 10}, Kind::Honest, 12};
  LinkedPhone slow{{80, 20}, Kind::Honest, 13};
  LinkedPhone forger{{5, 2}, Kind::Forger, 14};
  LinkedPhone silent{{5, 2}, Kind::Silent, 15};
};

TEST_F(FairRaces, AForgerNeverBeatsAnHonestPressMade30MsEarlier) {
  // The honest phone on the 40±10 link: its presses may come a few tens of milliseconds late on
  // a busy machine and still count as made when they were.
  for (int race = 0; race < 6; ++race) {
    const auto made = SteadyClock::now() + 20ms;
    const auto teams = room.Race({{&middle, made}, {&forger, made + 30ms}});
    ASSERT_EQ(teams.size(), 2u) << "race " << race;
    EXPECT_EQ(teams[0], 2) << "race " << race;
    std::this_thread::sleep_for(300ms);  // the phones' press limit
  }
}

TEST_F(FairRaces, AnEarlierPressOnASlowLinkBeatsALaterOneOnAFastLink) {
  for (int race = 0; race < 4; ++race) {
    const auto made = SteadyClock::now() + 20ms;
    const auto teams = room.Race({{&slow, made}, {&steady, made + 50ms}});
    ASSERT_EQ(teams.size(), 2u) << "race " << race;
    EXPECT_EQ(teams[0], 3) << "race " << race;
    std::this_thread::sleep_for(300ms);
  }
}

}  // namespace
}  // namespace classroom_test
