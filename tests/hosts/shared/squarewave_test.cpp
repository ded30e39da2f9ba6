// The speaker's square wave: pitch from the timer divisor, timing in samples, a wave that
// carries on across equal tones, ramps at starts and ends, and silence in pauses.
#include "hosts/shared/squarewave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using hosts::SquareWaveSynth;
using hosts::ToneSpan;

constexpr int kRate = 48000;
constexpr float kAmplitude = 0.5f;
constexpr int kRamp = 16;

std::vector<float> Render(SquareWaveSynth& synth, int count) {
  std::vector<float> out(count, 99.0f);
  synth.Render(out.data(), count);
  return out;
}

// Samples where the wave goes from low to high.
std::vector<int> RisingEdges(const std::vector<float>& samples, int from, int to) {
  std::vector<int> edges;
  for (int i = from + 1; i < to; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) edges.push_back(i);
  }
  return edges;
}

TEST(SpeakerDivisor, RoundsTheTimerDivisor) {
  const struct {
    int frequencyHz, divisor;
  } cases[] = {{440, 2712}, {800, 1491}, {37, 32248}, {32767, 36}, {1000, 1193}, {1, 65535}};
  for (const auto& c : cases) EXPECT_EQ(pc::SpeakerDivisor(c.frequencyHz), c.divisor) << c.frequencyHz;
  EXPECT_EQ(pc::SpeakerDivisor(0), 0);
  EXPECT_NEAR(hosts::DivisorFrequencyHz(2712), 439.97, 0.01);
}

TEST(SampleClock, MapsMachineTimeToSamples) {
  const hosts::SampleClock clock{1000, kRate};
  EXPECT_EQ(clock.SampleAt(1000), 0);
  EXPECT_EQ(clock.SampleAt(1000 + pc::kTimerHz), kRate);
  EXPECT_EQ(clock.SampleAt(1000 + pc::kTimerHz / 4), kRate / 4);
  EXPECT_EQ(clock.SampleAt(1000 - pc::kTimerHz), -kRate);
  // To the nearest sample, before the origin as after it.
  const pc::Cycles sampleCycles = pc::kTimerHz / kRate;  // 24.86 cycles a sample
  EXPECT_EQ(clock.SampleAt(1000 + sampleCycles / 2), 0);
  EXPECT_EQ(clock.SampleAt(1000 + sampleCycles), 1);
  EXPECT_EQ(clock.SampleAt(1000 - sampleCycles / 2), 0);
  EXPECT_EQ(clock.SampleAt(1000 - sampleCycles), -1);
}

TEST(SpanForEntry, TakesTheSoundingPartAndTheQuantisedPitch) {
  const hosts::SampleClock clock{0, kRate};
  pc::SoundEntry note;
  note.start = pc::kTimerHz;            // 1 s
  note.length = pc::kTimerHz / 2;       // a quarter note at tempo 120 ...
  note.soundingLength = note.length * 7 / 8;  // ... sounding 7/8 of it
  note.frequencyHz = 440;
  const ToneSpan span = hosts::SpanForEntry(note, clock);
  EXPECT_EQ(span.startSample, kRate);
  EXPECT_EQ(span.lengthSamples, kRate / 2 * 7 / 8);
  EXPECT_EQ(span.divisor, 2712);

  // A note carries the divisor of its exact pitch (O0 C, 65.41 Hz), which the span keeps.
  note.frequencyHz = 65;
  note.divisor = 18243;
  EXPECT_EQ(hosts::SpanForEntry(note, clock).divisor, 18243);
  EXPECT_FALSE(hosts::SpanForEntry(note, clock).whole);

  pc::SoundEntry beep = note;  // the beep alone is heard whole over other sound
  beep.kind = pc::SoundKind::Beep;
  EXPECT_TRUE(hosts::SpanForEntry(beep, clock).whole);

  pc::SoundEntry pause;
  pause.start = 0;
  pause.length = pc::kTimerHz;
  pause.kind = pc::SoundKind::Pause;
  EXPECT_EQ(hosts::SpanForEntry(pause, clock).divisor, 0);
}

