// The rules of a phone's connection without the network: the messages a phone may send, the
// wrong-code limit per address, the flood throttle, the team names as JSON and the press queue.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/room_rules.h"

namespace classroom {
namespace {

TEST(PhoneMessages, TheThreeKindsAreRead) {
  auto team = ParsePhoneMessage("team 2");
  ASSERT_TRUE(team);
  EXPECT_EQ(team->kind, PhoneMessage::Kind::Team);
  EXPECT_EQ(team->team, 2);
  auto buzz = ParsePhoneMessage("buzz 12345.6");
  ASSERT_TRUE(buzz);
  EXPECT_EQ(buzz->kind, PhoneMessage::Kind::Buzz);
  EXPECT_DOUBLE_EQ(buzz->phoneMs, 12345.6);
  auto pong = ParsePhoneMessage("pong 1000.0 77");
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->kind, PhoneMessage::Kind::Pong);
  EXPECT_DOUBLE_EQ(pong->serverMs, 1000.0);
  EXPECT_DOUBLE_EQ(pong->phoneMs, 77);
}

TEST(PhoneMessages, AnythingElseIsRefused) {
  const std::vector<std::string> refused = {
       "", "team", "team 0", "team 4", "team 12", "team  1", "team 1 ", "TEAM 1", "buzz",
        "buzz -5", "buzz 1e9", "buzz 1.2.3", "buzz .5", "buzz 5.", "buzz nan", "buzz inf",
        "buzz 12345678901234567", "pong 1", "pong 1 2 3", "key A", "quit", "score 1 100",
        "team 1\n", std::string("team 1\0", 7), "buzz " + std::string(60, '1')};
  for (const std::string& text : refused) {
    EXPECT_FALSE(ParsePhoneMessage(text)) << "'" << text << "'";
  }
}

TEST(WrongCodes, AFewAreForgivenThenTheAddressWaitsLongerEachTime) {
  WrongCodeLimit limit;
  const std::string phone = "192.0.2.7";
  for (int i = 0; i < WrongCodeLimit::kFreeTries - 1; ++i) {
    ASSERT_TRUE(limit.MayTry(phone, 0));
    limit.Wrong(phone, 0);
  }
  EXPECT_TRUE(limit.MayTry(phone, 0));
  limit.Wrong(phone, 0);
  EXPECT_FALSE(limit.MayTry(phone, 1));
  EXPECT_TRUE(limit.MayTry("192.0.2.8", 1)) << "another address is not held back";
  EXPECT_TRUE(limit.MayTry(phone, WrongCodeLimit::kFirstWaitMs));
  limit.Wrong(phone, WrongCodeLimit::kFirstWaitMs);
  EXPECT_FALSE(limit.MayTry(phone, 2.5 * WrongCodeLimit::kFirstWaitMs));
  EXPECT_TRUE(limit.MayTry(phone, 3 * WrongCodeLimit::kFirstWaitMs));
  // However many wrong codes, the wait never grows past the longest one.
  double now = 3 * WrongCodeLimit::kFirstWaitMs;
  for (int i = 0; i < 40; ++i) limit.Wrong(phone, now);
  EXPECT_TRUE(limit.MayTry(phone, now + WrongCodeLimit::kLongestWaitMs));
}

TEST(WrongCodes, ManyAddressesKeepTheTableBounded) {
  WrongCodeLimit limit;
  for (int i = 0; i < 5000; ++i) {
    for (int k = 0; k < WrongCodeLimit::kFreeTries; ++k) limit.Wrong("a" + std::to_string(i), i);
  }
  EXPECT_FALSE(limit.MayTry("a4999", 4999.5));
  EXPECT_TRUE(limit.MayTry("a0", 4999.5)) << "forgotten once the table was full";
}

TEST(Throttle, ABurstThenTheRateThenCatchesUp) {
  Throttle throttle(10, 3);
  EXPECT_TRUE(throttle.Take(0));
  EXPECT_TRUE(throttle.Take(0));
  EXPECT_TRUE(throttle.Take(0));
  EXPECT_FALSE(throttle.Take(0));
  EXPECT_FALSE(throttle.Take(50));
  EXPECT_EQ(throttle.DroppedInARow(), 2);
  EXPECT_TRUE(throttle.Take(100));  // one more a tenth of a second later
  EXPECT_EQ(throttle.DroppedInARow(), 0);
  EXPECT_FALSE(throttle.Take(100));
  EXPECT_TRUE(throttle.Take(10'000));
  EXPECT_TRUE(throttle.Take(10'000));
  EXPECT_TRUE(throttle.Take(10'000));
  EXPECT_FALSE(throttle.Take(10'000)) << "a long quiet gives back the burst, not more";
}

TEST(RoomCode, SixDigitsThatChange) {
  std::mt19937 random(7);
  std::set<std::string> codes;
  for (int i = 0; i < 50; ++i) {
    const std::string code = MakeRoomCode(random);
    ASSERT_EQ(code.size(), 6u);
    for (char c : code) ASSERT_TRUE(c >= '0' && c <= '9') << code;
    codes.insert(code);
  }
  EXPECT_GT(codes.size(), 40u);
}

TEST(ModeratorMessages, TheFiveKindsAreReadAndNothingElse) {
  struct Case {
    const char* text;
    ModeratorMessage::Kind kind;
    int team;
    long amount;
  };
  using K = ModeratorMessage::Kind;
  for (const Case& c : std::vector<Case>{{"right 1", K::Right, 1, 0},
                                         {"wrong 3", K::Wrong, 3, 0},
                                         {"wager 2 1000", K::Wager, 2, 1000},
                                         {"score 1 -300", K::Score, 1, -300},
                                         {"score 3 9999999", K::Score, 3, 9999999},
                                         {"undo", K::Undo, 0, 0}}) {
    const auto message = ParseModeratorMessage(c.text);
    ASSERT_TRUE(message) << c.text;
    EXPECT_EQ(message->kind, c.kind) << c.text;
    EXPECT_EQ(message->team, c.team) << c.text;
    EXPECT_EQ(message->amount, c.amount) << c.text;
  }
  for (const char* text :
       {"", "undo ", "right", "right 0", "right 4", "right 1 100", "wrong x", "wager 1 -5",
        "wager 1", "score 1 12345678", "score 1 --3", "score 1 -", "score 1 1.5", "Right 1",
        "buzz 100.0", "team 1", "pong 1 2", "right  1"}) {
    EXPECT_FALSE(ParseModeratorMessage(text)) << "'" << text << "'";
  }
  EXPECT_FALSE(ParseModeratorMessage("undo" + std::string(kMaxPhoneMessageBytes, ' ')));
  // And a team phone's rules know none of the moderator's messages.
  for (const char* text : {"right 1", "wrong 2", "wager 1 100", "score 1 5", "undo"}) {
    EXPECT_FALSE(ParsePhoneMessage(text)) << text;
  }
}

TEST(ModeratorKey, LongRandomNotTheRoomCodeAndCheckedWhole) {
  std::set<std::string> keys;
  for (int i = 0; i < 20; ++i) {
    const std::string key = MakeModeratorKey();
    ASSERT_EQ(key.size(), kModeratorKeyLength);
    for (char c : key) ASSERT_TRUE((c >= 'A' && c <= 'Z') || (c >= '2' && c <= '9')) << key;
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 20u);
  const std::string key = *keys.begin();
  std::string lower = key;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(IsModeratorKey(key, key));
  EXPECT_TRUE(IsModeratorKey(lower, key)) << "typed in small letters";
  EXPECT_FALSE(IsModeratorKey(key.substr(0, 15), key));
  EXPECT_FALSE(IsModeratorKey(key + "A", key));
  EXPECT_FALSE(IsModeratorKey("", ""));
  std::string oneOff = key;
  oneOff.back() = oneOff.back() == 'A' ? 'B' : 'A';
  EXPECT_FALSE(IsModeratorKey(oneOff, key));
}

TEST(JsonString, QuotesBackslashesAndBytesOutsideAscii) {
  EXPECT_EQ(JsonString("OWLS"), "\"OWLS\"");
  EXPECT_EQ(JsonString("A\"B\\C"), "\"A\\\"B\\\\C\"");
  EXPECT_EQ(JsonString(std::string("\x08</\xC9", 4)), "\"\\u0008</\\u00c9\"");
}

TEST(PressQueue, InOrderWakesOnEveryPressAndDropsPastItsSize) {
  PressQueue queue;
  int wakes = 0;
  queue.SetWake([&] { ++wakes; });
  EXPECT_FALSE(queue.Take());
  EXPECT_TRUE(queue.Put(2));
  EXPECT_TRUE(queue.Put(1));
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(queue.Take(), 2);
  EXPECT_EQ(queue.Take(), 1);
  for (std::size_t i = 0; i < PressQueue::kMaxWaiting; ++i) ASSERT_TRUE(queue.Put(3));
  EXPECT_FALSE(queue.Put(3));
}

}  // namespace
}  // namespace classroom
