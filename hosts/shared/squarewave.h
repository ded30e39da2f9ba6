// The speaker's sound as samples: a square wave at the pitch the PC's timer can make (divisor
// round(1,193,182 / f)), each entry of the speaker's timetable from its start for its sounding
// length, placed by sample counts of the audio clock. Tones start and stop with a short ramp so
// they do not click, and a tone that follows another of the same pitch without a gap carries on
// the same wave. Nothing here knows about audio devices; the host feeds it and plays its output.
#pragma once
#include <cstdint>
#include <vector>

#include "pc/pctime.h"
#include "pc/speaker.h"

namespace hosts {

// The pitch a timer divisor (SpeakerDivisor) really sounds at.
double DivisorFrequencyHz(int divisor);

// Machine time to sample position (the nearest sample), fixed once audio starts: sample 0 is
// machine time `originCycles`.
struct SampleClock {
  pc::Cycles originCycles = 0;
  int sampleRateHz = 48000;

  std::int64_t SampleAt(pc::Cycles machineTime) const;
};

// One stretch of sound: `lengthSamples` samples from `startSample` at timer divisor `divisor`
// (0: silence). A span with `whole` set (the beep) sounds from start to end over anything else.
struct ToneSpan {
  std::int64_t startSample = 0;
  std::int64_t lengthSamples = 0;
  int divisor = 0;
  bool whole = false;

  std::int64_t EndSample() const { return startSample + lengthSamples; }
};

// The sounding part of a timetable entry in samples (a pause gives a silent span); the beep's
// span is whole.
ToneSpan SpanForEntry(const pc::SoundEntry& entry, const SampleClock& clock);

class SquareWaveSynth {
 public:
  // `amplitude` is the wave's peak (1.0 full scale); starts and ends ramp over `rampSamples`.
  SquareWaveSynth(int sampleRateHz, float amplitude, int rampSamples);

  // Adds a span. A span that starts while another sounds cuts that one off: the sound that
  // started last is the one heard. A whole span (the beep) is the exception: it is heard from
  // start to end, and the sound it covers is silent under it and goes on after it. Silent
  // spans and spans already over are ignored; a span that started before the current position
  // sounds from there.
  void Add(const ToneSpan& span);

  // Writes the next `count` samples and moves the position on by as many.
  void Render(float* out, int count);

  std::int64_t Position() const { return position_; }
  // Forgets every span and carries on at `position` (audio resumed after a quiet spell).
  void Restart(std::int64_t position);
  // No span is waiting or sounding.
  bool Quiet() const { return voices_.empty(); }

  float Amplitude() const { return amplitude_; }
  int RampSamples() const { return rampSamples_; }

 private:
  struct Voice {
    ToneSpan span;
    double phase = 0;            // in periods, 0 to 1; the wave is high in the first half
    std::int64_t rendered = 0;   // samples of it rendered so far
    bool started = false;
    bool joinedBefore = false;   // carries on the wave of the span before it
    bool tailDecided = false;
    bool joinedAfter = false;    // the span after it carries on its wave
  };

  double PhaseStep(int divisor) const;
  void AddWhole(const ToneSpan& span);
  void AddPart(ToneSpan span);
  void Begin(Voice& voice);
  void Finish(const Voice& voice);

  int sampleRateHz_;
  float amplitude_;
  int rampSamples_;
  std::int64_t position_ = 0;
  std::vector<Voice> voices_;  // in start order, never overlapping

  // The span that ended last, for a span that may carry on its wave.
  std::int64_t lastEnd_ = -1;
  int lastDivisor_ = 0;
  double lastPhase_ = 0;
  bool lastJoined_ = false;
};

}  // namespace hosts
