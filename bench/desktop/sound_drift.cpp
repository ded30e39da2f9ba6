// Plays 102 separate notes through the desktop host's audio, for the drift benchmark
// (desktop_bench.py drift): with SDL's disk driver the samples land in a file, and a device
// clock that runs fast must not cut or drop a note. Prints the sample rate and the sounding
// length of every note in samples, which the script compares with what the file holds.
#include <cstdio>
#include <string>

#include "pc/machine.h"
#include "hosts/desktop/sdl_host.h"
#include "hosts/shared/squarewave.h"

int main() {
  hosts::desktop::SdlHost host(false);
  pc::PowerOn(host);
  std::vector<pc::SoundEntry> log;
  auto play = pc::M().speaker.onScheduled;  // to the host, which plays it
  pc::M().speaker.onScheduled = [&](const pc::SoundEntry& entry) {
    log.push_back(entry);
    if (play) play(entry);
  };

  // 102 notes, each followed by the silent eighth of its length (normal articulation). The
  // first 51 one string at a time in the foreground, so that each is scheduled just as it is
  // due; then 3 s of quiet, in which the host releases the audio device; then the other 51
  // queued in the background, on the device opened again.
  const char* const names[] = {"C", "D", "E", "F", "G", "A", "B", "O4C", "O3G", "E", "D"};
  pc::PlayMusic("T120 MN L16 O3");
  for (int i = 0; i < 51; ++i) pc::PlayMusic(names[i % 11]);
  const pc::Cycles quietEnd = host.Now() + pc::SecondsToCycles(3.0);
  while (host.Now() < quietEnd) host.Idle(pc::IdleReason::Timer, quietEnd);
  pc::PlayMusic("MB");
  for (int i = 0; i < 51; ++i) pc::PlayMusic(names[(i * 3) % 11]);
  const pc::Cycles end = pc::M().speaker.queueEnd + pc::SecondsToCycles(3.0);
  while (host.Now() < end) host.Idle(pc::IdleReason::Sound, end);

  const int rate = 48000;
  const hosts::SampleClock clock{0, rate};
  std::string lengths;
  int notes = 0;
  for (const pc::SoundEntry& entry : log) {
    const hosts::ToneSpan span = hosts::SpanForEntry(entry, clock);
    if (span.divisor == 0 || span.lengthSamples <= 0) continue;
    if (!lengths.empty()) lengths += ',';
    lengths += std::to_string(span.lengthSamples);
    ++notes;
  }
  std::printf("rate=%d\nnotes=%d\nlengths=%s\n", rate, notes, lengths.c_str());
  return notes == 102 ? 0 : 1;
}
