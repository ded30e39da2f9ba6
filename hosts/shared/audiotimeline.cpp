// Machine time to device samples, following the device: a smoothed measure of the offset
// between the two, applied only where an entry starts after a silence.
#include "hosts/shared/audiotimeline.h"

#include <algorithm>
#include <cmath>

namespace hosts {

namespace {
// The share of the way the mapping moves towards each new measure: smooths the jitter of the
// moments the device asks for samples, and follows a steady drift within a few buffers.
constexpr double kFollowShare = 1.0 / 8.0;
}  // namespace

AudioTimeline::AudioTimeline(int sampleRateHz, std::int64_t leadSamples)
    : clock_{0, sampleRateHz}, leadSamples_(leadSamples) {}

std::int64_t AudioTimeline::SampleFor(pc::Cycles machineTime) const {
  return clock_.SampleAt(machineTime) + std::llround(offsetSamples_);
}

void AudioTimeline::Start(pc::Cycles now, std::int64_t position) {
  clock_.originCycles = now;
  offsetSamples_ = static_cast<double>(position + leadSamples_);
  chained_ = false;
}

void AudioTimeline::Add(const pc::SoundEntry& entry) {
  (entry.kind == pc::SoundKind::Beep ? beeps_ : queued_).push_back(entry);
}

void AudioTimeline::Feed(pc::Cycles now, std::int64_t position, int count, SquareWaveSynth& synth) {
  const double measured =
      static_cast<double>(position + leadSamples_ - clock_.SampleAt(now));
  offsetSamples_ += (measured - offsetSamples_) * kFollowShare;

  const std::int64_t horizon = position + 2 * std::int64_t{std::max(count, 1)};
  while (!queued_.empty()) {
    const pc::SoundEntry& entry = queued_.front();
    const bool joined = chained_ && chainSoundsToEnd_ && entry.start == chainEndCycles_;
    std::int64_t start = joined ? chainEndSample_ : SampleFor(entry.start);
    if (!joined && chained_) {
      // The silence before it may grow, or shrink to half its length: notes stay apart.
      const std::int64_t silence = clock_.SampleAt(entry.start) - clock_.SampleAt(chainSoundEndCycles_);
      start = std::max(start, chainSoundEndSample_ + std::max<std::int64_t>(0, silence) / 2);
    }
    if (start < position) {
      if (joined) {
        ++holes_;
        holeSamples_ += position - start;
      }
      start = position;
    }
    start = std::max(start, earliestSample_);
    if (start >= horizon) break;

    ToneSpan span = SpanForEntry(entry, clock_);
    const std::int64_t wholeSamples =
        clock_.SampleAt(entry.start + entry.length) - clock_.SampleAt(entry.start);
    span.startSample = start;
    chained_ = true;
    chainEndCycles_ = entry.start + entry.length;
    chainEndSample_ = start + wholeSamples;
    chainSoundEndSample_ = start + std::max<std::int64_t>(0, span.lengthSamples);
    chainSoundEndCycles_ = entry.start + std::max<pc::Cycles>(0, entry.soundingLength);
    chainSoundsToEnd_ = span.divisor != 0 && span.lengthSamples >= wholeSamples;
    queued_.pop_front();
    synth.Add(span);
  }
  while (!beeps_.empty()) {
    const std::int64_t start =
        std::max({SampleFor(beeps_.front().start), position, earliestSample_});
    if (start >= horizon) break;
    ToneSpan span = SpanForEntry(beeps_.front(), clock_);
    span.startSample = start;
    beeps_.pop_front();
    synth.Add(span);
  }
}

}  // namespace hosts
