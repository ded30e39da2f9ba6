// The simulated links and clocks of the races, driving the server's own fair order.
#include "tests/hosts/classroom/race_simulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "hosts/classroom/fair_order.h"

namespace classroom_sim {

namespace {

// The honest phones have ids 0 to 2, which also index kMeanMs and kSpreadMs; a forger or silent
// phone is added after them and gets id 3.
constexpr int kHonest = 3;
constexpr int kSettlingPings = 10;
constexpr double kSettlingEveryMs = 1000, kSettledEveryMs = 2000;
constexpr int kMostSettledPings = 40;
constexpr double kExpJitterMeanMs = 6, kExpJitterMaxMs = 40;
constexpr std::array<double, 3> kMeanMs = {5, 40, 80}, kSpreadMs = {2, 10, 20};
// One hour in milliseconds: how much earlier than the truth a forged press claims to have been
// made.
constexpr double kBackDateMs = 3.6e6;

enum class Kind { Honest, Forger, Silent };

struct Phone {
  Kind kind = Kind::Honest;
  double meanMs = 0, spreadMs = 0;  // the link, each way
  double offsetMs = 0;              // phone clock minus server clock at time 0
  double drift = 0;                 // the phone clock's rate error
};

// All chance comes from one seeded generator, so a run can be repeated. Adding, dropping or
// reordering a draw changes every figure after it.
class World {
 public:
  World(Jitter jitter, std::uint64_t seed) : jitter_(jitter), random_(seed) {}

  // Phone `link` of the model, with a clock of its own.
  Phone NewPhone(int link, Kind kind) {
    Phone phone;
    phone.kind = kind;
    // A forger keeps the table's mean under either jitter, so the caller's choice of link holds
    // for it; honest phones draw theirs from 5 to 80 ms in the exponential model.
    phone.meanMs = jitter_ == Jitter::Normal || kind == Kind::Forger ? kMeanMs[link]
                                                                     : Uniform(5, 80);
    phone.spreadMs = kSpreadMs[link];
    phone.offsetMs = Uniform(-3.6e6, 3.6e6);
    phone.drift = Uniform(-50e-6, 50e-6);
    return phone;
  }
  double Delay(const Phone& phone) {
    if (jitter_ == Jitter::Normal) {
      // The floor of 0.5 ms is needed because a normal draw can fall to zero or below, and a
      // message cannot arrive before it was sent.
      return std::max(0.5, std::normal_distribution<double>(phone.meanMs, phone.spreadMs)(random_));
    }
    // The distribution takes a rate, hence one over the mean. The cap is applied to the jitter
    // alone, so a link with mean 80 delays by at most 120 ms.
    std::exponential_distribution<double> jitter(1 / kExpJitterMeanMs);
    return phone.meanMs + std::min(jitter(random_), kExpJitterMaxMs);
  }
  // At server time 10000 a phone with drift 50e-6 and offset 1000 reads 10000 * 1.00005 + 1000 =
  // 11000.5.
  static double PhoneTime(const Phone& phone, double serverMs) {
    return serverMs * (1 + phone.drift) + phone.offsetMs;
  }
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  std::mt19937_64& Random() { return random_; }

