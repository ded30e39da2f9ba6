// How the hosts play the speaker: the figures every host that makes sound uses with the
// square-wave synthesiser (squarewave.h) and the audio timeline (audiotimeline.h).
#pragma once
#include <algorithm>

namespace hosts {

// The sample rate asked of an audio device (it may give another).
inline constexpr int kAudioSampleRateHz = 48000;

// The square wave's peak, of full scale: a modest speaker.
inline constexpr float kSpeakerVolume = 0.2f;

// Every tone starts and ends on a ramp of 1/3000 s (16 samples at 48 kHz), at least 4 samples:
// no clicks.
inline constexpr int kRampSamplesPerSecond = 3000;
constexpr int RampSamples(int sampleRateHz) {
  return std::max(4, sampleRateHz / kRampSamplesPerSecond);
}

// After this long without sound the audio device may be let go, and taken again for the next.
inline constexpr double kQuietSecondsBeforeRelease = 2.0;

}  // namespace hosts
