// The rules a phone's connection lives by, without the network: the room code, the limit on
// wrong codes per address, the throttle of a phone that floods, the moderator's key and the
// phones' rejoin tokens. Times are milliseconds on the server's steady clock.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace classroom {

// The most phones at once.
inline constexpr int kMaxPhones = 64;

// A new four-digit room code, "0000" to "9999".
std::string MakeRoomCode(std::mt19937& random);

// Wrong room codes per address: a few are forgiven, then the address waits before it may try
// again, twice as long after every further wrong code. The table of addresses is bounded.
class WrongCodeLimit {
 public:
  static constexpr int kFreeTries = 5;
  static constexpr double kFirstWaitMs = 10'000;
  static constexpr double kLongestWaitMs = 600'000;
  static constexpr std::size_t kMaxAddresses = 1024;

  // May `address` try a code now?
  bool MayTry(const std::string& address, double nowMs) const;
  void Wrong(const std::string& address, double nowMs);

 private:
  struct Record {
    int wrong = 0;
    double waitUntilMs = 0;
    double lastMs = 0;
  };
  std::map<std::string, Record> records_;
};

// A phone that sends faster than `perSecond` (with a burst of `burst`) has its messages
// dropped; one that keeps on flooding is closed.
class Throttle {
 public:
  Throttle(double perSecond, double burst) : perSecond_(perSecond), burst_(burst), tokens_(burst) {}
  // True when the message is taken; false when it is dropped.
  bool Take(double nowMs);
  // Dropped messages in a row: the server closes the connection past a limit.
  int DroppedInARow() const { return droppedInARow_; }

 private:
  double perSecond_;
  double burst_;
  double tokens_;
  double lastMs_ = -1;
  int droppedInARow_ = 0;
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

}  // namespace classroom
