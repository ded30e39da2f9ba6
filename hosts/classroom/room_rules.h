// The rules a phone's connection lives by, without the network: the room code, the throttle of
// a phone that floods, the moderator's key and the phones' rejoin tokens (the limits on wrong
// codes are entry_limits.h's). Times are milliseconds on the server's steady clock.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace hosts::classroom {

// The most phones at once.
inline constexpr int kMaxPhones = 64;

// A new room code of kRoomCodeDigits digits (entry_limits.h says why so many).
std::string MakeRoomCode(std::mt19937& random);

// A phone that sends faster than `perSecond` (with a burst of `burst`) has its messages
// dropped; one that keeps on flooding is closed (see FloodWatch).
class Throttle {
 public:
  Throttle(double perSecond, double burst) : perSecond_(perSecond), burst_(burst), tokens_(burst) {}
  // True when the message is taken; false when it is dropped.
  bool Take(double nowMs);

 private:
  double perSecond_;
  double burst_;
  double tokens_;
  double lastMs_ = -1;
};

// The moderator's secret key, new at every start: 16 letters and digits out of 32 (80 bits),
// never the room code. Capitals and digits only, so that a link carrying it makes a small QR
// code.
inline constexpr std::size_t kModeratorKeyLength = 16;
std::string MakeModeratorKey();
// Whether `given` is the key `key` (letter case aside), in a time that does not tell how much of
// it was right.
bool IsModeratorKey(std::string_view given, std::string_view key);

// The most moderator's phones at once; one more replaces the one that joined first.
inline constexpr int kMaxModerators = 4;

// The tokens that let a phone that dropped rejoin its team: 128 random bits from the system's
// random source each, written in 22 URL-safe characters, bound to a team, compared in a time
// that does not tell how much of one was right, and forgotten with the server. The table is
// bounded: the oldest token makes room.
class RejoinTokens {
 public:
  static constexpr std::size_t kLength = 22;
  static constexpr std::size_t kMaxTokens = 256;

  // A new token for team `team`.
  std::string Issue(int team);
  // The team of `token`, or nullopt when it is none of ours.
  std::optional<int> TeamOf(std::string_view token) const;

 private:
  struct Entry {
    std::string token;
    int team;
  };
  std::vector<Entry> entries_;  // oldest first
};

}  // namespace hosts::classroom
