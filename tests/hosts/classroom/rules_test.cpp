// The rules of a phone's connection without the network: the flood throttle, the moderator's key, the rejoin tokens and the press queue.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/room_rules.h"

namespace hosts::classroom {
namespace {

// At 10 a second, with times in milliseconds, one message comes back every 100 ms. The burst of
// three is spent at 0. At 50 only half a message has come back, and the refused tries must not
// lose that half, or the take at 100 would fail. By 10'000 the quiet would have earned 99, but the
// cap leaves three.
TEST(Throttle, ABurstThenTheRateThenCatchesUp) {
  Throttle throttle(10, 3);
  EXPECT_TRUE(throttle.Take(0));
  EXPECT_TRUE(throttle.Take(0));
  EXPECT_TRUE(throttle.Take(0));
  EXPECT_FALSE(throttle.Take(0));
  EXPECT_FALSE(throttle.Take(50));
  EXPECT_TRUE(throttle.Take(100));  // one more a tenth of a second later
  EXPECT_FALSE(throttle.Take(100));
  EXPECT_TRUE(throttle.Take(10'000));
  EXPECT_TRUE(throttle.Take(10'000));
  EXPECT_TRUE(throttle.Take(10'000));
  EXPECT_FALSE(throttle.Take(10'000)) << "a long quiet gives back the burst, not more";
}

TEST(RoomCode, SixDigitsThatChange) {
  // The fixed seed makes each run draw the same codes.
  std::mt19937 random(7);
  std::set<std::string> codes;
  for (int i = 0; i < 50; ++i) {
    const std::string code = MakeRoomCode(random);
    ASSERT_EQ(code.size(), 6u);
    for (char c : code) ASSERT_TRUE(c >= '0' && c <= '9') << code;
    codes.insert(code);
  }
  // Two draws may give the same code by chance, so the count leaves room for repeats instead of
  // asking for all 50.
  EXPECT_GT(codes.size(), 40u);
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
  // Equality alone is not enough: an empty key matches nothing, not even another empty one.
  EXPECT_FALSE(IsModeratorKey("", ""));
  std::string oneOff = key;
  // The swap picks a letter that differs from the last one whatever that is, so the copy is wrong
  // in exactly one place.
  oneOff.back() = oneOff.back() == 'A' ? 'B' : 'A';
  EXPECT_FALSE(IsModeratorKey(oneOff, key));
}

TEST(RejoinTokens, RandomBoundToTheirTeamAndCheckedWhole) {
  RejoinTokens tokens;
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string token = tokens.Issue(1 + i % 3);
    ASSERT_EQ(token.size(), RejoinTokens::kLength);
    for (char c : token) {
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << token;
    }
    EXPECT_EQ(tokens.TeamOf(token), 1 + i % 3);
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 50u);
  const std::string token = *seen.begin();
  std::string oneOff = token;
  oneOff[10] = oneOff[10] == 'A' ? 'B' : 'A';
  for (const std::string& wrong : {oneOff, token.substr(0, 21), token + "A", std::string()}) {
    EXPECT_FALSE(tokens.TeamOf(wrong)) << "'" << wrong << "'";
  }
  // The table is bounded: the oldest tokens make room.
  RejoinTokens few;
  const std::string oldest = few.Issue(2);
  // With the oldest already in, kMaxTokens more make one too many, and the first issued is the one
  // that goes.
  for (std::size_t i = 0; i < RejoinTokens::kMaxTokens; ++i) few.Issue(3);
  EXPECT_FALSE(few.TeamOf(oldest));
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
  // Both earlier presses are taken, so the queue starts empty here and holds kMaxWaiting presses
  // before Put returns false.
  for (std::size_t i = 0; i < PressQueue::kMaxWaiting; ++i) ASSERT_TRUE(queue.Put(3));
  EXPECT_FALSE(queue.Put(3));
}

}  // namespace
}  // namespace hosts::classroom