 private:
  Jitter jitter_;
  std::mt19937_64 random_;
};

// The phones connect and answer pings for a while; returns when the race may start.
double WarmUp(World& world, const std::vector<Phone>& phones, hosts::classroom::PressOrder& order) {
  // Gives 10 to 49 pings, so that races start from clocks measured briefly as well as from
  // long-settled ones.
  const int pings = kSettlingPings + static_cast<int>(world.Uniform(0, kMostSettledPings));
  double sent = 0;
  for (int ping = 0; ping < pings; ++ping) {
    sent += ping < kSettlingPings ? kSettlingEveryMs : kSettledEveryMs;
    for (std::size_t id = 0; id < phones.size(); ++id) {
      const Phone& phone = phones[id];
      hosts::classroom::PhoneClock& clock = order.Clock(static_cast<int>(id));
      clock.Pinged(sent);
      // A silent phone is pinged but gives no answer, so its clock gets no measurement.
      if (phone.kind == Kind::Silent) continue;
      // The two ways are drawn separately, so the phone's reading seldom falls in the middle of
      // the round trip.
      const double atPhone = sent + world.Delay(phone);
      const double back = atPhone + world.Delay(phone);
      if (phone.kind == Kind::Honest) {
        clock.Answered(sent, World::PhoneTime(phone, atPhone), back);
        continue;
      }
      // The forger says it read its clock the moment the ping left, or the moment its answer
      // came back, turn about: its delays look as long and as uneven as the round trips allow.
      // And it echoes a ping time of its own making, as if the round trip had been short.
      clock.Answered(back - 1, World::PhoneTime(phone, sent), back);
      // With a ping sent at 1000 and back at 1100, the call before this one echoes 1099, a round
      // trip of 1 ms. This one echoes the true 1000, with the phone's clock as read at 1100 on
      // even pings and at 1000 on odd ones.
      clock.Answered(sent, World::PhoneTime(phone, ping % 2 ? sent : back), back);
    }
  }
  // The 300 ms put the race after the last answer in the exponential model, where a round trip
  // takes at most 240 ms.
  return sent + 300 + world.Uniform(0, kSettledEveryMs);
}

struct Arrival {
  int phone;
  double phoneMs, arrivedMs;
};

struct Released {
  hosts::classroom::HeldPress press;
  double atMs;
};

// Feeds the arrivals to the fair order as the server's timer would and returns the presses in
// the order it hands them on.
std::vector<Released> Play(hosts::classroom::PressOrder& order, std::vector<Arrival> arrivals) {
  std::sort(arrivals.begin(), arrivals.end(),
            [](const Arrival& a, const Arrival& b) { return a.arrivedMs < b.arrivedMs; });
  std::vector<Released> out;
  // Steps from one due time to the next and records each press at its own due time, not at that of
  // the next arrival. Release must move NextReleaseMs on, or the loop would not end.
  auto releaseUntil = [&](double untilMs) {
    while (auto due = order.NextReleaseMs()) {
      if (*due > untilMs) break;
      for (const auto& press : order.Release(*due)) out.push_back({press, *due});
    }
  };
  for (const Arrival& a : arrivals) {
    // Presses due by now go out before the new one is added, as a timer would have fired for them
    // first.
    releaseUntil(a.arrivedMs);
    order.Add(a.phone, a.phone + 1, a.phoneMs, a.arrivedMs);
    for (const auto& press : order.Release(a.arrivedMs)) out.push_back({press, a.arrivedMs});
  }
  // A time beyond any due time empties the order after the last arrival.
  releaseUntil(1e18);
  return out;
}

std::vector<Phone> HonestPhones(World& world) {
  std::vector<Phone> phones;
  for (int link = 0; link < kHonest; ++link) phones.push_back(world.NewPhone(link, Kind::Honest));
  return phones;
}

// Takes the sorted value at index quantile * size, cut to a whole number: 0.5 of 200 values is
// index 100. The clamp covers a quantile of 1, and an empty list gives 0.
double At(std::vector<double> values, double quantile) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(quantile * values.size()))];
}

}  // namespace

// These texts repeat the constants above by hand, so a change to the model has to be made here
// too.
const char* JitterName(Jitter jitter) {
  return jitter == Jitter::Normal ? "normal (5±2, 40±10, 80±20 ms)"
                                  : "exponential (5-80 ms + mean 6, cap 40)";
}

RaceFigures RunRaces(Jitter jitter, int races, double gapMs, std::uint64_t seed) {
  World world(jitter, seed);
  RaceFigures figures;
  for (int race = 0; race < races; ++race) {
    const std::vector<Phone> phones = HonestPhones(world);
    hosts::classroom::PressOrder order;
    const double start = WarmUp(world, phones, order);

    // turn[i] is the phone that presses i-th, so turn[0] is the rightful winner. Shuffling keeps
    // the fastest link from always pressing first.
    std::array<int, kHonest> turn = {0, 1, 2};
    std::shuffle(turn.begin(), turn.end(), world.Random());
    std::vector<Arrival> arrivals;
    for (int i = 0; i < kHonest; ++i) {
      const Phone& phone = phones[turn[i]];
      const double made = start + i * gapMs;
      arrivals.push_back({turn[i], World::PhoneTime(phone, made), made + world.Delay(phone)});
    }
    const auto byArrival = std::min_element(
        arrivals.begin(), arrivals.end(),
        [](const Arrival& a, const Arrival& b) { return a.arrivedMs < b.arrivedMs; });
    const bool arrivalRight = byArrival->phone == turn[0];
    const auto fair = Play(order, arrivals);
    ++figures.races;
    figures.arrivalRight += arrivalRight;
    figures.fairRight += !fair.empty() && fair.front().press.phone == turn[0];
  }
  return figures;
}

