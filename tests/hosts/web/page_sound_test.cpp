// The page's sound in blocks against the synthesiser fed the same timetable in one go: the same
// samples in the same places, with the beep heard whole over queued music, pumps that come late,
// and the audio resting after a quiet spell and starting again for the next sound; the lead
// taken from how the page's audio clock renders.
#include "hosts/web/page_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "hosts/shared/audiosettings.h"

namespace {

using pc::Cycles;
using hosts::web::PageSound;
using pc::SoundEntry;
using pc::SoundKind;

constexpr int kRate = 48000;
constexpr Cycles kStart = 1000 * pc::kTimerHz;  // machine time when the sound starts
constexpr std::int64_t kPlayhead0 = 123456;      // the audio clock's sample then

// An audio clock on machine time that renders 480 samples at a time.
hosts::web::PageAudioClock Clock(std::int64_t playhead, bool running = true) {
  hosts::web::PageAudioClock clock;
  clock.playheadSample = playhead;
  clock.sampleRateHz = kRate;
  clock.quantumSamples = 128;
  clock.baseLatencySamples = 480;
  clock.running = running;
  return clock;
}

SoundEntry Entry(double startSeconds, double lengthSeconds, int frequencyHz, SoundKind kind) {
  SoundEntry e;
  e.start = kStart + pc::SecondsToCycles(startSeconds);
  e.length = pc::SecondsToCycles(lengthSeconds);
  e.soundingLength = kind == SoundKind::Pause ? 0 : e.length;
  e.frequencyHz = kind == SoundKind::Pause ? 0 : frequencyHz;
  e.divisor = kind == SoundKind::Pause ? 0 : pc::SpeakerDivisor(frequencyHz);
  e.kind = kind;
  return e;
}

// Four background notes queued at once, and the short beep while the second one sounds.
std::vector<SoundEntry> MusicThenBeep() {
  return {Entry(0.05, 0.25, 440, SoundKind::Note), Entry(0.30, 0.25, 247, SoundKind::Note),
          Entry(0.55, 0.25, 262, SoundKind::Note), Entry(0.80, 0.25, 294, SoundKind::Note),
          Entry(0.40, 0.10, 800, SoundKind::Beep)};
}

// What the page queued, sample by sample (absent: nothing queued there).
struct Played {
  std::map<std::int64_t, float> samples;
  std::vector<std::int64_t> starts;
  std::int64_t first = -1, end = -1;
  bool contiguous = true;
  bool overSound = false;  // a block landed on sound queued before

