// How long a host's idle point sleeps: until the program's wait is over, the blink phase turns
// while something on the screen blinks, or anything else the host must look at (the desktop's
// audio device), whichever comes first; an event from outside wakes it sooner. A wait that is
// already over, or one for a key only, still sleeps a little or the host's longest sleep.
#pragma once
#include "pc/host.h"
#include "pc/pctime.h"
#include "pc/video.h"

namespace hosts {

// When the idle point must look again by itself: `until` for a timer or sound wait (never for a
// key wait), or the next blink phase when something blinks and it comes first.
pc::Cycles IdleWakeAt(pc::IdleReason reason, pc::Cycles until, const pc::Video& video,
                      pc::Cycles now);

// Whole milliseconds from `now` to `wakeAt`, rounded up, at least 1 and at most
// `longestSleepMs` (also for kForever).
int IdleSleepMs(pc::Cycles now, pc::Cycles wakeAt, int longestSleepMs);

}  // namespace hosts
