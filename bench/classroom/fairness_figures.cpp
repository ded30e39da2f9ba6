// The fairness figures of the phones' buzzers: in how many of 10,000 simulated races the team
// that pressed first was named first, by the fair order and by plain arrival order, for presses
// 10, 30 and 100 ms apart; and how long a lone press is held.
#include <cstdio>

#include "tests/hosts/classroom/race_simulation.h"
#include "hosts/classroom/fair_order.h"

int main() {
  constexpr int kRaces = 10000;
  std::printf("%-12s %12s %16s\n", "presses", "fair order", "arrival order");
  for (double gapMs : {10.0, 30.0, 100.0}) {
    const auto f = classroom_sim::RunRaces(kRaces, gapMs, 1234);
    std::printf("%6.0f ms    %11.2f%% %15.2f%%\n", gapMs, 100.0 * f.fairRight / f.races,
                100.0 * f.arrivalRight / f.races);
  }
  const auto lone = classroom_sim::RunLonePresses(kRaces, 5678);
  std::printf("lone press held beyond arrival: mean %.1f ms, p99 %.1f ms, max %.1f ms; "
              "largest window %.1f ms (cap %.0f ms); never past its window: %s\n",
              lone.meanExtraMs, lone.p99ExtraMs, lone.maxExtraMs, lone.maxHoldMs,
              classroom::PressOrder::kMaxHoldMs, lone.neverPastWindow ? "yes" : "no");
  return 0;
}