TEST(SquareWaveSynth, SoundsAtThePitchOfItsDivisor) {
  for (int frequencyHz : {100, 440, 800, 2000}) {
    SquareWaveSynth synth(kRate, kAmplitude, kRamp);
    const int divisor = pc::SpeakerDivisor(frequencyHz);
    synth.Add({0, kRate, divisor});
    const std::vector<float> out = Render(synth, kRate);
    const std::vector<int> edges = RisingEdges(out, 0, kRate);
    ASSERT_GE(edges.size(), 10u) << frequencyHz;
    const double periodSamples = divisor * double(kRate) / pc::kTimerHz;
    const double measured = double(edges.back() - edges.front()) / double(edges.size() - 1);
    EXPECT_NEAR(measured, periodSamples, 0.01) << frequencyHz;
    // Away from the ramps the wave reaches full height in both halves.
    float high = 0, low = 0;
    for (int i = kRamp; i < kRate - kRamp; ++i) {
      high = std::max(high, out[i]);
      low = std::min(low, out[i]);
    }
    EXPECT_FLOAT_EQ(high, kAmplitude);
    EXPECT_FLOAT_EQ(low, -kAmplitude);
  }
}

TEST(SquareWaveSynth, StartsOnItsSampleAndStaysSilentOutsideItsSpans) {
  SquareWaveSynth synth(kRate, kAmplitude, kRamp);
  synth.Add({1000, 500, pc::SpeakerDivisor(440)});
  synth.Add({2000, 500, pc::SpeakerDivisor(440)});  // after a pause of 500 samples
  const std::vector<float> out = Render(synth, 3000);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_NE(out[1000], 0.0f);
  for (int i = 1500; i < 2000; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_NE(out[2000], 0.0f);
  EXPECT_NE(out[2499], 0.0f);
  for (int i = 2500; i < 3000; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_EQ(synth.Position(), 3000);
  EXPECT_TRUE(synth.Quiet());
}

TEST(SquareWaveSynth, ATimeTableSpreadOverManyBuffersComesOutTheSame) {
  SquareWaveSynth whole(kRate, kAmplitude, kRamp), pieces(kRate, kAmplitude, kRamp);
  const ToneSpan spans[] = {{100, 700, 1491}, {800, 900, 1491}, {1700, 300, 2712}, {2300, 50, 36}};
  for (const ToneSpan& s : spans) {
    whole.Add(s);
    pieces.Add(s);
  }
  const std::vector<float> expected = Render(whole, 3000);
  std::vector<float> out;
  for (int size : {1, 7, 256, 1000, 1024, 712}) {
    const std::vector<float> part = Render(pieces, size);
    out.insert(out.end(), part.begin(), part.end());
  }
  EXPECT_EQ(out, expected);
}

TEST(SquareWaveSynth, EqualTonesBackToBackAreOneUnbrokenWave) {
  const int divisor = pc::SpeakerDivisor(523);
  SquareWaveSynth joined(kRate, kAmplitude, kRamp), single(kRate, kAmplitude, kRamp);
  // Boundaries in the middle of a wave period, not on its edges.
  joined.Add({0, 1037, divisor});
  joined.Add({1037, 1000, divisor});
  joined.Add({2037, 963, divisor});
  single.Add({0, 3000, divisor});
  EXPECT_EQ(Render(joined, 3100), Render(single, 3100));
}

// The sample-to-sample change where the sound starts, stops or changes pitch.
float JumpAt(const std::vector<float>& samples, int boundary) {
  return std::fabs(samples[boundary] - samples[boundary - 1]);
}

TEST(SquareWaveSynth, RampsAtEveryStartAndEndSoNothingClicks) {
  const float rampStep = kAmplitude / kRamp;
  const struct {
    const char* what;
    std::vector<ToneSpan> spans;
    std::vector<int> boundaries;
    float allowed;
  } cases[] = {
      {"from and into silence", {{500, 1000, pc::SpeakerDivisor(440)}}, {500, 1500}, rampStep},
      {"pitch change without a gap",
       {{500, 1000, pc::SpeakerDivisor(440)}, {1500, 1000, pc::SpeakerDivisor(660)}},
       {500, 1500, 2500},
       2 * rampStep},
      {"note, rest, note", {{500, 700, 1491}, {1300, 700, 1491}}, {500, 1200, 1300, 2000}, rampStep},
      {"a tone shorter than two ramps", {{500, 10, 1491}}, {500, 510}, rampStep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SquareWaveSynth synth(kRate, kAmplitude, kRamp);
    for (const ToneSpan& s : c.spans) synth.Add(s);
    const std::vector<float> out = Render(synth, 3000);
    for (int b : c.boundaries) EXPECT_LE(JumpAt(out, b), c.allowed + 1e-6f) << "at " << b;
    // Inside a ramp the envelope grows by one step a sample.
    const ToneSpan& first = c.spans.front();
    EXPECT_LE(std::fabs(out[first.startSample]), rampStep + 1e-6f);
  }
}

TEST(SquareWaveSynth, TheSoundStartedLastIsHeard) {
  // A later tone at sample 1000 over a long note: the note stops there and does not come back.
  SquareWaveSynth synth(kRate, kAmplitude, kRamp);
  synth.Add({0, 4000, pc::SpeakerDivisor(200)});
  synth.Add({1000, 1000, pc::SpeakerDivisor(800)});
  const std::vector<float> out = Render(synth, 4000);
  const double beepPeriod = pc::SpeakerDivisor(800) * double(kRate) / pc::kTimerHz;
  const std::vector<int> edges = RisingEdges(out, 1000, 2000);
  ASSERT_GE(edges.size(), 5u);
  EXPECT_NEAR(double(edges.back() - edges.front()) / (edges.size() - 1), beepPeriod, 0.1);
  for (int i = 2000; i < 4000; ++i) ASSERT_EQ(out[i], 0.0f) << i;  // the note was cut, not resumed
}

TEST(SquareWaveSynth, TheBeepIsHeardWholeAndTheSoundUnderItGoesOnAfterIt) {
  const int beep = pc::SpeakerDivisor(800);
  const int low = pc::SpeakerDivisor(200);
  const double beepPeriod = beep * double(kRate) / pc::kTimerHz;
  // The beep first, then queued notes that start under it: they sound only after it.
  SquareWaveSynth synth(kRate, kAmplitude, kRamp);
  synth.Add({1000, 1200, beep, true});
  synth.Add({1500, 300, low});   // wholly under the beep: silent
  synth.Add({1800, 1000, low});  // from the beep's end on
  std::vector<float> out = Render(synth, 4000);
  std::vector<int> edges = RisingEdges(out, 1000, 2200);
  ASSERT_GE(edges.size(), 18u);
  EXPECT_NEAR(double(edges.back() - edges.front()) / (edges.size() - 1), beepPeriod, 0.1);
  EXPECT_GT(edges.back(), 2200 - beepPeriod - 1) << "the beep lasts to its end";
  EXPECT_NE(out[2200 + 100], 0.0f);
  for (int i = 2800; i < 4000; ++i) ASSERT_EQ(out[i], 0.0f) << i;

  // A long note first, then the beep over it: the note is silent under the beep and goes on.
  SquareWaveSynth over(kRate, kAmplitude, kRamp);
  over.Add({0, 4000, low});
  over.Add({1000, 1200, beep, true});
  out = Render(over, 5000);
  edges = RisingEdges(out, 1000, 2200);
  ASSERT_GE(edges.size(), 18u);
  EXPECT_NEAR(double(edges.back() - edges.front()) / (edges.size() - 1), beepPeriod, 0.1);
  EXPECT_NE(out[500], 0.0f);
  EXPECT_NE(out[3000], 0.0f);
  for (int i = 4000; i < 5000; ++i) ASSERT_EQ(out[i], 0.0f) << i;

  // A second beep cuts the first one short: the latest beep is the one heard.
  SquareWaveSynth twice(kRate, kAmplitude, kRamp);
  twice.Add({0, 1200, beep, true});
  twice.Add({600, 1200, pc::SpeakerDivisor(400), true});
  out = Render(twice, 2000);
  edges = RisingEdges(out, 620, 1800);
  ASSERT_GE(edges.size(), 5u);
  EXPECT_NEAR(double(edges.back() - edges.front()) / (edges.size() - 1), 2 * beepPeriod, 0.5);
}

TEST(SquareWaveSynth, LateSpansSoundFromNowAndRestartForgetsEverything) {
  SquareWaveSynth synth(kRate, kAmplitude, kRamp);
  Render(synth, 1000);
  synth.Add({500, 1000, 1491});  // half over already: sounds from 1000 to 1500, ramping in
  synth.Add({0, 900, 1491});     // over already: ignored
  std::vector<float> out = Render(synth, 1000);
  EXPECT_LE(std::fabs(out[0]), kAmplitude / kRamp + 1e-6f);
  EXPECT_NE(out[100], 0.0f);
  EXPECT_EQ(out[500], 0.0f);

  synth.Add({3000, 1000, 1491});
  synth.Restart(10000);
  EXPECT_TRUE(synth.Quiet());
  out = Render(synth, 100);
  EXPECT_EQ(synth.Position(), 10100);
  for (float s : out) ASSERT_EQ(s, 0.0f);
}

}  // namespace
