// The PC's clock readings worked out from machine time: the tick count since midnight and the
// seconds since midnight. Both come from the same machine time, so they always agree, and both go
// back to 0 at the same moment at midnight.
#pragma once
#include <cstdint>

#include "pc/pctime.h"

namespace pc {

// Ticks since midnight at machine time `now` (cycles since the first midnight, never negative):
// 0 to 1,573,039.
std::int32_t TickCountAt(Cycles now);

// Seconds since midnight at machine time `now`, cut to the hundredth: 0 to 86,399.85.
float ClockSecondsAt(Cycles now);

// Midnights passed from machine time 0 to `now`: the day of the clock reading, 0 on the first day.
std::int32_t ClockDayAt(Cycles now);

// Ticks gone by from `startTick` to `nowTick`, counting through midnight.
std::int32_t TicksBetween(std::int32_t startTick, std::int32_t nowTick);

}  // namespace pc