ForgedFigures RunForgedRaces(Jitter jitter, int races, double gapMs, int forgerLink,
                             std::uint64_t seed) {
  World world(jitter, seed);
  ForgedFigures figures;
  for (int race = 0; race < races; ++race) {
    std::vector<Phone> phones = HonestPhones(world);
    phones.push_back(world.NewPhone(forgerLink, Kind::Forger));
    const int forger = kHonest;
    hosts::classroom::PressOrder order;
    const double start = WarmUp(world, phones, order);
    // The remainder guards against a draw that rounds up to 3, which would pick the forger.
    const int honest = static_cast<int>(world.Uniform(0, kHonest)) % kHonest;
    const double forgedMade = start + gapMs;
    const auto out = Play(
        order, {{honest, World::PhoneTime(phones[honest], start), start + world.Delay(phones[honest])},
                {forger, World::PhoneTime(phones[forger], forgedMade) - kBackDateMs,
                 forgedMade + world.Delay(phones[forger])}});
    ++figures.races;
    figures.forgerFirst += !out.empty() && out.front().press.phone == forger;
    for (const Released& r : out) {
      if (r.press.phone == forger) {
        // The gain is how far before its true moment the order placed the forged press: made at
        // 1000 and placed at 970, it gained 30 ms.
        figures.mostGainMs = std::max(figures.mostGainMs, forgedMade - r.press.madeMs);
      }
    }
  }
  return figures;
}

LonePressFigures RunLonePresses(Jitter jitter, int presses, std::uint64_t seed) {
  World world(jitter, seed);
  LonePressFigures figures;
  std::vector<double> extras, fastestExtras;
  for (int i = 0; i < presses; ++i) {
    std::vector<Phone> phones = HonestPhones(world);
    phones.push_back(world.NewPhone(0, Kind::Silent));
    hosts::classroom::PressOrder order;
    const double start = WarmUp(world, phones, order);
    const int phone = static_cast<int>(world.Uniform(0, kHonest)) % kHonest;
    int fastest = 0;
    for (int p = 0; p < kHonest; ++p) {
      if (phones[p].meanMs < phones[fastest].meanMs) fastest = p;
    }
    // The most the press may be held: the slowest other known phone's measured delay.
    double slowestMs = 0;
    for (int p = 0; p < kHonest; ++p) {
      // The silent phone lies outside this loop and the presser is skipped, so neither can raise
      // the bound.
      if (p != phone && order.Clock(p).Known()) {
        slowestMs = std::max(slowestMs, order.Clock(p).LatestDelayMs());
      }
    }
    const double arrived = start + world.Delay(phones[phone]);
    const auto out = Play(order, {{phone, World::PhoneTime(phones[phone], start), arrived}});
    // Zero when the press is handed on at the moment it arrives.
    const double extra = out.front().atMs - arrived;
    extras.push_back(extra);
    if (phone == fastest) fastestExtras.push_back(extra);
    // The tolerance absorbs floating-point rounding. One press held too long clears the flag for
    // the whole run.
    if (extra > slowestMs + 1e-9) figures.neverPastSlowest = false;
  }
  figures.presses = presses;
  figures.p50ExtraMs = At(extras, 0.5);
  figures.p99ExtraMs = At(extras, 0.99);
  figures.fastestP50ExtraMs = At(fastestExtras, 0.5);
  figures.fastestP99ExtraMs = At(fastestExtras, 0.99);
  return figures;
}

}  // namespace classroom_sim
