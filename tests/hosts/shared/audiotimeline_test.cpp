// The timetable on an audio device's own clock: devices that run fast or slow against machine
// time still play every note whole and in order, joined notes stay joined, and the sound stays
// within a few buffers of machine time.
#include "hosts/shared/audiotimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pc/speaker.h"
#include "hosts/shared/squarewave.h"

namespace {

using hosts::AudioTimeline;
using pc::Cycles;
using pc::SoundEntry;

constexpr int kRate = 48000;
constexpr int kBuffer = 1024;
constexpr std::int64_t kLead = 2 * kBuffer + kRate / 50;
constexpr Cycles kT0 = 36000 * pc::kTimerHz;

// An entry and the machine time it was scheduled at.
struct Scheduled {
  Cycles at;
  SoundEntry entry;
};

// 102 notes with the silent eighth of normal articulation: 51 one string at a time in the
// foreground (each scheduled just as it is due), then 51 queued in the background.
std::vector<Scheduled> Tune() {
  pc::Speaker speaker;
  std::vector<Scheduled> out;
  Cycles now = kT0;
  speaker.onScheduled = [&](const SoundEntry& e) { out.push_back({now, e}); };
  const char* const notes[] = {"C", "D", "E", "F", "G", "A", "B", "O4C", "O3G", "E", "D"};
  now = speaker.Play("T120 MN L16 O3", now);
  for (int i = 0; i < 51; ++i) now = speaker.Play(notes[i % 11], now);
  now = speaker.Play("P4 MB", now);
  for (int i = 0; i < 51; ++i) now = speaker.Play(notes[(i * 3) % 11], now);
  return out;
}

// Plays scheduled entries on a device that takes `deviceRate` samples a second of machine time,
// a buffer at a time, as an audio thread does; returns every sample it took.
std::vector<float> PlayOnDevice(const std::vector<Scheduled>& tune, double deviceRate) {
  AudioTimeline timeline(kRate, kLead);
  hosts::SquareWaveSynth synth(kRate, 0.5f, 16);
  timeline.Start(kT0, 0);
  const Cycles end = tune.back().entry.start + tune.back().entry.length + pc::SecondsToCycles(3);
  std::vector<float> out;
  std::size_t next = 0;
  for (std::int64_t position = 0;; position += kBuffer) {
    const Cycles now = kT0 + static_cast<Cycles>(position / deviceRate * pc::kTimerHz);
    if (now > end) break;
    while (next < tune.size() && tune[next].at <= now) timeline.Add(tune[next++].entry);
    timeline.Feed(now, position, kBuffer, synth);
    out.resize(out.size() + kBuffer);
    synth.Render(out.data() + out.size() - kBuffer, kBuffer);
  }
  return out;
}

// Runs of sound separated by at least 8 silent samples: start and length of each.
std::vector<std::pair<std::int64_t, std::int64_t>> Segments(const std::vector<float>& samples) {
  std::vector<std::pair<std::int64_t, std::int64_t>> segments;
  std::int64_t start = -1, silent = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] != 0.0f) {
      if (start < 0) start = static_cast<std::int64_t>(i);
      silent = 0;
    } else if (start >= 0 && ++silent >= 8) {
      segments.push_back({start, static_cast<std::int64_t>(i) - silent + 1 - start});
      start = -1;
      silent = 0;
    }
  }
  if (start >= 0) segments.push_back({start, static_cast<std::int64_t>(samples.size()) - silent - start});
  return segments;
}

TEST(AudioTimeline, EveryNoteIsHeardWholeOnFastAndSlowDevices) {
  const std::vector<Scheduled> tune = Tune();
  std::vector<std::int64_t> lengths;
  const hosts::SampleClock clock{kT0, kRate};
  for (const Scheduled& s : tune) {
    const hosts::ToneSpan span = hosts::SpanForEntry(s.entry, clock);
    if (span.divisor != 0 && span.lengthSamples > 0) lengths.push_back(span.lengthSamples);
  }
  ASSERT_EQ(lengths.size(), 102u);
  // A device 6.7% fast (a buffer of 1024 every 20 ms), exact, slightly slow, 5% and 15% slow.
  for (double deviceRate : {51200.0, 48000.0, 47000.0, 45600.0, 40800.0}) {
    SCOPED_TRACE(testing::Message() << "device at " << deviceRate << " samples a second");
    const auto segments = Segments(PlayOnDevice(tune, deviceRate));
    ASSERT_EQ(segments.size(), lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      EXPECT_NEAR(segments[i].second, lengths[i], 1) << "note " << i;
    }
    // The last note still sounds close to its machine time: within the lead and a buffer of
    // where the device is at that time (a device far too slow falls behind in the end).
    if (deviceRate < 45000) continue;
    const Cycles lastStart = tune.back().entry.start;
    const double deviceSampleThen = double(lastStart - kT0) / pc::kTimerHz * deviceRate;
    EXPECT_NEAR(double(segments.back().first), deviceSampleThen + kLead, 3 * kBuffer);
  }
}

