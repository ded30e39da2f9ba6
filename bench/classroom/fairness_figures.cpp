// The fairness figures of the phones' buzzers in simulated races, on both jitter models: in how
// many of 10,000 races the team that pressed first was named first, by the fair order and by
// plain arrival order, for presses 5, 10, 30 and 100 ms apart; how often a forging phone that
// pressed 30 ms after an honest one was named first; and how long a lone press is held.
#include <cstdio>
#include <initializer_list>

#include "tests/hosts/classroom/race_simulation.h"

int main() {
  using classroom_sim::Jitter;
  constexpr int kRaces = 10000;
  for (Jitter jitter : {Jitter::Normal, Jitter::Exponential}) {
    std::printf("jitter %s\n", classroom_sim::JitterName(jitter));
    std::printf("  %-12s %12s %16s\n", "presses", "fair order", "arrival order");
    for (double gapMs : {5.0, 10.0, 30.0, 100.0}) {
      const auto f = classroom_sim::RunRaces(jitter, kRaces, gapMs, 1234);
      std::printf("  %6.0f ms    %11.2f%% %15.2f%%\n", gapMs, 100.0 * f.fairRight / f.races,
                  100.0 * f.arrivalRight / f.races);
    }
    for (int link = 0; link < 3; ++link) {
      const auto f = classroom_sim::RunForgedRaces(jitter, kRaces, 30, link, 99);
      std::printf("  forger on link %d, 30 ms after an honest press: named first %.2f%%, "
                  "counted back at most %.1f ms\n",
                  link, 100.0 * f.forgerFirst / f.races, f.mostGainMs);
    }
    const auto lone = classroom_sim::RunLonePresses(jitter, kRaces, 5678);
    std::printf("  lone press held beyond arrival: p50 %.1f ms, p99 %.1f ms; the fastest "
                "phone's p50 %.1f ms, p99 %.1f ms; never past the slowest phone's delay: %s\n",
                lone.p50ExtraMs, lone.p99ExtraMs, lone.fastestP50ExtraMs, lone.fastestP99ExtraMs,
                lone.neverPastSlowest ? "yes" : "no");
  }
  return 0;
}
