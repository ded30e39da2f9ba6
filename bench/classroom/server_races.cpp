// The fairness figures through the real server on the loopback address: scripted phones behind
// emulated links race, on both jitter models (5±2, 40±10 and 80±20 ms each way; or 5, 40 and
// 80 ms plus exponential jitter of mean 6 ms, capped at 40), with a phone that never answers
// pings and a phone that lies in every stamp joined too. Prints, per model: in how many races
// the team that pressed first was named first, by the server and by plain arrival, for presses
// 5, 10, 30 and 100 ms apart; how often the liar, pressing 30 ms after an honest phone, was
// named first; and how long a lone press of the fastest phone was held after it arrived.
//   classroom_server_races [RACES]     (RACES per spacing, 100 by default)
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <random>

#include "tests/hosts/classroom/linked_phone.h"

using namespace std::chrono_literals;
using classroom_test::Link;
using classroom_test::LinkedPhone;
using classroom_test::SteadyClock;
using Kind = LinkedPhone::Kind;

namespace {

double At(std::vector<double> values, double quantile) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(quantile * values.size()))];
}

double Ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool RunModel(bool exponential, int races, std::mt19937_64& random) {
  const std::array<Link, 3> links = {Link{5, 2, exponential}, Link{40, 10, exponential},
                                     Link{80, 20, exponential}};
  classroom_test::RaceRoom room;
  if (const std::string failure = room.Start(); !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return false;
  }
  std::array<std::unique_ptr<LinkedPhone>, 3> phones;
  for (int i = 0; i < 3; ++i) {
    phones[i] = std::make_unique<LinkedPhone>(links[i], Kind::Honest, random());
    if (!room.Join(*phones[i], i + 1)) return false;
  }
  LinkedPhone forger(links[0], Kind::Forger, random());
  LinkedPhone silent(links[0], Kind::Silent, random());
  if (!room.Join(forger, 3) || !room.Join(silent, 1)) return false;
  std::this_thread::sleep_for(12s);  // ten pings a second apart, then one every other second

  std::printf("jitter %s\n", exponential ? "exponential (5, 40, 80 ms + mean 6, cap 40)"
                                         : "normal (5±2, 40±10, 80±20 ms)");
  std::printf("  %-12s %12s %16s\n", "presses", "server", "arrival order");
  for (double gapMs : {5.0, 10.0, 30.0, 100.0}) {
    int right = 0, arrivalRight = 0, done = 0;
    for (int race = 0; race < races; ++race) {
      std::array<int, 3> turn = {0, 1, 2};
      std::shuffle(turn.begin(), turn.end(), random);
      const auto start = SteadyClock::now() + 20ms;
      std::vector<std::pair<LinkedPhone*, SteadyClock::time_point>> presses;
      for (int i = 0; i < 3; ++i) {
        presses.emplace_back(phones[turn[i]].get(),
                             start + std::chrono::duration_cast<SteadyClock::duration>(
                                         std::chrono::duration<double, std::milli>(i * gapMs)));
      }
      const auto teams = room.Race(presses);
      if (teams.size() != 3) continue;
      ++done;
      right += teams[0] == turn[0] + 1;
      int firstToArrive = 0;
      for (int i = 1; i < 3; ++i) {
        if (phones[i]->LastPressArrival() < phones[firstToArrive]->LastPressArrival()) firstToArrive = i;
      }
      arrivalRight += firstToArrive == turn[0];
      std::this_thread::sleep_until(start + 400ms);  // the phones' press limit
    }
    std::printf("  %6.0f ms    %11.1f%% %15.1f%%   (%d races)\n", gapMs, 100.0 * right / std::max(1, done),
                100.0 * arrivalRight / std::max(1, done), done);
  }

  int forgerFirst = 0, forged = 0;
  for (int race = 0; race < races; ++race) {
    LinkedPhone& honest = *phones[race % 2];
    const auto made = SteadyClock::now() + 20ms;
    const auto teams = room.Race({{&honest, made}, {&forger, made + 30ms}});
    if (teams.size() != 2) continue;
    ++forged;
    forgerFirst += teams[0] == 3;
    std::this_thread::sleep_until(made + 400ms);
  }
  std::printf("  a liar on the fastest link, 30 ms after an honest press: named first in %d of %d\n",
              forgerFirst, forged);

  std::vector<double> holds;
  for (int press = 0; press < races; ++press) {
    const auto made = SteadyClock::now() + 20ms;
    phones[0]->PressAt(made);
    const auto taken = room.Next(1500ms);
    if (!taken) continue;
    holds.push_back(Ms(taken->second - phones[0]->LastPressArrival()));
    std::this_thread::sleep_until(made + 400ms);
  }
  std::printf("  a lone press of the fastest phone, held after it arrived: p50 %.1f ms, "
              "p99 %.1f ms (%zu presses)\n",
              At(holds, 0.5), At(holds, 0.99), holds.size());
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int races = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  std::mt19937_64 random(2026);
  for (bool exponential : {false, true}) {
    if (!RunModel(exponential, races, random)) return 1;
  }
  return 0;
}
