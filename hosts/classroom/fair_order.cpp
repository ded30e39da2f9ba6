// Clock offsets from the shortest round trips, delay spreads from the phones' own stamps, and
// the hold that puts presses back into the order they were made.
#include "hosts/classroom/fair_order.h"

#include <algorithm>

namespace classroom {

namespace {

// The exchanges a phone's estimate rests on: about half a minute at one ping a second, so a
// change of network shows soon and an old fast exchange does not fix the offset for ever.
constexpr std::size_t kRecentExchanges = 30;
constexpr double kOffsetMarginMs = 3;

}  // namespace

void PhoneClock::AddExchange(double sentMs, double phoneMs, double receivedMs) {
  if (receivedMs < sentMs) return;
  recent_.push_back({sentMs, phoneMs, receivedMs});
  if (recent_.size() > kRecentExchanges) recent_.pop_front();
  Recompute();
}

void PhoneClock::Recompute() {
  // The exchange with the shortest round trip has the least room for uneven delays: its
  // midpoint is the best guess of when the phone read its clock.
  const Exchange* best = nullptr;
  for (const Exchange& e : recent_) {
    if (best == nullptr || e.receivedMs - e.sentMs < best->receivedMs - best->sentMs) best = &e;
  }
  bestRoundTripMs_ = best->receivedMs - best->sentMs;
  offsetMs_ = best->phoneMs - (best->sentMs + best->receivedMs) / 2;
}

double PhoneClock::LatestDelayMs() const {
  if (!Known()) return PressOrder::kMaxHoldMs;
  double latest = 0;
  for (const Exchange& e : recent_) latest = std::max(latest, e.receivedMs - ToServerMs(e.phoneMs));
  // A phone's link carries both ways over the same radio, so the shortest round trip splits
  // evenly but for a little: that little is the margin.
  return latest + kOffsetMarginMs;
}

double PressOrder::HoldMs() const {
  double hold = 0;
  for (const auto& [phone, clock] : clocks_) hold = std::max(hold, clock.LatestDelayMs());
  return std::min(hold, kMaxHoldMs);
}

void PressOrder::Add(int phone, int team, double phoneMs, double nowMs) {
  const PhoneClock& clock = Clock(phone);
  double madeMs = clock.Known() ? clock.ToServerMs(phoneMs) : nowMs;
  // Never in the future, never before the longest hold: a wrong clock cannot jump the queue.
  madeMs = std::clamp(madeMs, nowMs - kMaxHoldMs, nowMs);
  held_.push_back({phone, team, madeMs, nowMs});
}

std::vector<HeldPress> PressOrder::Release(double nowMs) {
  std::vector<HeldPress> due;
  const double hold = HoldMs();
  std::sort(held_.begin(), held_.end(),
            [](const HeldPress& a, const HeldPress& b) { return a.madeMs < b.madeMs; });
  // In the order made: a press goes only when its hold is over, and the ones after it wait.
  std::size_t n = 0;
  while (n < held_.size() && held_[n].madeMs + hold <= nowMs) ++n;
  due.assign(held_.begin(), held_.begin() + static_cast<long>(n));
  held_.erase(held_.begin(), held_.begin() + static_cast<long>(n));
  return due;
}

std::optional<double> PressOrder::NextReleaseMs() const {
  if (held_.empty()) return std::nullopt;
  double earliest = held_.front().madeMs;
  for (const HeldPress& p : held_) earliest = std::min(earliest, p.madeMs);
  return earliest + HoldMs();
}

}  // namespace classroom
