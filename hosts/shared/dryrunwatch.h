// Tells when an audio device ran dry: the sound server played silence because the samples came
// too late (a busy machine). A device that runs dry plays every later sample that much later,
// so the samples it has taken fall behind machine time for good, where the jitter of its calls
// only delays a call now and then. The watch takes the earliest of each few calls (how far the
// device is ahead of machine time at best) and says when that falls clearly below what it was.
// A slow drift between the two clocks is followed. Nothing here knows about audio devices.
#pragma once
#include <cstdint>

namespace hosts {

class DryRunWatch {
 public:
  // `bufferSamples`: what the device takes at a call; a fall of a quarter of it (at least
  // 2 ms) is a dry run.
  DryRunWatch(int sampleRateHz, int bufferSamples);

  // The device takes samples from `position` at `elapsedSamples` of machine time since it
  // started (both counted from the device's start). Returns the samples it fell behind when
  // this call shows a dry run, else 0.
  std::int64_t Call(std::int64_t position, std::int64_t elapsedSamples);

 private:
  static constexpr int kCallsPerWindow = 8;
  std::int64_t thresholdSamples_;
  int calls_ = 0;             // in this window
  int windows_ = 0;           // the first one (the device filling its own buffer) is skipped
  std::int64_t windowBest_ = 0;
  double best_ = 0;           // how far ahead the device has been at best lately
};

}  // namespace hosts
