// Clock offsets bounded by the server's own send and receive times, presses counted back no
// further than the phone's plausible delay, and the hold that puts presses back into the order
// they were made.
#include "hosts/classroom/fair_order.h"

#include <algorithm>
#include <cmath>

namespace hosts::classroom {

namespace {

// The exchanges a phone's estimate rests on: about a minute of pings, so a change of network
// shows soon and the clocks' drift stays small against the jitter.
constexpr std::size_t kRecentExchanges = 30;
// A clock is known once this many answers came back (a few seconds after joining).
constexpr std::size_t kKnownAfter = 5;
// Pings a phone may leave unanswered and still answer later.
constexpr std::size_t kUnansweredKept = 8;
// The ping's stamp is written with a tenth of a millisecond.
constexpr double kEchoToleranceMs = 0.06;
// The bounds of honest exchanges overlap but for clock drift (phone clocks run within 100 ppm
// of the server's), the ping stamp's rounding and browsers' coarse clocks (a millisecond).
constexpr double kBoundsSlackMs = 2;
constexpr double kDriftRate = 100e-6;
// Beyond every delay estimated: this.
constexpr double kDelayMarginMs = 3;
// A press is counted back from its arrival by at most half the median round trip and this
// many spreads of the one-way delay. More would favour a phone that claims the longest delay
// every time; fewer would count honest presses that came slowly as made late.
constexpr double kCountBackSpreads = 2.5;

double Median(std::vector<double> values) {
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(middle), values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) return upper;
  return (upper + *std::max_element(values.begin(), values.begin() + static_cast<long>(middle))) / 2;
}

}  // namespace

void PhoneClock::Pinged(double sentMs) {
  unanswered_.push_back(sentMs);
  if (unanswered_.size() > kUnansweredKept) unanswered_.pop_front();
}

bool PhoneClock::Answered(double echoedMs, double phoneMs, double receivedMs) {
  if (!std::isfinite(echoedMs) || !std::isfinite(phoneMs)) return false;
  const auto ping = std::find_if(unanswered_.begin(), unanswered_.end(), [&](double sentMs) {
    return std::fabs(sentMs - echoedMs) <= kEchoToleranceMs;
  });
  if (ping == unanswered_.end() || receivedMs < *ping) return false;
  recent_.push_back({*ping, phoneMs, receivedMs});
  unanswered_.erase(ping);
  if (recent_.size() > kRecentExchanges) recent_.pop_front();
  stale_ = true;
  // A clock that jumped (a phone waking from sleep, or one that lies) starts over from this
  // answer: its presses count at arrival until it has answered consistently again.
  if (!BoundsOverlap()) recent_.erase(recent_.begin(), recent_.end() - 1);
  return true;
}

PhoneClock::Bounds PhoneClock::OffsetBounds() const {
  // The phone read its clock between the ping leaving and the answer coming back.
  Bounds bounds{-INFINITY, INFINITY};
  for (const Exchange& e : recent_) {
    bounds.lowMs = std::max(bounds.lowMs, e.phoneMs - e.receivedMs);
    bounds.highMs = std::min(bounds.highMs, e.phoneMs - e.sentMs);
  }
  return bounds;
}

bool PhoneClock::BoundsOverlap() const {
  const Bounds bounds = OffsetBounds();
  const double spanMs = recent_.back().receivedMs - recent_.front().sentMs;
  return bounds.lowMs <= bounds.highMs + kBoundsSlackMs + kDriftRate * spanMs;
}

