// Fair order of presses made on phones over an uneven network. Each phone's clock offset and
// the spread of its one-way delays are estimated from the ping exchanges on its connection; a
// press carries the phone's own time, is put on the game's clock with that offset, and is held
// until every other phone's press made earlier would have arrived. Presses are then handed on in
// the order they were made. Times are milliseconds on the server's steady clock; nothing here
// reads a clock, so a simulation drives it exactly as the server does.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace classroom {

// One phone's clock, as seen from the server.
class PhoneClock {
 public:
  // A ping sent at `sentMs` (server clock) came back with the phone's time `phoneMs` at
  // `receivedMs`.
  void AddExchange(double sentMs, double phoneMs, double receivedMs);
  bool Known() const { return bestRoundTripMs_ >= 0; }
  // Phone time minus server time, from the exchange with the shortest round trip lately.
  double OffsetMs() const { return offsetMs_; }
  // A phone time on the server's clock.
  double ToServerMs(double phoneMs) const { return phoneMs - offsetMs_; }
  // How late a message of this phone may arrive after it was sent: the largest recent one-way
  // delay measured from the phone, plus the uncertainty of the offset.
  double LatestDelayMs() const;

 private:
  struct Exchange {
    double sentMs, phoneMs, receivedMs;
  };
  void Recompute();
  std::deque<Exchange> recent_;
  double bestRoundTripMs_ = -1;
  double offsetMs_ = 0;
};

struct HeldPress {
  int phone = 0;          // the connection it came on
  int team = 0;
  double madeMs = 0;      // when it was made, on the server's clock
  double arrivedMs = 0;
};

// Holds presses until no earlier one can still come, then gives them out in the order made.
class PressOrder {
 public:
  // The longest any press is held, however slow the network looks.
  static constexpr double kMaxHoldMs = 150;

  // The clock of phone `phone` (made on first use); forget it when the phone leaves.
  PhoneClock& Clock(int phone) { return clocks_[phone]; }
  void Forget(int phone) { clocks_.erase(phone); }

  // A press from `phone` made at `phoneMs` on its clock arrived at `nowMs`. A phone whose clock
  // is not yet known counts as made on arrival.
  void Add(int phone, int team, double phoneMs, double nowMs);
  // The presses whose hold is over at `nowMs`, earliest made first.
  std::vector<HeldPress> Release(double nowMs);
  // When the next held press is due (nullopt when none is held).
  std::optional<double> NextReleaseMs() const;
  // How long a press made now is held at most: the latest delay over every phone, capped.
  double HoldMs() const;

 private:
  std::map<int, PhoneClock> clocks_;
  std::vector<HeldPress> held_;
};

}  // namespace classroom