TEST(AudioTimeline, JoinedEntriesStayJoinedAndTheMappingMovesOnlyInSilence) {
  AudioTimeline timeline(kRate, kLead);
  hosts::SquareWaveSynth synth(kRate, 0.5f, 16);
  timeline.Start(kT0, 0);
  // Two tones back to back, then a third after a gap.
  const Cycles tick = pc::kCyclesPerTick;
  SoundEntry a{kT0, 2 * tick, 2 * tick, 500, pc::SpeakerDivisor(500), pc::SoundKind::Tone};
  SoundEntry b{kT0 + 2 * tick, 2 * tick, 2 * tick, 600, pc::SpeakerDivisor(600), pc::SoundKind::Tone};
  SoundEntry c{kT0 + 6 * tick, tick, tick, 700, pc::SpeakerDivisor(700), pc::SoundKind::Tone};
  timeline.Add(a);
  timeline.Add(b);
  timeline.Add(c);
  // The device shows itself 2000 samples ahead of the mapping before anything is handed over.
  for (int i = 0; i < 40; ++i) timeline.Feed(kT0, 2000, 0, synth);
  std::vector<float> out(2 * kRate);
  timeline.Feed(kT0, 2000, static_cast<int>(out.size()), synth);
  std::vector<float> unused(2000);
  synth.Render(unused.data(), 2000);
  synth.Render(out.data(), static_cast<int>(out.size()));
  const auto segments = Segments(out);
  ASSERT_EQ(segments.size(), 2u);  // a and b as one unbroken sound, then c
  const hosts::SampleClock clock{kT0, kRate};
  EXPECT_EQ(segments[0].second, clock.SampleAt(b.start + b.length) - clock.SampleAt(a.start));
  EXPECT_EQ(segments[1].second, clock.SampleAt(c.start + c.length) - clock.SampleAt(c.start));
  EXPECT_EQ(timeline.Pending(), false);
}

TEST(AudioTimeline, TheBeepSoundsWholeOverQueuedNotes) {
  AudioTimeline timeline(kRate, kLead);
  hosts::SquareWaveSynth synth(kRate, 0.5f, 16);
  timeline.Start(kT0, 0);
  pc::Speaker speaker;
  speaker.onScheduled = [&](const SoundEntry& e) { timeline.Add(e); };
  speaker.Play("MB T120 ML L8 O2 C D E F G A B", kT0);  // 1.75 s of legato notes
  speaker.Beep(kT0 + pc::SecondsToCycles(0.2));         // over the second note and the third
  std::vector<float> out(2 * kRate);
  timeline.Feed(kT0, 0, static_cast<int>(out.size()), synth);
  synth.Render(out.data(), static_cast<int>(out.size()));
  // 800 Hz for the whole quarter second: 200 rising edges 60 samples apart.
  const std::int64_t beepStart = kLead + kRate / 5;
  int edges = 0;
  for (std::int64_t i = beepStart + 1; i < beepStart + kRate / 4; ++i) {
    if (out[i - 1] < 0 && out[i] >= 0) ++edges;
  }
  EXPECT_NEAR(edges, 200, 1);
  // The notes go on after it.
  EXPECT_NE(out[beepStart + kRate / 4 + 200], 0.0f);
}

}  // namespace

// A new device: the first tone waits until the held-back sample; a tone joined to it that is
// handed over in time follows it at once, one handed over after the device took its place is
// put where the device is and counted as a hole of that many samples.
TEST(AudioTimeline, HeldBackStartAndLateJoinsCountedAsHoles) {
  const Cycles tick = pc::kCyclesPerTick;
  const hosts::SampleClock clock{kT0, kRate};
  SoundEntry a{kT0, tick, tick, 500, pc::SpeakerDivisor(500), pc::SoundKind::Tone};
  SoundEntry b{kT0 + tick, tick, tick, 600, pc::SpeakerDivisor(600), pc::SoundKind::Tone};
  const std::int64_t tickSamples = clock.SampleAt(kT0 + tick);  // 2637

  struct Case {
    const char* name;
    std::int64_t bPosition;  // where the device is when b is handed over
    std::int64_t hole;       // the silence between a and b
  };
  const std::int64_t held = 4000;  // a starts here: later than its lead
  for (const Case& c : {Case{"in time", held + tickSamples - 512, 0},
                        Case{"late", held + tickSamples + 300, 300}}) {
    SCOPED_TRACE(c.name);
    AudioTimeline timeline(kRate, 512);
    hosts::SquareWaveSynth synth(kRate, 0.5f, 16);
    timeline.Start(kT0, 0);
    timeline.HoldBackUntil(held);
    timeline.Add(a);
    std::vector<float> out(3 * tickSamples + held);
    timeline.Feed(kT0, 0, static_cast<int>(c.bPosition), synth);
    synth.Render(out.data(), static_cast<int>(c.bPosition));
    timeline.Add(b);
    const int rest = static_cast<int>(out.size() - c.bPosition);
    timeline.Feed(kT0 + tick, c.bPosition, rest, synth);
    synth.Render(out.data() + c.bPosition, rest);

    const auto segments = Segments(out);
    ASSERT_EQ(segments.size(), c.hole == 0 ? 1u : 2u);
    EXPECT_EQ(segments[0].first, held);
    EXPECT_EQ(timeline.Holes(), c.hole == 0 ? 0 : 1);
    EXPECT_EQ(timeline.HoleSamples(), c.hole);
    if (c.hole != 0) {
      EXPECT_EQ(segments[1].first - (segments[0].first + segments[0].second), c.hole);
    }
  }
}