void PhoneClock::Recompute() const {
  stale_ = false;
  known_ = recent_.size() >= kKnownAfter;
  if (!known_) return;
  const auto [low, high] = OffsetBounds();
  std::vector<double> midpoints, trips;
  for (const Exchange& e : recent_) {
    midpoints.push_back(e.phoneMs - (e.sentMs + e.receivedMs) / 2);
    trips.push_back(e.receivedMs - e.sentMs);
  }
  // The median midpoint splits the round trips evenly on the whole, however uneven each one.
  offsetMs_ = low <= high ? std::clamp(Median(midpoints), low, high) : (low + high) / 2;

  // The longest delay measured with the phone's stamps, plus a quarter of their spread; but no
  // longer than the longest round trip less half the shortest, which no stamps can change.
  double longest = 0, shortest = INFINITY;
  for (const Exchange& e : recent_) {
    const double delayMs = e.receivedMs - ToServerMs(e.phoneMs);
    longest = std::max(longest, delayMs);
    shortest = std::min(shortest, delayMs);
  }
  const auto [shortestTrip, longestTrip] = std::minmax_element(trips.begin(), trips.end());
  latestDelayMs_ = std::max(0.0, std::min(longest + (longest - shortest) / 4,
                                          *longestTrip - *shortestTrip / 2)) +
                   kDelayMarginMs;

  // A press is counted back from its arrival by half the typical round trip and a few spreads
  // of its one-way delay, from the round trips alone: a phone can make its round trips longer
  // but never shorter, and whatever its stamps say, it cannot claim a longer way here than that.
  double meanTrip = 0, squares = 0;
  for (double trip : trips) meanTrip += trip / static_cast<double>(trips.size());
  for (double trip : trips) squares += (trip - meanTrip) * (trip - meanTrip);
  const double oneWaySpreadMs = std::sqrt(squares / static_cast<double>(trips.size()) / 2);
  countBackMs_ = Median(trips) / 2 + kCountBackSpreads * oneWaySpreadMs + kDelayMarginMs;
}

bool PhoneClock::Known() const {
  if (stale_) Recompute();
  return known_;
}

double PhoneClock::OffsetMs() const {
  if (stale_) Recompute();
  return offsetMs_;
}

double PhoneClock::LatestDelayMs() const {
  if (stale_) Recompute();
  return latestDelayMs_;
}

double PhoneClock::CountBackMs() const {
  if (stale_) Recompute();
  return countBackMs_;
}

double PressOrder::HoldMs(int phone) const {
  double hold = 0;
  for (const auto& [other, clock] : clocks_) {
    if (other != phone && clock.Known()) hold = std::max(hold, clock.LatestDelayMs());
  }
  return std::min(hold, kMaxHoldMs);
}

void PressOrder::Add(int phone, int team, double phoneMs, double nowMs) {
  const PhoneClock& clock = Clock(phone);
  double madeMs = nowMs;
  if (clock.Known() && std::isfinite(phoneMs)) {
    // Never in the future, never before the longest delay this phone plausibly has.
    const double latestMs = std::min(clock.CountBackMs(), kMaxHoldMs);
    madeMs = std::clamp(clock.ToServerMs(phoneMs), nowMs - latestMs, nowMs);
  }
  held_.push_back({phone, team, madeMs, nowMs, std::max(nowMs, madeMs + HoldMs(phone))});
}

std::vector<HeldPress> PressOrder::Release(double nowMs) {
  std::stable_sort(held_.begin(), held_.end(),
                   [](const HeldPress& a, const HeldPress& b) { return a.madeMs < b.madeMs; });
  // In the order made: a press goes only when its hold is over, and the ones after it wait.
  std::size_t n = 0;
  while (n < held_.size() && held_[n].dueMs <= nowMs) ++n;
  std::vector<HeldPress> due(held_.begin(), held_.begin() + static_cast<long>(n));
  held_.erase(held_.begin(), held_.begin() + static_cast<long>(n));
  return due;
}

std::optional<double> PressOrder::NextReleaseMs() const {
  if (held_.empty()) return std::nullopt;
  const auto first = std::min_element(
      held_.begin(), held_.end(),
      [](const HeldPress& a, const HeldPress& b) { return a.madeMs < b.madeMs; });
  return first->dueMs;
}

}  // namespace hosts::classroom
