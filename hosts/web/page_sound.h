// The page's sound: the speaker's timetable rendered by the same square-wave synthesiser on the
// same audio timeline as the desktop's, in blocks that the page queues on its audio clock. The
// page's audio runs only while there is sound: it starts when a sounding entry comes and rests
// after a quiet spell, as the desktop closes its device. Nothing here knows about the browser:
// the page asks for blocks by the sample its audio clock plays now.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "hosts/shared/audiotimeline.h"
#include "hosts/shared/squarewave.h"
#include "pc/pctime.h"
#include "pc/speaker.h"

namespace pc {

class PageSound {
 public:
  // Samples in one block the page queues.
  static constexpr int kBlockSamples = 512;

  // An entry of the speaker's timetable, handed over at machine time `now`. True when the
  // page's audio must start for it (it sounds, and the audio rests).
  bool Add(const SoundEntry& entry, Cycles now);

  // The audio clock is at sample `playheadSample` (at `sampleRateHz`) at machine time `now`:
  // every block up to a short way ahead goes to `play` (its samples, how many, and the sample it
  // starts at). The first call after a rest starts the audio afresh there; entries that ended
  // meanwhile are dropped. Returns false when the quiet spell is over: the page's audio rests
  // until Add asks for it again.
  using PlayBlock = std::function<void(const float* samples, int count, std::int64_t atSample)>;
  bool Pump(Cycles now, std::int64_t playheadSample, int sampleRateHz, const PlayBlock& play);

  // How far past the audio clock's playhead sound due now is placed: past the blocks already
  // queued, so nothing lands in one.
  static std::int64_t LeadSamples(int sampleRateHz);

  // Milliseconds until the next Pump is due while the audio runs.
  int NextPumpMs() const;
  bool Running() const { return synth_.has_value(); }

 private:
  void Start(Cycles now, std::int64_t playheadSample, int sampleRateHz);
  void Rest();

  std::optional<SquareWaveSynth> synth_;
  std::optional<AudioTimeline> timeline_;
  std::vector<SoundEntry> waiting_;  // came while the audio rested
  Cycles soundEnd_ = 0;              // the end of the last sounding entry
  int sampleRateHz_ = 0;
  std::int64_t renderedEnd_ = 0;     // the end of the last block rendered before a rest
  std::vector<float> block_;
};

}  // namespace pc
