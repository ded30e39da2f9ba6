// The sound log's line format.
#include "hosts/shared/soundlog.h"

#include <cstdio>

namespace pc {

const char* SoundKindName(SoundKind kind) {
  switch (kind) {
    case SoundKind::Tone: return "tone";
    case SoundKind::Note: return "note";
    case SoundKind::Pause: return "pause";
    case SoundKind::Beep: return "beep";
  }
  return "?";
}

std::string SoundLogLine(const SoundEntry& entry, Cycles runStart) {
  char line[128];
  std::snprintf(line, sizeof line, "%.2f %d %.2f %s", CyclesToTicks(entry.start - runStart),
                entry.frequencyHz, CyclesToTicks(entry.length), SoundKindName(entry.kind));
  return line;
}

}  // namespace pc
