// The rules at the room's door, without the network: which addresses count as one device, how
// many wrong room codes one address, one device and the whole room may make, and how many
// pending requests and phones one address and one device may hold. Times are milliseconds on
// the server's steady clock.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace hosts::classroom {

// The room code's digits. Every code a phone tries is a guess at one of 10^digits; the room's
// budget of wrong codes (CodeLimits) bounds the guesses of a lesson whatever the number of
// addresses, and six digits keep the chance of a lesson's guesses under 1 in 1,000 while
// staying quick to type (the QR code carries the code for those who scan).
inline constexpr int kRoomCodeDigits = 6;

// A phone's address as the door counts it. An IPv4-mapped IPv6 address counts as its IPv4
// address. An IPv6 device may pick any address of its /64 at will, so the /64 is the device;
// an IPv4 address is a device of its own.
struct PeerAddress {
  std::string address;  // the address, as a key
  std::string device;   // the device's key: the /64 for IPv6, the address for IPv4
};
PeerAddress PeerFromV4(const std::array<std::uint8_t, 4>& bytes);
PeerAddress PeerFromV6(const std::array<std::uint8_t, 16>& bytes);

// The limits on wrong room codes. Each address has a few free tries, then waits, twice as long
// after every further wrong code; an IPv6 device (its /64) likewise with a few more. Over all
// addresses together the room takes at most `budget` wrong codes at once and one more every
// `refillMs`: whatever number of addresses guesses, the codes checked in a lesson are bounded
// (with the defaults, 40 + 45 min / 6 s = 490 in 45 minutes: a chance of 490 in 1,000,000 for
// a six-digit code).
struct CodeLimits {
  int freeTries = 5;
  int deviceFreeTries = 10;
  double firstWaitMs = 10'000;
  double longestWaitMs = 600'000;
  double budget = 40;
  double refillMs = 6'000;
  std::size_t maxRecords = 4096;  // addresses and devices remembered at once
};

class CodeGuard {
 public:
  explicit CodeGuard(CodeLimits limits = {}) : limits_(limits), budget_(limits.budget) {}
  // 0 when `peer` may try a code now; otherwise how long it must wait (ms). A try that must
  // wait is not checked at all, the right code included.
  double WaitMs(const PeerAddress& peer, double nowMs);
  // A wrong code from `peer` (after WaitMs said 0).
  void Wrong(const PeerAddress& peer, double nowMs);
  // Wrong codes the room still takes at once.
  double Budget(double nowMs);

 private:
  struct Record {
    int wrong = 0;
    double waitUntilMs = 0;
    double lastMs = 0;
  };
  void Count(const std::string& key, int freeTries, double nowMs);
  double WaitOf(const std::string& key, double nowMs) const;
  void Refill(double nowMs);

  CodeLimits limits_;
  std::map<std::string, Record> records_;
  double budget_;
  double refilledMs_ = 0;
};

// How many of something (pending requests, phones) each address and each device holds, with a
// cap on each: one device cannot take what the room has for everybody.
class DeviceCounts {
 public:
  DeviceCounts(int perAddress, int perDevice) : perAddress_(perAddress), perDevice_(perDevice) {}
  bool MayAdd(const PeerAddress& peer) const;
  void Add(const PeerAddress& peer);
  void Remove(const PeerAddress& peer);
  int OfDevice(const PeerAddress& peer) const;

 private:
  int Of(const std::string& key) const;
  void Change(const std::string& key, int by);

  int perAddress_;
  int perDevice_;
  std::map<std::string, int> counts_;
};

// The limits at the door that the server's options may change (tests use short times).
struct EntryLimits {
  CodeLimits codes;
  int phonesPerAddress = 4;   // a student's phone, a second tab, a tablet behind one address
  int phonesPerDevice = 16;   // an IPv6 /64
  int pendingPerAddress = 8;  // a browser opens a few connections at once
  int pendingPerDevice = 16;
  double headerTimeoutMs = 5'000;  // a request not fully sent by then is cut
  double silentPhoneMs = 30'000;   // a phone heard nothing from for so long is closed
};

}  // namespace hosts::classroom
