// The page's sound: the speaker's timetable rendered by the same square-wave synthesiser on the
// same audio timeline as the desktop's, in blocks that the page queues on its audio clock. The
// page's audio runs only while there is sound: it starts when a sounding entry comes and rests
// after a quiet spell, as the desktop closes its device. Nothing here knows about the browser:
// the page tells what its audio clock plays now and how it renders, and gets blocks for it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "hosts/shared/audiotimeline.h"
#include "hosts/shared/squarewave.h"
#include "pc/pctime.h"
#include "pc/speaker.h"

namespace hosts::web {

// The page's audio clock as the page sees it at one moment.
struct PageAudioClock {
  std::int64_t playheadSample = 0;  // the next sample it renders (it renders up to here)
  int sampleRateHz = 48000;
  int quantumSamples = 128;         // the samples it renders at a time, at the least
  int baseLatencySamples = 0;       // the samples it renders in one go, as it reports them (0: none)
  bool running = true;              // false while it is suspended or starting: it stands still
};

class PageSound {
 public:
  // An entry of the speaker's timetable, handed over at machine time `now`. True when it sounds:
  // the audio must then be pumped now (and started, if it rests).
  bool Add(const pc::SoundEntry& entry, pc::Cycles now);

  // The audio clock is as `clock` says at machine time `now`: the blocks due go to `play` (its
  // samples, how many, and the sample it starts at). The first call after a rest starts the
  // audio afresh there, after any block with sound still ahead of the clock (blocks of silence
  // may be overlapped: they need not be queued at all); entries that ended meanwhile are
  // dropped. Returns false when the quiet
  // spell is over: the page's audio rests until Add asks for it again.
  using PlayBlock = std::function<void(const float* samples, int count, std::int64_t atSample)>;
  bool Pump(pc::Cycles now, const PageAudioClock& clock, const PlayBlock& play);

  // How far past the running clock's playhead sound due now is placed: past the samples the
  // clock may already have rendered (a burst and a quantum), past the blocks already queued,
  // and a ramp more, so that a tone it cuts off can ramp down first.
  std::int64_t LeadSamples(const PageAudioClock& clock) const;

  // Milliseconds until the next Pump is due while the audio runs.
  static constexpr int NextPumpMs() { return kPumpMs; }
  bool Running() const { return synth_.has_value(); }

 private:
  static constexpr int kPumpMs = 4;

  void Start(pc::Cycles now, const PageAudioClock& clock);
  void Rest();
  void WatchClock(pc::Cycles now, const PageAudioClock& clock);
  std::int64_t BurstSamples(const PageAudioClock& clock) const;
  std::int64_t QueueSamples(const PageAudioClock& clock) const;

  std::optional<SquareWaveSynth> synth_;
  std::optional<AudioTimeline> timeline_;
  std::vector<pc::SoundEntry> waiting_;  // came while the audio rested
  pc::Cycles soundEnd_ = 0;              // the end of the last sounding entry
  int sampleRateHz_ = 0;
  std::int64_t soundQueuedEnd_ = 0;  // the end of the last block with sound handed over
  std::vector<float> block_;

  // The bursts the running clock was seen to advance by at once, the latest last.
  std::vector<std::int64_t> bursts_;
  bool watched_ = false;             // the clock was seen running at the pump before
  std::int64_t watchedPlayhead_ = 0;
  pc::Cycles watchedAt_ = 0;
};

}  // namespace hosts::web
