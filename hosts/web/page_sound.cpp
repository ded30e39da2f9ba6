// The page's sound in blocks: the timeline is fed once a pump with the audio clock's playhead,
// and the synthesiser renders a few blocks past it. Sound due now is placed a lead past what is
// already rendered, so nothing lands in a block the page has queued.
#include "hosts/web/page_sound.h"

#include <algorithm>

#include "hosts/shared/audiosettings.h"

namespace pc {

namespace {
// How far past the playhead the blocks are rendered: a pump that comes a little late still finds
// sound queued.
constexpr int kAheadBlocks = 2;
// Sound due now starts this long after the rendered blocks end.
constexpr double kMarginSeconds = 0.01;
}  // namespace

bool PageSound::Add(const SoundEntry& entry, Cycles now) {
  if (entry.soundingLength <= 0) return false;  // a pause is silence anyway
  soundEnd_ = std::max(soundEnd_, entry.start + entry.length);
  if (Running()) {
    timeline_->Add(entry);
    return false;
  }
  // Kept for when the audio runs; the ones over by then are dropped.
  if (waiting_.size() >= 256) {
    std::erase_if(waiting_, [now](const SoundEntry& e) { return e.start + e.length <= now; });
  }
  waiting_.push_back(entry);
  return true;
}

int PageSound::NextPumpMs() const {
  // Twice a block: a pump may come late by one block and the sound still goes on.
  return std::max(1, 1000 * kBlockSamples / (2 * std::max(1, sampleRateHz_)));
}

std::int64_t PageSound::LeadSamples(int sampleRateHz) {
  return std::int64_t{kAheadBlocks + 1} * kBlockSamples +
         static_cast<std::int64_t>(kMarginSeconds * sampleRateHz);
}

void PageSound::Start(Cycles now, std::int64_t playheadSample, int sampleRateHz) {
  if (sampleRateHz != sampleRateHz_) renderedEnd_ = 0;
  sampleRateHz_ = std::max(1, sampleRateHz);
  synth_.emplace(sampleRateHz_, kSpeakerVolume, RampSamples(sampleRateHz_));
  // Blocks queued before the audio rested may still be ahead of its clock: after them.
  synth_->Restart(std::max(playheadSample, renderedEnd_));
  timeline_.emplace(sampleRateHz_, LeadSamples(sampleRateHz_));
  timeline_->Start(now, playheadSample);
  for (const SoundEntry& entry : waiting_) {
    if (entry.start + entry.length > now) timeline_->Add(entry);
  }
  waiting_.clear();
}

void PageSound::Rest() {
  renderedEnd_ = synth_->Position();
  synth_.reset();
  timeline_.reset();
}

bool PageSound::Pump(Cycles now, std::int64_t playheadSample, int sampleRateHz,
                     const PlayBlock& play) {
  if (!Running() || sampleRateHz != sampleRateHz_) Start(now, playheadSample, sampleRateHz);
  const std::int64_t aheadSamples = std::int64_t{kAheadBlocks} * kBlockSamples;
  timeline_->Feed(now, playheadSample, static_cast<int>(aheadSamples), *synth_);
  block_.resize(kBlockSamples);
  // Blocks the audio clock has passed are rendered and dropped: the sound keeps its place.
  while (synth_->Position() < playheadSample) {
    const std::int64_t passed = std::min<std::int64_t>(kBlockSamples, playheadSample - synth_->Position());
    synth_->Render(block_.data(), static_cast<int>(passed));
  }
  while (synth_->Position() < playheadSample + aheadSamples) {
    const std::int64_t at = synth_->Position();
    synth_->Render(block_.data(), kBlockSamples);
    play(block_.data(), kBlockSamples, at);
  }
  const bool quietSpellOver = now >= soundEnd_ + SecondsToCycles(kQuietSecondsBeforeRelease);
  if (quietSpellOver && !timeline_->Pending() && synth_->Quiet()) {
    Rest();
    return false;
  }
  return true;
}

}  // namespace pc
