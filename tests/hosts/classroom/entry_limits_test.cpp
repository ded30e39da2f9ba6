// The rules at the room's door without the network: which addresses are one device, the
// wrong-code limits per address, per device and for the whole room, the caps per address and
// device, a flood's short burst, and the Origin of a WebSocket upgrade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/classroom/entry_limits.h"
#include "hosts/classroom/flood_watch.h"
#include "hosts/classroom/origin_check.h"

namespace hosts::classroom {
namespace {

// Addresses 127.0.third.last. The casts keep only the low eight bits, so V4(256) would be V4(0)
// again; a loop over more addresses must carry into `third`.
PeerAddress V4(int last, int third = 0) {
  return PeerFromV4({127, 0, static_cast<std::uint8_t>(third), static_cast<std::uint8_t>(last)});
}

// 2001:db8::/64-style addresses: `network` picks the /64, `host` the address in it.
PeerAddress V6(int network, int host) {
  std::array<std::uint8_t, 16> bytes{0x20, 0x01, 0x0d, 0xb8};
  // Byte 7 ends the first 64 bits, so `network` changes the device, while bytes 14 and 15 change
  // only the address within it: host 999 gives 0x03 and 0xE7.
  bytes[7] = static_cast<std::uint8_t>(network);
  bytes[14] = static_cast<std::uint8_t>(host >> 8);
  bytes[15] = static_cast<std::uint8_t>(host);
  return PeerFromV6(bytes);
}

TEST(PeerAddresses, AnIPv6DeviceIsItsSlash64AndMappedIPv4IsIPv4) {
  EXPECT_EQ(V4(7).address, "127.0.0.7");
  EXPECT_EQ(V4(7).device, V4(7).address);
  const PeerAddress mapped = PeerFromV6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 127, 0, 0, 7});
  EXPECT_EQ(mapped.address, V4(7).address);
  EXPECT_EQ(mapped.device, V4(7).device);
  EXPECT_NE(V6(1, 1).address, V6(1, 2).address);
  EXPECT_EQ(V6(1, 1).device, V6(1, 2).device);
  EXPECT_NE(V6(1, 1).device, V6(2, 1).device);
}

TEST(CodeGuard, AnAddressHasAFewFreeTriesThenWaitsTwiceAsLongEachTime) {
  CodeLimits limits;
  // Enough for all the wrong codes below, so that the room's budget does not hide the address's
  // own limit.
  limits.budget = 1000;
  CodeGuard guard(limits);
  const PeerAddress phone = V4(7);
  // Stops one short, since the last free try is the one that starts the wait: with 5 free tries,
  // four are made here and the fifth below.
  for (int i = 0; i < limits.freeTries - 1; ++i) {
    ASSERT_EQ(guard.WaitMs(phone, 0), 0);
    guard.Wrong(phone, 0);
  }
  guard.Wrong(phone, 0);
  EXPECT_EQ(guard.WaitMs(phone, 0), limits.firstWaitMs);
  EXPECT_EQ(guard.WaitMs(V4(8), 0), 0) << "another address is not held back";
  // Guessed at the very moment the first wait ends, so the doubled wait is counted from there.
  guard.Wrong(phone, limits.firstWaitMs);
  EXPECT_EQ(guard.WaitMs(phone, limits.firstWaitMs), 2 * limits.firstWaitMs);
  // Forty more doublings would pass 2^40 times the first wait without the cap.
  for (int i = 0; i < 40; ++i) guard.Wrong(phone, 0);
  EXPECT_EQ(guard.WaitMs(phone, 0), limits.longestWaitMs) << "never longer than the longest wait";
}

TEST(CodeGuard, AllTheAddressesOfOneSlash64AreOneDevice) {
  CodeLimits limits;
  limits.budget = 1000;
  CodeGuard guard(limits);
  // A fresh address for every guess: the device's limit holds them all.
  int tries = 0;
  // Each address guesses once, so its own limit stays out of the way. The bound of 1000 ends the
  // loop even if the device were never held back.
  for (int host = 1; host < 1000 && guard.WaitMs(V6(1, host), 0) == 0; ++host) {
    guard.Wrong(V6(1, host), 0);
    ++tries;
  }
  EXPECT_EQ(tries, limits.deviceFreeTries);
  EXPECT_EQ(guard.WaitMs(V6(2, 1), 0), 0) << "another /64 is not held back";
}

TEST(CodeGuard, ManyAddressesShareOneBudgetThatRefillsSlowly) {
  CodeLimits limits;
  CodeGuard guard(limits);
  // Every address guesses once: the room's budget, not the addresses, bounds the guesses.
  int checked = 0;
  const double lessonMs = 45 * 60 * 1000.0;
  int address = 0;
  for (double now = 0; now < lessonMs; now += 250) {
    for (int burst = 0; burst < 20; ++burst, ++address) {
      // Refused addresses are counted on too, so one comes round again only after 65536 attempts,
      // about 14 minutes at 80 a second.
      const PeerAddress peer = V4(address % 256, address / 256 % 256);
      if (guard.WaitMs(peer, now) > 0) continue;
      guard.Wrong(peer, now);
      ++checked;
    }
  }
  // What the budget holds at the start, plus one guess for each refill time in the lesson.
  const int bound = static_cast<int>(limits.budget + lessonMs / limits.refillMs);
  EXPECT_LE(checked, bound);
  EXPECT_GE(checked, bound - 2);
  // Codes of six digits number a million, so this asks for fewer than 1000 checked guesses.
  EXPECT_LT(checked / 1e6, 1e-3) << "the chance of a six-digit code in a lesson";
  // When the budget is spent, the right code waits too, for a few seconds at most.
  EXPECT_GT(guard.WaitMs(V4(1, 200), lessonMs), 0);
  EXPECT_LE(guard.WaitMs(V4(1, 200), lessonMs), limits.refillMs);
  EXPECT_EQ(guard.WaitMs(V4(1, 200), lessonMs + limits.refillMs), 0);
}

