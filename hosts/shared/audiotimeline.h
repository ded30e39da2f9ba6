// The speaker's timetable on an audio device's own clock. An audio device takes its samples at
// a rate of its own, a little faster or slower than machine time; a fixed mapping from machine
// time to samples would, over a long sound, put new entries into samples already played (cut
// or lost notes) or ever further behind. The timeline watches how many samples the device has
// taken by each machine time and follows it smoothly, moving the mapping only in the silence
// before an entry (which may grow, or shrink to half): entries that follow each other without
// a gap stay joined, and every entry keeps its exact length in samples. Nothing here knows
// about audio devices.
#pragma once
#include <cstdint>
#include <deque>

#include "pc/pctime.h"
#include "pc/speaker.h"
#include "hosts/shared/squarewave.h"

namespace hosts {

class AudioTimeline {
 public:
  // Sound for machine time t plays `leadSamples` after the sample the device takes at t.
  AudioTimeline(int sampleRateHz, std::int64_t leadSamples);

  // The device starts (or starts again) at sample `position` at machine time `now`. Entries not
  // yet handed over are kept; the chain of joined entries starts afresh.
  void Start(pc::Cycles now, std::int64_t position);

  // An entry of the speaker's timetable, beeps included, as it is scheduled.
  void Add(const pc::SoundEntry& entry);

  // The device is about to take `count` samples from `position`, at machine time `now`. The
  // mapping moves a share of the way towards what the device shows, and every entry that
  // starts within the next two buffers goes to `synth`, never before `position`.
  void Feed(pc::Cycles now, std::int64_t position, int count, SquareWaveSynth& synth);

  // Entries not yet handed to a synthesiser.
  bool Pending() const { return !queued_.empty() || !beeps_.empty(); }
  // The sample machine time `machineTime` maps to now.
  std::int64_t SampleFor(pc::Cycles machineTime) const;

  // No entry starts before sample `sample` (the beginning of a new device's stream can be lost
  // as the sound server takes it up).
  void HoldBackUntil(std::int64_t sample) { earliestSample_ = sample; }

  // How far ahead of the device's next sample a sound due now is put. A new lead applies from
  // the next silence on; the sound playing stays joined.
  void SetLead(std::int64_t leadSamples) { leadSamples_ = leadSamples; }
  std::int64_t Lead() const { return leadSamples_; }

  // Holes made here: entries joined to the one before that came too late to follow it at once
  // (the device had already taken the samples where they belonged), and the silence put
  // between them, in samples, since the timeline was made.
  int Holes() const { return holes_; }
  std::int64_t HoleSamples() const { return holeSamples_; }

 private:
  SampleClock clock_;
  std::int64_t leadSamples_;
  double offsetSamples_ = 0;  // the mapping: clock_ sample plus this
  std::deque<pc::SoundEntry> queued_;
  std::deque<pc::SoundEntry> beeps_;
  // The last queue entry handed over: where it ends in machine time and in samples.
  bool chained_ = false;
  pc::Cycles chainEndCycles_ = 0;
  std::int64_t chainEndSample_ = 0;
  std::int64_t chainSoundEndSample_ = 0;  // where its sound ends (before its silent part)
  pc::Cycles chainSoundEndCycles_ = 0;
  bool chainSoundsToEnd_ = false;         // it sounds to its very end
  std::int64_t earliestSample_ = 0;
  int holes_ = 0;
  std::int64_t holeSamples_ = 0;
};

}  // namespace hosts