  PageSound::PlayBlock Sink() {
    return [this](const float* block, int count, std::int64_t at) {
      if (end >= 0 && at != end) contiguous = false;
      if (first < 0) first = at;
      starts.push_back(at);
      for (int i = 0; i < count; ++i) {
        auto [it, fresh] = samples.try_emplace(at + i, block[i]);
        if (!fresh && it->second != 0) overSound = true;
        it->second = block[i];
      }
      end = at + count;
    };
  }
};

// The page's run: each entry handed over at its `handedSeconds` and pumped at once, pumps every
// NextPumpMs in between (or late by `lateMs` once, at `lateAtSeconds`), the audio clock exactly
// on machine time.
Played RunPage(const std::vector<std::pair<SoundEntry, double>>& handed, double seconds,
               double lateAtSeconds = -1, int lateMs = 0, bool* rested = nullptr) {
  PageSound sound;
  Played played;
  std::size_t next = 0;
  double t = 0, nextPump = 0;
  bool running = false;
  while (t <= seconds) {
    const Cycles now = kStart + pc::SecondsToCycles(t);
    bool pumpNow = running && t >= nextPump;
    while (next < handed.size() && handed[next].second <= t) {
      if (sound.Add(handed[next].first, now)) running = pumpNow = true;
      ++next;
    }
    if (pumpNow) {
      const std::int64_t playhead = kPlayhead0 + std::llround(t * kRate);
      running = sound.Pump(now, Clock(playhead), played.Sink());
      if (!running && rested) *rested = true;
    }
    if (running && t >= nextPump) {
      double step = sound.NextPumpMs() / 1000.0;
      if (lateAtSeconds >= 0 && t < lateAtSeconds && t + step >= lateAtSeconds) {
        step += lateMs / 1000.0;
        lateAtSeconds = -1;
      }
      nextPump = t + step;
    }
    t = running ? nextPump : t + 0.001;
    if (next < handed.size()) t = std::min(t, std::max(handed[next].second, 0.0));
  }
  return played;
}

// The same entries through the desktop's timeline and synthesiser, handed over at once.
std::vector<float> RenderAtOnce(const std::vector<SoundEntry>& entries, std::int64_t from, int count) {
  hosts::SquareWaveSynth synth(kRate, hosts::kSpeakerVolume, hosts::RampSamples(kRate));
  synth.Restart(kPlayhead0);
  const std::int64_t lead = PageSound().LeadSamples(Clock(kPlayhead0));
  hosts::AudioTimeline timeline(kRate, 0);
  timeline.Start(kStart, kPlayhead0 + lead);
  for (const SoundEntry& e : entries) timeline.Add(e);
  timeline.Feed(kStart, kPlayhead0 + lead, 10 * kRate, synth);
  std::vector<float> out(static_cast<std::size_t>(from - kPlayhead0 + count));
  synth.Render(out.data(), static_cast<int>(out.size()));
  return std::vector<float>(out.end() - count, out.end());
}

// The page's samples from `from` on (silence where nothing was queued).
std::vector<float> Slice(const Played& played, std::int64_t from, int count) {
  std::vector<float> out(count, 0.0f);
  for (int i = 0; i < count; ++i) {
    auto at = played.samples.find(from + i);
    if (at != played.samples.end()) out[i] = at->second;
  }
  return out;
}

int Differing(const std::vector<float>& a, const std::vector<float>& b) {
  int differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  return differing;
}

TEST(PageSound, BlocksAreTheSynthesisersSoundWithTheBeepWholeOverMusic) {
  const std::vector<SoundEntry> entries = MusicThenBeep();
  // The music is queued at the start; the beep comes when it starts.
  std::vector<std::pair<SoundEntry, double>> handed;
  for (const SoundEntry& e : entries) {
    handed.push_back({e, e.kind == SoundKind::Beep ? pc::CyclesToSeconds(e.start - kStart) : 0.0});
  }
  const int count = static_cast<int>(1.2 * kRate);
  const std::vector<float> expected = RenderAtOnce(entries, kPlayhead0, count);
  const struct {
    double lateAtSeconds;
    int lateMs;
    const char* what;
  } runs[] = {{-1, 0, "pumps on time"}, {0.62, 3, "a pump 3 ms late"}};
  for (const auto& run : runs) {
    const Played played = RunPage(handed, 1.3, run.lateAtSeconds, run.lateMs);
    EXPECT_TRUE(played.contiguous) << run.what;
    // The first block after the burst the clock may be rendering, and a quantum.
    EXPECT_EQ(played.first, kPlayhead0 + 480 + 128) << run.what;
    EXPECT_EQ(Differing(Slice(played, kPlayhead0, count), expected), 0) << run.what;
  }

  // The beep is heard whole: under it the samples are the beep's alone, the music silent.
  const std::vector<float> beepAlone =
      RenderAtOnce({entries.back()}, kPlayhead0, count);
  const std::vector<float> music = RenderAtOnce(
      std::vector<SoundEntry>(entries.begin(), entries.end() - 1), kPlayhead0, count);
  int beepSamples = 0, musicAfterBeep = 0;
  for (int i = 0; i < count; ++i) {
    if (beepAlone[i] != 0) {
      ++beepSamples;
      EXPECT_EQ(expected[i], beepAlone[i]) << "sample " << i;
    }
  }
  const int beepEnd = static_cast<int>(std::find_if(beepAlone.rbegin(), beepAlone.rend(),
                                                    [](float v) { return v != 0; }) .base() - beepAlone.begin());
  for (int i = beepEnd + 100; i < count; ++i) musicAfterBeep += expected[i] != 0;
  EXPECT_NEAR(beepSamples, 0.1 * kRate, 0.01 * kRate);
  EXPECT_GT(musicAfterBeep, kRate / 2) << "the music goes on after the beep";
  EXPECT_GT(Differing(music, expected), beepSamples / 2) << "the beep is not just mixed in";
}

// Pumps as the page does, every NextPumpMs from `fromSeconds` while the audio runs, up to
// `toSeconds`; the audio clock at sample `playhead0` at machine time kStart + fromSeconds.
bool PumpWhile(PageSound& sound, Played& played, double fromSeconds, double toSeconds,
               std::int64_t playhead0) {
  for (double t = fromSeconds; t <= toSeconds; t += sound.NextPumpMs() / 1000.0) {
    const std::int64_t playhead = playhead0 + std::llround((t - fromSeconds) * kRate);
    if (!sound.Pump(kStart + pc::SecondsToCycles(t), Clock(playhead), played.Sink())) return false;
  }
  return true;
}

int Sounding(const Played& played) {
  int sounding = 0;
  for (const auto& [at, value] : played.samples) sounding += value != 0;
  return sounding;
}

TEST(PageSound, AudioStartsForSoundAndRestsAfterAQuietSpell) {
  PageSound sound;
  Played played;
  // A pause asks for no audio; a tone does.
  EXPECT_FALSE(sound.Add(Entry(0, 0.5, 0, SoundKind::Pause), kStart));
  EXPECT_TRUE(sound.Add(Entry(0.1, 0.2, 440, SoundKind::Tone), kStart));
  ASSERT_TRUE(sound.Pump(kStart, Clock(kPlayhead0), played.Sink()));
  EXPECT_TRUE(sound.Add(Entry(0.3, 0.2, 330, SoundKind::Tone), kStart));
  // Within the quiet spell after the last sound it runs; then it rests.
  const double quietOver = 0.5 + hosts::kQuietSecondsBeforeRelease;
  EXPECT_TRUE(PumpWhile(sound, played, 0, quietOver - 0.05, kPlayhead0));
  EXPECT_FALSE(PumpWhile(sound, played, 0, quietOver + 0.05, kPlayhead0));
  EXPECT_FALSE(sound.Running());
  EXPECT_TRUE(played.contiguous);
  EXPECT_NEAR(Sounding(played), 0.4 * kRate, 0.01 * kRate);

  // While it rests, sound waits for it; what ended before it runs again is dropped. The audio
  // clock stood still meanwhile, short of the silence queued last: the new blocks start where it
  // is safe on the clock, over that silence, and never over sound.
  const int before = Sounding(played);
  const std::size_t blocksBefore = played.starts.size();
  const std::int64_t playhead = played.end - 700;
  EXPECT_TRUE(sound.Add(Entry(5, 0.2, 440, SoundKind::Tone), kStart + pc::SecondsToCycles(5)));
  EXPECT_TRUE(sound.Add(Entry(10.05, 0.1, 880, SoundKind::Tone), kStart + pc::SecondsToCycles(10)));
  EXPECT_TRUE(PumpWhile(sound, played, 10, 10.5, playhead));
  ASSERT_GT(played.starts.size(), blocksBefore);
  EXPECT_EQ(played.starts[blocksBefore], playhead + 480 + 128);
  EXPECT_FALSE(played.overSound);
  EXPECT_NEAR(Sounding(played) - before, 0.1 * kRate, 0.005 * kRate) << "only the tone still due sounds";
}

// The lead past the playhead: the burst the clock renders at once (as it reports it, or as it is
// seen to advance) and a quantum, then the queue that lasts for the next burst even when the
// next pump comes a little late (8 ms at the least), and a ramp.
TEST(PageSound, LeadFollowsHowTheClockRenders) {
  const std::int64_t ramp = hosts::RampSamples(kRate);
  const auto lead = [ramp](std::int64_t burst) {
    return burst + 128 + std::max<std::int64_t>(burst, 8 * kRate / 1000) + ramp;
  };
  hosts::web::PageAudioClock told = Clock(0), untold = Clock(0);
  untold.baseLatencySamples = 0;
  EXPECT_EQ(PageSound().LeadSamples(told), lead(480));
  EXPECT_EQ(PageSound().LeadSamples(untold), lead(kRate / 50)) << "20 ms assumed";

  // Pumped every 4 ms, a clock that renders 1024 samples every 21 ms (and once catches up on
  // 4096 at once): the bursts seen count, the catching up does not.
  const struct {
    int baseLatency;
    std::int64_t burst;
  } cases[] = {{0, 1024}, {480, 1024}, {2000, 2000}};
  for (const auto& c : cases) {
    PageSound sound;
    Played played;
    sound.Add(Entry(0, 0.01, 440, SoundKind::Tone), kStart);
    hosts::web::PageAudioClock clock = Clock(kPlayhead0);
    clock.baseLatencySamples = c.baseLatency;
    std::int64_t rendered = 0;
    for (int ms = 0; ms < 400; ms += 4) {
      while (rendered + 1024 <= std::int64_t{ms} * kRate / 1000) rendered += 1024;
      clock.playheadSample = kPlayhead0 + rendered + (ms >= 200 ? 4096 : 0);
      ASSERT_TRUE(sound.Pump(kStart + pc::SecondsToCycles(ms / 1000.0), clock, played.Sink()));
    }
    EXPECT_EQ(sound.LeadSamples(clock), lead(c.burst)) << "base latency " << c.baseLatency;
  }
}

// A clock that stands still (suspended, starting again) renders from its playhead when it runs:
// a tone due then starts right there, and once the clock runs the blocks go on back to back.
TEST(PageSound, ToneOnAStandingClockStartsAtItsPlayhead) {
  PageSound sound;
  Played played;
  const SoundEntry tone = Entry(0, 0.1, 440, SoundKind::Tone);
  ASSERT_TRUE(sound.Add(tone, kStart));
  const Cycles later = kStart + pc::SecondsToCycles(0.02);
  ASSERT_TRUE(sound.Pump(kStart, Clock(kPlayhead0, false), played.Sink()));
  ASSERT_TRUE(sound.Pump(later, Clock(kPlayhead0, false), played.Sink()));
  EXPECT_EQ(played.first, kPlayhead0);
  EXPECT_NE(played.samples.at(kPlayhead0 + hosts::RampSamples(kRate) + 1), 0.0f)
      << "the tone starts a ramp past the playhead";
  // Running 30 ms later, 10 ms of it played: the queue goes on where it ended.
  EXPECT_TRUE(PumpWhile(sound, played, 0.03, 0.3, kPlayhead0 + kRate / 100));
  EXPECT_TRUE(played.contiguous);
  EXPECT_NEAR(Sounding(played), 0.1 * kRate, 2) << "the whole tone";
}

}  // namespace
