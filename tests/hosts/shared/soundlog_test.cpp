// The sound log's lines: start and length in ticks to two decimals, whole Hz, the kind.
#include "hosts/shared/soundlog.h"

#include <gtest/gtest.h>

namespace {

using pc::SoundKind;

// Builds sound entries from tick values and compares each formatted line exactly, covering the
// four kinds, a pause at 0 Hz and large values.
TEST(SoundLog, WritesOneLinePerEntry) {
  // A run start of nine hours, not zero, shows that the printed start is relative: an entry at
  // runStart + 12 ticks must read 12.00.
  const pc::Cycles runStart = pc::SecondsToCycles(9 * 3600.0);
  const struct {
    double startTicks;
    int frequencyHz;
    double lengthTicks;
    SoundKind kind;
    const char* line;
  } cases[] = {
      {0, 500, 0.1, SoundKind::Tone, "0.00 500 0.10 tone"},
      {12, 523, 4.0909, SoundKind::Note, "12.00 523 4.09 note"},
      {16.0909, 0, 4.0909, SoundKind::Pause, "16.09 0 4.09 pause"},
      {40.5, 800, 4.5516, SoundKind::Beep, "40.50 800 4.55 beep"},
      {123456.789, 32767, 65535, SoundKind::Tone, "123456.79 32767 65535.00 tone"},
  };
  for (const auto& c : cases) {
    pc::SoundEntry entry;
    entry.start = runStart + pc::TicksToCycles(c.startTicks);
    entry.length = pc::TicksToCycles(c.lengthTicks);
    entry.frequencyHz = c.frequencyHz;
    entry.kind = c.kind;
    EXPECT_EQ(hosts::SoundLogLine(entry, runStart), c.line);
  }
}

}  // namespace
