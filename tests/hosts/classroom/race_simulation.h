// Races of phones over simulated links, no real network, driving the server's own fair order.
// Each phone has a clock of its own (offset and drift) and a link whose one-way delay is drawn
// afresh for every message, on one of two models:
//  - Normal: three phones on links of 5±2, 40±10 and 80±20 ms each way (a busy Wi-Fi);
//  - Exponential: a base delay of 5 to 80 ms each, plus jitter with a mean of 6 ms, capped at 40.
// The phones answer the server's pings (every second for the first ten, then every other
// second) for a random while before the race. A forging phone lies in every stamp it sends: it
// answers pings when they come (nothing makes them come sooner) with phone times chosen to make
// its delays look as long as possible, echoes a ping time it was never sent, and dates its press
// an hour back. A silent phone never answers a ping.
#pragma once
#include <cstdint>

namespace classroom_sim {

enum class Jitter { Normal, Exponential };
const char* JitterName(Jitter jitter);

struct RaceFigures {
  int races = 0;
  int fairRight = 0;     // races where the fair order named the team that pressed first
  int arrivalRight = 0;  // the same for plain arrival order
};

// Three honest phones press `gapMs` apart, in a random order.
RaceFigures RunRaces(Jitter jitter, int races, double gapMs, std::uint64_t seed);

struct ForgedFigures {
  int races = 0;
  int forgerFirst = 0;   // races the forger was named first
  double mostGainMs = 0;  // the most the forger's press was counted back beyond its true time
};

// An honest phone (one of the three, at random) presses; `gapMs` later the forging phone, on
// link `forgerLink` (0: the fastest, 5±2 or base 5 ms; 1: 40±10 or 40; 2: 80±20 or 80), presses.
ForgedFigures RunForgedRaces(Jitter jitter, int races, double gapMs, int forgerLink,
                             std::uint64_t seed);

struct LonePressFigures {
  int presses = 0;
  double p50ExtraMs = 0;   // held beyond its arrival, any phone
  double p99ExtraMs = 0;
  double fastestP50ExtraMs = 0;  // the same for the fastest phone's presses
  double fastestP99ExtraMs = 0;
  // Every press held at most what the slowest known phone's measured delay requires; the silent
  // phone never lengthened a hold.
  bool neverPastSlowest = true;
};

// One press at a time, with the three honest phones and a silent one connected.
LonePressFigures RunLonePresses(Jitter jitter, int presses, std::uint64_t seed);

}  // namespace classroom_sim