TEST(CodeGuard, ForgetsTheOldestWhenFull) {
  CodeLimits limits;
  limits.budget = 1e9;
  limits.maxRecords = 100;
  CodeGuard guard(limits);
  for (int i = 0; i < 300; ++i) {
    // Every address uses up its free tries, and `i` as the time makes the first address the oldest
    // record.
    for (int k = 0; k < limits.freeTries; ++k) guard.Wrong(V4(i % 256, i / 256), i);
  }
  EXPECT_GT(guard.WaitMs(V4(299 % 256, 1), 300), 0);
  EXPECT_EQ(guard.WaitMs(V4(0), 300), 0);
}

TEST(DeviceCounts, CapsPerAddressAndPerDevice) {
  struct Case {
    const char* what;
    std::vector<PeerAddress> peers;
    int taken;
  };
  const std::vector<Case> cases = {
      {"one IPv4 address", std::vector<PeerAddress>(10, V4(1)), 4},
      {"IPv4 addresses each their own", {V4(1), V4(1), V4(2), V4(2), V4(3), V4(3)}, 6},
      {"one IPv6 address", std::vector<PeerAddress>(10, V6(1, 1)), 4},
      {"a /64's many addresses", [] {
         std::vector<PeerAddress> peers;
         for (int i = 0; i < 40; ++i) peers.push_back(V6(1, i));
         return peers;
       }(), 16},
  };
  for (const Case& c : cases) {
    // Four per address and sixteen per device: ten connections from one address stop at 4, forty
    // addresses of one /64 with one each stop at 16.
    DeviceCounts counts(4, 16);
    int taken = 0;
    for (const PeerAddress& peer : c.peers) {
      if (!counts.MayAdd(peer)) continue;
      counts.Add(peer);
      ++taken;
    }
    EXPECT_EQ(taken, c.taken) << c.what;
    // The counts start empty, so the first peer was taken in each case and this Remove matches an
    // Add.
    counts.Remove(c.peers.front());
    EXPECT_TRUE(counts.MayAdd(c.peers.front())) << c.what << ": one leaves, one may come";
  }
}

TEST(FloodWatch, AShortBurstOfDropsClosesDropsSpreadOutDoNot) {
  FloodWatch flood;
  bool closed = false;
  int drops = 0;
  for (double now = 0; !closed && drops < 100; now += 20) {
    closed = flood.Dropped(now);
    ++drops;
  }
  EXPECT_TRUE(closed);
  // The drop that closes is itself counted.
  EXPECT_EQ(drops, FloodWatch::kDropsBeforeClose);

  FloodWatch calm;
  // Ten drops to a window, over a hundred windows: a count that never let old drops go would close
  // here.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_FALSE(calm.Dropped(i * FloodWatch::kWindowMs / 10)) << i;
  }
}

TEST(OriginCheck, OnlyTheServersOwnPage) {
  // Gets the bare address, without port or brackets: "[fd00::5]:8700" has to arrive as "fd00::5".
  const auto own = [](std::string_view address) {
    return address == "198.51.100.23" || address == "fd00::5";
  };
  struct Case {
    const char* origin;
    const char* host;
    OriginVerdict verdict;
  };
  // Own needs all of it at once: plain http, an Origin that agrees with Host, the server's port
  // and one of its addresses. An absent Origin has its own verdict, apart from Foreign.
  const std::vector<Case> cases = {
      {"http://198.51.100.23:8700", "198.51.100.23:8700", OriginVerdict::Own},
      {"HTTP://198.51.100.23:8700", "198.51.100.23:8700", OriginVerdict::Own},
      {"http://[fd00::5]:8700", "[fd00::5]:8700", OriginVerdict::Own},
      {"", "198.51.100.23:8700", OriginVerdict::None},
      {"", "", OriginVerdict::None},
      {"http://evil.example", "198.51.100.23:8700", OriginVerdict::Foreign},
      {"http://198.51.100.23:8701", "198.51.100.23:8700", OriginVerdict::Foreign},
      {"https://198.51.100.23:8700", "198.51.100.23:8700", OriginVerdict::Foreign},
      {"null", "198.51.100.23:8700", OriginVerdict::Foreign},
      {"http://198.51.100.23:8700", "198.51.100.23:8701", OriginVerdict::Foreign},
      {"http://198.51.100.24:8700", "198.51.100.24:8700", OriginVerdict::Foreign},
      // A name pointed at this server by another page's owner.
      {"http://quiz.example:8700", "quiz.example:8700", OriginVerdict::Foreign},
      {"http://198.51.100.23", "198.51.100.23", OriginVerdict::Foreign},
      {"http://[fd00::5]:8700", "[fd00::5:8700", OriginVerdict::Foreign},
      {"http://198.51.100.23:8700/", "198.51.100.23:8700", OriginVerdict::Foreign},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckOrigin(c.origin, c.host, 8700, own), c.verdict) << c.origin << " / " << c.host;
  }
}

}  // namespace
}  // namespace hosts::classroom
