// The simulated links and clocks of the races, driving the server's own fair order.
#include "tests/hosts/classroom/race_simulation.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "hosts/classroom/fair_order.h"

namespace classroom_sim {

namespace {

constexpr int kPhones = 3;
constexpr int kWarmUpPings = 10;
constexpr double kPingEveryMs = 1000;
constexpr double kJitterMeanMs = 6;
constexpr double kJitterMaxMs = 40;

struct Link {
  double baseMs = 0;     // the link's one-way delay, the same radio both ways
  double offsetMs = 0;   // phone clock minus server clock at time 0
  double drift = 0;      // the phone clock's rate error
};

class World {
 public:
  explicit World(std::uint64_t seed) : random_(seed) {}

  Link NewLink() {
    return {Uniform(5, 80), Uniform(-3.6e6, 3.6e6), Uniform(-50e-6, 50e-6)};
  }
  double Delay(const Link& link) {
    std::exponential_distribution<double> jitter(1 / kJitterMeanMs);
    return link.baseMs + std::min(jitter(random_), kJitterMaxMs);
  }
  double PhoneTime(const Link& link, double serverMs) const {
    return serverMs * (1 + link.drift) + link.offsetMs;
  }
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  std::mt19937_64& Random() { return random_; }

 private:
  std::mt19937_64 random_;
};

// The phones connect and ping for a while; returns when the race may start.
double WarmUp(World& world, const std::array<Link, kPhones>& links, classroom::PressOrder& order) {
  double now = 0;
  for (int ping = 0; ping < kWarmUpPings; ++ping) {
    for (int phone = 0; phone < kPhones; ++phone) {
      const double sent = now + world.Uniform(0, 5);
      const double atPhone = sent + world.Delay(links[phone]);
      const double back = atPhone + world.Delay(links[phone]);
      order.Clock(phone).AddExchange(sent, world.PhoneTime(links[phone], atPhone), back);
    }
    now += kPingEveryMs;
  }
  return now + world.Uniform(0, kPingEveryMs);
}

struct Arrival {
  int phone;
  double madeMs, phoneMs, arrivedMs;
};

// Feeds the arrivals to the fair order as the server's timer would and returns the presses in
// the order it hands them on.
std::vector<classroom::HeldPress> Play(classroom::PressOrder& order, std::vector<Arrival> arrivals) {
  std::sort(arrivals.begin(), arrivals.end(),
            [](const Arrival& a, const Arrival& b) { return a.arrivedMs < b.arrivedMs; });
  std::vector<classroom::HeldPress> out;
  auto releaseUntil = [&](double untilMs) {
    while (auto due = order.NextReleaseMs()) {
      if (*due > untilMs) break;
      for (const auto& press : order.Release(*due)) out.push_back(press);
    }
  };
  for (const Arrival& a : arrivals) {
    releaseUntil(a.arrivedMs);
    order.Add(a.phone, a.phone + 1, a.phoneMs, a.arrivedMs);
    for (const auto& press : order.Release(a.arrivedMs)) out.push_back(press);
  }
  releaseUntil(1e18);
  return out;
}

}  // namespace

RaceFigures RunRaces(int races, double gapMs, std::uint64_t seed) {
  World world(seed);
  RaceFigures figures;
  for (int race = 0; race < races; ++race) {
    std::array<Link, kPhones> links;
    for (Link& link : links) link = world.NewLink();
    classroom::PressOrder order;
    const double start = WarmUp(world, links, order);

    std::array<int, kPhones> turn = {0, 1, 2};
    std::shuffle(turn.begin(), turn.end(), world.Random());
    std::vector<Arrival> arrivals;
    for (int i = 0; i < kPhones; ++i) {
      const int phone = turn[i];
      const double made = start + i * gapMs;
      arrivals.push_back({phone, made, world.PhoneTime(links[phone], made),
                          made + world.Delay(links[phone])});
    }
    const int first = turn[0];
    const auto byArrival = std::min_element(
        arrivals.begin(), arrivals.end(),
        [](const Arrival& a, const Arrival& b) { return a.arrivedMs < b.arrivedMs; });
    const auto fair = Play(order, arrivals);
    ++figures.races;
    figures.arrivalRight += byArrival->phone == first;
    figures.fairRight += !fair.empty() && fair.front().phone == first;
  }
  return figures;
}

LonePressFigures RunLonePresses(int presses, std::uint64_t seed) {
  World world(seed);
  LonePressFigures figures;
  std::vector<double> extras;
  for (int i = 0; i < presses; ++i) {
    std::array<Link, kPhones> links;
    for (Link& link : links) link = world.NewLink();
    classroom::PressOrder order;
    const double start = WarmUp(world, links, order);
    const int phone = static_cast<int>(world.Uniform(0, kPhones)) % kPhones;
    const double arrived = start + world.Delay(links[phone]);
    const double hold = order.HoldMs();
    const auto out = Play(order, {{phone, start, world.PhoneTime(links[phone], start), arrived}});
    // The press left at the moment its hold ran out: the time the last release was due.
    const double releasedMs = std::max(arrived, out.front().madeMs + hold);
    const double extra = releasedMs - arrived;
    extras.push_back(extra);
    figures.maxHoldMs = std::max(figures.maxHoldMs, hold);
    if (extra > hold + 1e-9) figures.neverPastWindow = false;
  }
  std::sort(extras.begin(), extras.end());
  figures.presses = presses;
  double sum = 0;
  for (double e : extras) sum += e;
  figures.meanExtraMs = presses > 0 ? sum / presses : 0;
  figures.p99ExtraMs = extras.empty() ? 0 : extras[extras.size() * 99 / 100];
  figures.maxExtraMs = extras.empty() ? 0 : extras.back();
  return figures;
}

}  // namespace classroom_sim
