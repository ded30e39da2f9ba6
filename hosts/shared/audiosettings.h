// How the hosts play the speaker: the figures every host that makes sound uses with the
// square-wave synthesiser (squarewave.h) and the audio timeline (audiotimeline.h).
#pragma once
#include <algorithm>
#include <cstdint>

namespace pc {

// The sample rate and buffer asked of an audio device (it may give others).
inline constexpr int kAudioSampleRateHz = 48000;
inline constexpr int kAudioBufferSamples = 1024;

// The square wave's peak, of full scale: a modest speaker.
inline constexpr float kSpeakerVolume = 0.2f;

// Every tone starts and ends on a ramp of 1/3000 s (16 samples at 48 kHz), at least 4 samples:
// no clicks.
inline constexpr int kRampSamplesPerSecond = 3000;
constexpr int RampSamples(int sampleRateHz) {
  return std::max(4, sampleRateHz / kRampSamplesPerSecond);
}

// Sound due now plays this many samples later: two of the device's buffers and 20 ms, what a
// device may hold before a sound due now is heard.
inline std::int64_t LeadSamples(int sampleRateHz, int bufferSamples) {
  return 2 * std::int64_t{bufferSamples} + sampleRateHz / 50;
}

// After this long without sound the audio device may be let go, and taken again for the next.
inline constexpr double kQuietSecondsBeforeRelease = 2.0;

}  // namespace pc
