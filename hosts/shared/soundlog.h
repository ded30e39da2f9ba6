// The sound log: one line for each entry of the speaker's timetable, as the scripted runner
// writes it to its --sound-log file and the page keeps it for its tests:
//   "12.00 523 4.09 note"
// start in ticks since the run started (two decimals), frequency in whole Hz (0 for a pause),
// length in ticks (two decimals), kind (tone, note, pause or beep).
#pragma once
#include <string>

#include "pc/pctime.h"
#include "pc/speaker.h"

namespace hosts {

std::string SoundLogLine(const pc::SoundEntry& entry, pc::Cycles runStart);

// "tone", "note", "pause" or "beep".
const char* SoundKindName(pc::SoundKind kind);

}  // namespace hosts
