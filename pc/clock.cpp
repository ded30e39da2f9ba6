// Tick count and clock seconds from machine time.
#include "pc/clock.h"

namespace pc {

namespace {
// Integer division turns machine time into ticks, hundredths and days, with negative times counted
// into the day before.
Cycles CyclesSinceMidnight(Cycles now) {
  const Cycles r = now % kCyclesPerDay;
  return r < 0 ? r + kCyclesPerDay : r;
}
}  // namespace

std::int32_t TickCountAt(Cycles now) {
  return static_cast<std::int32_t>(CyclesSinceMidnight(now) / kCyclesPerTick);
}

float ClockSecondsAt(Cycles now) {
  const Cycles hundredths = CyclesSinceMidnight(now) * 100 / kTimerHz;
  return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

std::int32_t ClockDayAt(Cycles now) {
  // Division truncates towards zero, so -1 cycle gives 0 and must step down to day -1.
  const Cycles day = now / kCyclesPerDay;
  return static_cast<std::int32_t>(now % kCyclesPerDay < 0 ? day - 1 : day);
}

std::int32_t TicksBetween(std::int32_t startTick, std::int32_t nowTick) {
  // From tick 1,573,039 to 0 the remainder is -1,573,039; adding a day makes it 1.
  std::int32_t passed = (nowTick - startTick) % kTicksPerDay;
  if (passed < 0) passed += kTicksPerDay;
  return passed;
}

}  // namespace pc
