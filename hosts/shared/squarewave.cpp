// Square-wave synthesis of the speaker's timetable. Each sample is the wave's average over the
// sample's own stretch of time, which keeps high pitches from folding back into audible noise.
#include "hosts/shared/squarewave.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hosts {

namespace {

// The running integral of the square wave over one period (+1 in the first half, -1 in the
// second): a triangle that is back at 0 after every whole period.
double SquareIntegral(double phase) {
  const double f = phase - std::floor(phase);
  return f < 0.5 ? f : 1.0 - f;
}

// The wave's mean over `step` periods from `phase`.
double AveragedSquare(double phase, double step) {
  return (SquareIntegral(phase + step) - SquareIntegral(phase)) / step;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

double DivisorFrequencyHz(int divisor) {
  return divisor > 0 ? double(pc::kTimerHz) / divisor : 0.0;
}

std::int64_t SampleClock::SampleAt(pc::Cycles machineTime) const {
  // To the nearest sample; halves round up, before the origin too.
  return FloorDiv(2 * (machineTime - originCycles) * sampleRateHz + pc::kTimerHz, 2 * pc::kTimerHz);
}

ToneSpan SpanForEntry(const pc::SoundEntry& entry, const SampleClock& clock) {
  ToneSpan span;
  span.startSample = clock.SampleAt(entry.start);
  span.lengthSamples = clock.SampleAt(entry.start + entry.soundingLength) - span.startSample;
  // The entry's own divisor keeps a note's exact pitch; an entry made without one sounds at
  // its whole-Hz frequency.
  span.divisor = entry.soundingLength <= 0 ? 0
                 : entry.divisor > 0       ? entry.divisor
                                           : pc::SpeakerDivisor(entry.frequencyHz);
  span.whole = entry.kind == pc::SoundKind::Beep;
  return span;
}

SquareWaveSynth::SquareWaveSynth(int sampleRateHz, float amplitude, int rampSamples)
    : sampleRateHz_(std::max(1, sampleRateHz)),
      amplitude_(amplitude),
      rampSamples_(std::max(1, rampSamples)) {}

double SquareWaveSynth::PhaseStep(int divisor) const {
  return double(pc::kTimerHz) / (double(divisor) * double(sampleRateHz_));
}

void SquareWaveSynth::Add(const ToneSpan& added) {
  ToneSpan span = added;
  if (span.divisor <= 0 || span.lengthSamples <= 0) return;
  if (span.EndSample() <= position_) return;
  if (span.startSample < position_) {
    span.lengthSamples = span.EndSample() - position_;
    span.startSample = position_;
  }
  if (span.whole) {
    AddWhole(span);
    return;
  }
  // An ordinary span is heard only outside the whole spans: in the parts around them.
  std::vector<ToneSpan> parts;
  std::int64_t from = span.startSample;
  for (const Voice& v : voices_) {
    if (!v.span.whole || v.span.EndSample() <= from) continue;
    if (v.span.startSample >= span.EndSample()) break;
    if (v.span.startSample > from) {
      parts.push_back({from, v.span.startSample - from, span.divisor, false});
    }
    from = v.span.EndSample();
  }
  if (from < span.EndSample()) parts.push_back({from, span.EndSample() - from, span.divisor, false});
  for (const ToneSpan& part : parts) AddPart(part);
}

void SquareWaveSynth::AddWhole(const ToneSpan& span) {
  // Every sound it covers is silent under it; an ordinary one that lasts beyond it goes on after
  // it. An earlier whole span stops where this one starts.
  std::vector<Voice> kept;
  kept.reserve(voices_.size() + 2);
  for (Voice& v : voices_) {
    if (v.span.EndSample() <= span.startSample || v.span.startSample >= span.EndSample()) {
      kept.push_back(v);
      continue;
    }
    if (v.span.startSample < span.startSample) {
      Voice before = v;
      before.span.lengthSamples = span.startSample - v.span.startSample;
      before.tailDecided = false;
      before.joinedAfter = false;
      kept.push_back(before);
    }
    if (!v.span.whole && v.span.EndSample() > span.EndSample()) {
      Voice after;
      after.span = {span.EndSample(), v.span.EndSample() - span.EndSample(), v.span.divisor, false};
      kept.push_back(after);
    }
  }
  auto at = std::upper_bound(kept.begin(), kept.end(), span.startSample,
                             [](std::int64_t start, const Voice& v) { return start < v.span.startSample; });
  Voice voice;
  voice.span = span;
  kept.insert(at, voice);
  voices_ = std::move(kept);
}

void SquareWaveSynth::AddPart(ToneSpan span) {
  auto at = std::upper_bound(voices_.begin(), voices_.end(), span.startSample,
                             [](std::int64_t start, const Voice& v) { return start < v.span.startSample; });
  // The sound that starts last is heard: it cuts off the one before it and is cut off by the
  // one after it.
  if (at != voices_.end() && span.EndSample() > at->span.startSample) {
    span.lengthSamples = at->span.startSample - span.startSample;
    if (span.lengthSamples <= 0) return;
  }
  if (at != voices_.begin()) {
    Voice& before = *(at - 1);
    if (before.span.EndSample() > span.startSample) {
      before.span.lengthSamples = span.startSample - before.span.startSample;
      before.tailDecided = false;
      before.joinedAfter = false;
      if (before.span.lengthSamples <= 0) at = voices_.erase(at - 1);
    }
  }
  Voice voice;
  voice.span = span;
  voices_.insert(at, voice);
}

void SquareWaveSynth::Begin(Voice& voice) {
  voice.started = true;
  voice.joinedBefore = lastJoined_ && lastEnd_ == voice.span.startSample &&
                       lastDivisor_ == voice.span.divisor;
  voice.phase = voice.joinedBefore ? lastPhase_ : 0.0;
}

void SquareWaveSynth::Finish(const Voice& voice) {
  lastEnd_ = voice.span.EndSample();
  lastDivisor_ = voice.span.divisor;
  lastPhase_ = voice.phase;
  lastJoined_ = voice.started && voice.joinedAfter;
}

void SquareWaveSynth::Render(float* out, int count) {
  int i = 0;
  while (i < count) {
    if (!voices_.empty() && voices_.front().span.EndSample() <= position_) {
      Finish(voices_.front());
      voices_.erase(voices_.begin());
      continue;
    }
    if (voices_.empty() || voices_.front().span.startSample > position_) {
      std::int64_t gap = count - i;
      if (!voices_.empty()) gap = std::min(gap, voices_.front().span.startSample - position_);
      std::fill(out + i, out + i + gap, 0.0f);
      i += static_cast<int>(gap);
      position_ += gap;
      continue;
    }

    Voice& voice = voices_.front();
    if (!voice.started) Begin(voice);
    const double step = PhaseStep(voice.span.divisor);
    const std::int64_t end = voice.span.EndSample();
    const int n = static_cast<int>(std::min<std::int64_t>(count - i, end - position_));
    for (int j = 0; j < n; ++j) {
      const std::int64_t remaining = end - position_;
      if (!voice.tailDecided && remaining <= rampSamples_) {
        // The ramp down starts here unless the next span carries on this very wave.
        voice.tailDecided = true;
        voice.joinedAfter = voices_.size() > 1 && voices_[1].span.startSample == end &&
                            voices_[1].span.divisor == voice.span.divisor;
      }
      double envelope = 1.0;
      if (!voice.joinedBefore) {
        envelope = std::min(envelope, double(voice.rendered + 1) / rampSamples_);
      }
      if (!voice.joinedAfter) envelope = std::min(envelope, double(remaining) / rampSamples_);
      out[i] = static_cast<float>(amplitude_ * envelope * AveragedSquare(voice.phase, step));
      voice.phase += step;
      voice.phase -= std::floor(voice.phase);
      ++voice.rendered;
      ++position_;
      ++i;
    }
  }
}

void SquareWaveSynth::Restart(std::int64_t position) {
  voices_.clear();
  position_ = position;
  lastEnd_ = -1;
  lastDivisor_ = 0;
  lastPhase_ = 0;
  lastJoined_ = false;
}

}  // namespace hosts
