// The earliest call of each window against the best of those before it.
#include "hosts/shared/dryrunwatch.h"

#include <algorithm>

namespace hosts {

namespace {
// How fast the best is let down, in samples a call: follows clocks up to 0.5 per mille apart
// (0.25 samples a call of 512 at 48 kHz), far slower than a dry run falls.
constexpr double kDriftSamplesPerCall = 0.25;
}  // namespace

DryRunWatch::DryRunWatch(int sampleRateHz, int bufferSamples)
    : thresholdSamples_(std::max<std::int64_t>(bufferSamples / 4, sampleRateHz / 500)) {}

std::int64_t DryRunWatch::Call(std::int64_t position, std::int64_t elapsedSamples) {
  const std::int64_t ahead = position - elapsedSamples;
  windowBest_ = calls_ == 0 ? ahead : std::max(windowBest_, ahead);
  if (++calls_ < kCallsPerWindow) return 0;
  calls_ = 0;
  if (++windows_ <= 1) return 0;
  if (windows_ == 2) {
    best_ = static_cast<double>(windowBest_);
    return 0;
  }
  const double fell = best_ - static_cast<double>(windowBest_);
  if (fell >= static_cast<double>(thresholdSamples_)) {
    best_ = static_cast<double>(windowBest_);
    return static_cast<std::int64_t>(fell);
  }
  best_ = std::max(static_cast<double>(windowBest_), best_ - kDriftSamplesPerCall * kCallsPerWindow);
  return 0;
}

}  // namespace hosts
