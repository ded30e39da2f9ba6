// The sound log's line format.
#include "hosts/shared/soundlog.h"

#include <cstdio>

namespace hosts {

// Formats one speaker entry as a line of text, with cycle counts turned into ticks and the kind's
// word taken from SoundKindName.
const char* SoundKindName(pc::SoundKind kind) {
  switch (kind) {
    case pc::SoundKind::Tone: return "tone";
    case pc::SoundKind::Note: return "note";
    case pc::SoundKind::Pause: return "pause";
    case pc::SoundKind::Beep: return "beep";
  }
  // Only a value outside the four kinds gets here; the line still has its fourth field.
  return "?";
}

std::string SoundLogLine(const pc::SoundEntry& entry, pc::Cycles runStart) {
  char line[128];
  // Only the start is offset by runStart; the length is a duration already.
  std::snprintf(line, sizeof line, "%.2f %d %.2f %s", pc::CyclesToTicks(entry.start - runStart),
                entry.frequencyHz, pc::CyclesToTicks(entry.length), SoundKindName(entry.kind));
  return line;
}

}  // namespace hosts
