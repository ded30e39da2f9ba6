// The desktop audio's set-up and let-go on SDL's dummy driver (a device that plays nowhere in
// real time) and on a driver that does not exist (every set-up fails), with machine time in the
// test's hands.
#include "hosts/desktop/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace hosts::desktop {
namespace {

class SdlAudioTest : public ::testing::Test {
 protected:
  void TearDown() override { SDL_Quit(); }  // as the host does at its end

  std::atomic<pc::Cycles> now{pc::SecondsToCycles(100.0)};

  SdlAudio::Status Settled(SdlAudio& audio) {
    for (int i = 0; i < 500; ++i) {
      const SdlAudio::Status status = audio.GetStatus();
      if (!status.busy) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the audio worker is still busy after 5 s";
    return audio.GetStatus();
  }

  pc::SoundEntry Tone() const {
    pc::SoundEntry entry;
    entry.start = now.load();
    entry.length = entry.soundingLength = pc::SecondsToCycles(0.02);
    entry.frequencyHz = 500;
    entry.divisor = pc::SpeakerDivisor(500);
    return entry;
  }

  void Pass(double seconds) { now += pc::SecondsToCycles(seconds); }
};

TEST_F(SdlAudioTest, LetsTheWholeSubsystemGoWhenQuietAndSetsItUpAgainForTheNextSound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio audio([this] { return now.load(); });
  audio.Start();
  SdlAudio::Status status = Settled(audio);
  ASSERT_TRUE(status.open);
  EXPECT_EQ(status.opens, 1);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  // The lead follows the buffer the device gave: a buffer and a half.
  EXPECT_GT(status.bufferSamples, 0);
  EXPECT_EQ(status.leadSamples, status.bufferSamples + status.bufferSamples / 2);

  audio.Play(Tone());
  Pass(1.0);
  audio.Tend(now);
  EXPECT_TRUE(Settled(audio).open) << "kept through a short quiet";

  Pass(1.5);
  for (int i = 0; i < 100 && audio.GetStatus().open; ++i) {  // the tone has played out
    audio.Tend(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  status = Settled(audio);
  EXPECT_FALSE(status.open);
  EXPECT_FALSE(status.subsystemUp);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no audio thread of SDL's stays";
  EXPECT_EQ(audio.WakeAt(now), pc::kForever);

  audio.Play(Tone());
  status = Settled(audio);
  EXPECT_TRUE(status.open);
  EXPECT_EQ(status.opens, 2);
  EXPECT_EQ(status.failures, 0);
}

TEST_F(SdlAudioTest, TriesAgainAtALaterSoundAfterABackOffThatGrows) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  {
    SdlAudio audio([this] { return now.load(); });
    audio.Play(Tone());
    EXPECT_EQ(Settled(audio).failures, 1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // (seconds since the last try, a new try made)
    const struct {
      double seconds;
      bool tried;
    } steps[] = {{0.5, false}, {0.6, true}, {1.5, false}, {0.6, true}, {3.9, false}, {0.2, true}};
    int failures = 1;
    for (const auto& step : steps) {
      Pass(step.seconds);
      audio.Play(Tone());
      if (step.tried) ++failures;
      EXPECT_EQ(Settled(audio).failures, failures) << "after " << step.seconds << " s more";
    }
    EXPECT_FALSE(audio.GetStatus().open);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "No audio device: sound is off.\n") << "said once, not at every try";
}

}  // namespace
}  // namespace hosts::desktop
