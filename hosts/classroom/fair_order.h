// Fair order of presses made on phones over an uneven network, which a phone's own stamps can
// move by no more than its link's delays plausibly vary.
//
// Each phone's clock is estimated from the server's own timing only: a ping leaves at a time the
// server noted itself, and the answer that echoes it comes back at a time the server reads
// itself, so the phone's clock read lies between the two. Every exchange bounds the phone's clock
// offset to [phone - received, phone - sent]; the bounds of all recent exchanges must overlap, or
// the phone's clock is inconsistent (a lie, or a clock that jumped) and starts over. The offset
// is the median of the exchanges' midpoints, kept inside the bounds.
//
// A press carries the phone's own time. It is put on the server's clock with that offset, and
// never counted earlier than its arrival less the one-way delay that phone plausibly has (half
// its median round trip and a few spreads, from round trips alone, which a phone can lengthen
// but never shorten), nor later than its arrival. A phone whose clock is unknown has its presses
// counted at arrival and does not lengthen anyone's hold. A press is held until every other
// known phone's press made at the same time would have arrived, then the presses go out in the
// order made. Times are milliseconds on the server's steady clock; nothing here reads a clock,
// so a simulation drives it exactly as the server does.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace hosts::classroom {

// One phone's clock, as seen from the server.
class PhoneClock {
 public:
  // The server sent this phone a ping stamped `sentMs` (its own clock, as written in the ping).
  void Pinged(double sentMs);
  // The phone answered a ping: the stamp it echoes, its own time, and when the answer came.
  // Only an echo of a ping sent to this phone and not answered yet counts (false otherwise):
  // the send time is always the server's own, so a phone cannot make a round trip look short.
  bool Answered(double echoedMs, double phoneMs, double receivedMs);

  // Whether the clock is known: five answers or more since it last jumped.
  bool Known() const;
  // Phone time minus server time.
  double OffsetMs() const;
  // A phone time on the server's clock.
  double ToServerMs(double phoneMs) const { return phoneMs - OffsetMs(); }
  // How late a press of this phone may arrive after it was made, for the others' holds: the
  // longest delay measured, plus a quarter of the measured spread and a small margin (no longer
  // than its longest round trip less half its shortest).
  double LatestDelayMs() const;
  // How far before its arrival a press of this phone may be counted as made.
  double CountBackMs() const;

 private:
  struct Exchange {
    double sentMs, phoneMs, receivedMs;
  };
  struct Bounds {
    double lowMs, highMs;
  };
  Bounds OffsetBounds() const;
  bool BoundsOverlap() const;
  void Recompute() const;

  std::deque<Exchange> recent_;
  std::deque<double> unanswered_;
  // Derived from `recent_` when first asked for.
  mutable bool stale_ = true;
  mutable bool known_ = false;
  mutable double offsetMs_ = 0;
  mutable double latestDelayMs_ = 0;
  mutable double countBackMs_ = 0;
};

struct HeldPress {
  int phone = 0;          // the connection it came on
  int team = 0;
  double madeMs = 0;      // when it was made, on the server's clock
  double arrivedMs = 0;
  double dueMs = 0;       // when its hold is over
};

// Holds presses until no earlier one can still come, then gives them out in the order made.
class PressOrder {
 public:
  // The longest any press is held or counted back, however slow the network looks.
  static constexpr double kMaxHoldMs = 150;

  // The clock of phone `phone` (made on first use); forget it when the phone leaves.
  PhoneClock& Clock(int phone) { return clocks_[phone]; }
  void Forget(int phone) { clocks_.erase(phone); }

  // A press from `phone` made at `phoneMs` on its clock arrived at `nowMs`.
  void Add(int phone, int team, double phoneMs, double nowMs);
  // The presses whose hold is over at `nowMs`, earliest made first.
  std::vector<HeldPress> Release(double nowMs);
  // When the next held press is due (nullopt when none is held).
  std::optional<double> NextReleaseMs() const;
  // How long after it was made a press of `phone` is held: until the press of every other
  // known, consistent phone made at the same time would have arrived (at most the cap).
  double HoldMs(int phone) const;

 private:
  std::map<int, PhoneClock> clocks_;
  std::vector<HeldPress> held_;
};

}  // namespace hosts::classroom
