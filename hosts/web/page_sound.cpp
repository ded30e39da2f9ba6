// The page's sound in blocks. A browser's audio clock renders its samples in bursts (a few
// milliseconds' worth at once, on its own thread; the size as the engine reports it, or as the
// clock is seen to move), so a block handed over now is sure to be in time only past the burst
// that may be rendering at this moment: a burst and a quantum past the playhead. The queue goes
// on from there for one more burst (8 ms at the least), enough until the next pump even when
// it comes a little late; sound due now is placed a ramp past its end, so nothing lands in a
// block already queued. A clock that stands (suspended, starting again) renders from where it
// stands: sound due then starts there. The timeline follows where sound due now goes in
// machine time, as the desktop's follows its device.
#include "hosts/web/page_sound.h"

#include <algorithm>

#include "hosts/shared/audiosettings.h"

namespace hosts::web {

namespace {
// How late a pump may come (after the one before) and the sound still goes on.
constexpr int kPumpLateMs = 4;
// The burst assumed of a clock that reports none, until its bursts have been seen.
constexpr double kUnknownBurstSeconds = 0.02;
// Bursts seen before they are taken over the assumed one; how many are kept.
constexpr std::size_t kBurstsToTrust = 4;
constexpr std::size_t kBurstsKept = 16;
// No burst is taken as longer than this (a stall is not the clock's way of rendering).
constexpr double kLongestBurstSeconds = 0.05;
// The longest block handed over at once.
constexpr std::int64_t kLongestBlockSamples = 4096;
}  // namespace

bool PageSound::Add(const pc::SoundEntry& entry, pc::Cycles now) {
  if (entry.soundingLength <= 0) return false;  // a pause is silence anyway
  soundEnd_ = std::max(soundEnd_, entry.start + entry.length);
  if (Running()) {
    timeline_->Add(entry);
    return true;
  }
  // Kept for when the audio runs; the ones over by then are dropped.
  if (waiting_.size() >= 256) {
    std::erase_if(waiting_, [now](const pc::SoundEntry& e) { return e.start + e.length <= now; });
  }
  waiting_.push_back(entry);
  return true;
}

std::int64_t PageSound::BurstSamples(const PageAudioClock& clock) const {
  const int rate = std::max(1, clock.sampleRateHz);
  std::int64_t burst = clock.baseLatencySamples > 0
                           ? clock.baseLatencySamples
                           : static_cast<std::int64_t>(kUnknownBurstSeconds * rate);
  if (bursts_.size() >= kBurstsToTrust) {
    // The largest but one: a single catching-up after a stall does not count.
    std::vector<std::int64_t> seen = bursts_;
    std::sort(seen.begin(), seen.end());
    const std::int64_t learned = seen[seen.size() - 2];
    burst = clock.baseLatencySamples > 0 ? std::max(burst, learned) : learned;
  }
  return std::clamp<std::int64_t>(burst, std::max(1, clock.quantumSamples),
                                  static_cast<std::int64_t>(kLongestBurstSeconds * rate));
}

std::int64_t PageSound::QueueSamples(const PageAudioClock& clock) const {
  // The burst that may be rendering now and a quantum, then enough for the next burst even when
  // the next pump comes late.
  const int rate = std::max(1, clock.sampleRateHz);
  const std::int64_t burst = BurstSamples(clock);
  return burst + std::max(1, clock.quantumSamples) +
         std::max(burst, std::int64_t{kPumpMs + kPumpLateMs} * rate / 1000);
}

std::int64_t PageSound::LeadSamples(const PageAudioClock& clock) const {
  return QueueSamples(clock) + RampSamples(std::max(1, clock.sampleRateHz));
}

void PageSound::WatchClock(pc::Cycles now, const PageAudioClock& clock) {
  // A clock that moves on by more than twice the time since the last look has rendered a burst.
  if (clock.running && watched_) {
    const std::int64_t advanced = clock.playheadSample - watchedPlayhead_;
    const double elapsed = pc::CyclesToSeconds(now - watchedAt_) * sampleRateHz_;
    if (advanced > 0 && advanced > 2 * elapsed) {
      bursts_.push_back(advanced);
      if (bursts_.size() > kBurstsKept) bursts_.erase(bursts_.begin());
    }
  }
  watched_ = clock.running;
  watchedPlayhead_ = clock.playheadSample;
  watchedAt_ = now;
}

void PageSound::Start(pc::Cycles now, const PageAudioClock& clock) {
  if (clock.sampleRateHz != sampleRateHz_) {
    soundQueuedEnd_ = 0;
    bursts_.clear();
    watched_ = false;
  }
  sampleRateHz_ = std::max(1, clock.sampleRateHz);
  synth_.emplace(sampleRateHz_, kSpeakerVolume, RampSamples(sampleRateHz_));
  // A running clock may be rendering its next burst now; a standing one starts where it stands.
  // Sound queued before the audio rested may still be ahead of it: after that.
  const std::int64_t first =
      clock.playheadSample + (clock.running ? BurstSamples(clock) + clock.quantumSamples : 0);
  synth_->Restart(std::max(first, soundQueuedEnd_));
  timeline_.emplace(sampleRateHz_, 0);
  timeline_->Start(now, std::max(clock.running ? clock.playheadSample + LeadSamples(clock)
                                               : clock.playheadSample,
                                 synth_->Position()));
  for (const pc::SoundEntry& entry : waiting_) {
    if (entry.start + entry.length > now) timeline_->Add(entry);
  }
  waiting_.clear();
}

void PageSound::Rest() {
  synth_.reset();
  timeline_.reset();
}

bool PageSound::Pump(pc::Cycles now, const PageAudioClock& clock, const PlayBlock& play) {
  if (!Running() || clock.sampleRateHz != sampleRateHz_) Start(now, clock);
  WatchClock(now, clock);
  // A standing clock may render a burst or two at once when it runs again: its queue is a burst
  // longer.
  const std::int64_t queueEnd =
      clock.playheadSample + QueueSamples(clock) + (clock.running ? 0 : BurstSamples(clock));
  // Sound due now goes a ramp past the end of the queue (where a standing clock starts, at the
  // earliest): a tone it cuts off still ramps down before it.
  const std::int64_t place = std::max(
      clock.running ? clock.playheadSample + LeadSamples(clock) : clock.playheadSample,
      synth_->Position() + RampSamples(sampleRateHz_));
  timeline_->Feed(now, place, static_cast<int>(queueEnd - clock.playheadSample), *synth_);

  // Samples the clock has rendered already (a pump came too late) are rendered and dropped: the
  // sound keeps its place.
  block_.resize(kLongestBlockSamples);
  while (synth_->Position() < clock.playheadSample) {
    const std::int64_t passed =
        std::min(kLongestBlockSamples, clock.playheadSample - synth_->Position());
    synth_->Render(block_.data(), static_cast<int>(passed));
  }
  // A quantum at the least, up to the end of the queue.
  const std::int64_t least = std::max(1, clock.quantumSamples);
  while (queueEnd - synth_->Position() >= least) {
    const std::int64_t at = synth_->Position();
    const int count = static_cast<int>(std::min(kLongestBlockSamples, queueEnd - at));
    synth_->Render(block_.data(), count);
    if (std::any_of(block_.begin(), block_.begin() + count, [](float s) { return s != 0; })) {
      soundQueuedEnd_ = at + count;
    }
    play(block_.data(), count, at);
  }
  const bool quietSpellOver = now >= soundEnd_ + pc::SecondsToCycles(kQuietSecondsBeforeRelease);
  if (quietSpellOver && !timeline_->Pending() && synth_->Quiet()) {
    Rest();
    return false;
  }
  return true;
}

}  // namespace hosts::web
