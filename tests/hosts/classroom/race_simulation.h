// Races of three phones over simulated links, no real network: each phone gets a link with a
// one-way delay of 5 to 80 ms each way plus jitter on every message, a clock of its own (offset
// and drift), and pings once a second before the race. The presses are ordered once by plain
// arrival and once by the fair order the server uses.
#pragma once
#include <cstdint>

namespace classroom_sim {

struct RaceFigures {
  int races = 0;
  int fairRight = 0;     // races where the fair order named the team that pressed first
  int arrivalRight = 0;  // the same for plain arrival order
};

// `races` races with presses `gapMs` apart (in a random order of the three phones).
RaceFigures RunRaces(int races, double gapMs, std::uint64_t seed);

struct LonePressFigures {
  int presses = 0;
  double meanExtraMs = 0;   // held beyond its arrival, on average
  double p99ExtraMs = 0;
  double maxExtraMs = 0;
  double maxHoldMs = 0;     // the largest window any of them was held under
  bool neverPastWindow = true;  // every press was held at most its window
};

// One press at a time, with all three phones connected.
LonePressFigures RunLonePresses(int presses, std::uint64_t seed);

}  // namespace classroom_sim
