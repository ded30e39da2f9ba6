// Machine time of the emulated PC, counted in cycles of its 1,193,182 Hz timer input.
// One clock tick is 65,536 cycles (18.2065 ticks a second); the tick count wraps at midnight.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace pc {

using Cycles = std::int64_t;

inline constexpr Cycles kTimerHz = 1193182;
inline constexpr Cycles kCyclesPerTick = 65536;
inline constexpr std::int32_t kTicksPerDay = 1573040;  // the tick count goes back to 0 here
inline constexpr Cycles kCyclesPerDay = Cycles{kTicksPerDay} * kCyclesPerTick;
inline constexpr double kTicksPerSecond = double(kTimerHz) / double(kCyclesPerTick);
inline constexpr Cycles kForever = std::numeric_limits<Cycles>::max();

inline Cycles TicksToCycles(double ticks) { return std::llround(ticks * double(kCyclesPerTick)); }
inline Cycles SecondsToCycles(double seconds) { return std::llround(seconds * double(kTimerHz)); }
inline double CyclesToSeconds(Cycles cycles) { return double(cycles) / double(kTimerHz); }
inline double CyclesToTicks(Cycles cycles) { return double(cycles) / double(kCyclesPerTick); }

}  // namespace pc
