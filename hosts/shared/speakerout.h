// How loud the speaker sounds and how its sound device rests: the settings every host that plays
// the speaker through the square-wave synthesiser uses, so the desktop and the page sound alike.
#pragma once

namespace pc {

constexpr float kSpeakerVolume = 0.2f;        // of full scale: a modest speaker
constexpr int kRampSamplesPerSecond = 3000;   // 1/3000 s ramps at both ends of a tone: no clicks
// The sound device rests (is closed or suspended) after this long without sound.
constexpr double kQuietSecondsBeforeRelease = 2.0;

// The ramp in samples at `sampleRateHz`: 16 at 48 kHz, never fewer than 4.
constexpr int RampSamples(int sampleRateHz) {
  return sampleRateHz / kRampSamplesPerSecond > 4 ? sampleRateHz / kRampSamplesPerSecond : 4;
}

}  // namespace pc
