// The rules of a phone's connection without the network: the messages a phone may send, the
// wrong-code limit per address, the flood throttle, the team names as JSON and the press queue.
#include <gtest/gtest.h>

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

TEST(RoomCode, FourDigitsThatChange) {
  std::mt19937 random(7);
  std::set<std::string> codes;
  for (int i = 0; i < 50; ++i) {
    const std::string code = MakeRoomCode(random);
    ASSERT_EQ(code.size(), 4u);
    for (char c : code) ASSERT_TRUE(c >= '0' && c <= '9') << code;
    codes.insert(code);
  }
  EXPECT_GT(codes.size(), 40u);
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
