// The sound effects: their tones, lengths and waits as the speaker schedules them, the sound
// switch, and the switch to background mode.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/gamestate.h"
#include "pc/machine.h"
#include "pc/music.h"
#include "sound/effects.h"
#include "tests/support/fake_host.h"

// The effects read only the sound switch of the game state; this test program has its own.
game::GameState game::game;

namespace {

using pc::Cycles;
using pc::SoundEntry;
using pc::SoundKind;

struct Tone {
  int frequencyHz;
  double ticks;
};

class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::PowerOn(host);
    pc::M().speaker.onScheduled = [this](const SoundEntry& e) { log.push_back(e); };
    game::game.soundSwitch = "ON";
    start = host.now;
  }
  Cycles EndOfLast() const { return log.back().start + log.back().length; }
  void ExpectTones(const std::vector<Tone>& tones, double totalTicks) {
    ASSERT_EQ(log.size(), tones.size());
    Cycles total = 0;
    for (std::size_t i = 0; i < tones.size(); ++i) {
      EXPECT_EQ(log[i].kind, SoundKind::Tone) << i;
      EXPECT_EQ(log[i].frequencyHz, tones[i].frequencyHz) << i;
      EXPECT_EQ(log[i].length, pc::TicksToCycles(tones[i].ticks)) << i;
      if (i > 0) {
        EXPECT_EQ(log[i].start, log[i - 1].start + log[i - 1].length) << "gapless " << i;
      }
      total += log[i].length;
    }
    EXPECT_NEAR(pc::CyclesToTicks(total), totalTicks, 0.001);
  }
  testing_support::FakeHost host;
  std::vector<SoundEntry> log;
  Cycles start = 0;
};

TEST_F(Effects, CursorMoveSoundIsAShortClick) {
  game::CursorMoveSound();
  ExpectTones({{500, 0.1}, {60, 0.1}, {100, 0.1}, {50, 0.1}}, 0.4);
  EXPECT_EQ(host.now, log.back().start) << "foreground: only the last tone sounds on";
}

TEST_F(Effects, BuzzSoundsAllLastThirteenTicks) {
  game::BuzzSound1();
  ExpectTones({{900, 13}}, 13);
  EXPECT_EQ(host.now, start);

  log.clear();
  host.now += pc::TicksToCycles(20);
  start = host.now;
  game::BuzzSound2();
  ExpectTones({{300, 6}, {600, 7}}, 13);
  EXPECT_EQ(host.now, start + pc::TicksToCycles(6));

  log.clear();
  host.now += pc::TicksToCycles(20);
  start = host.now;
  game::BuzzSound3();
  ExpectTones({{900, 5}, {600, 3}, {300, 5}}, 13);
  EXPECT_EQ(host.now, start + pc::TicksToCycles(8));
}

TEST_F(Effects, RoundStartSoundRisesSlowly) {
  game::RoundStartSound();
  std::vector<Tone> tones;
  for (int f = 130; f <= 200; ++f) tones.push_back({f, 0.8});
  ASSERT_EQ(tones.size(), 71u);
  ExpectTones(tones, 56.8);
  EXPECT_EQ(host.now, log.back().start) << "held until its last tone starts";
  EXPECT_NEAR(pc::CyclesToSeconds(EndOfLast() - start), 3.1, 0.05);
}

TEST_F(Effects, BannerSoundSweepsInTheBackground) {
  game::BannerSound();
  EXPECT_TRUE(pc::M().speaker.background);
  std::vector<Tone> tones;
  for (int f = 300; f >= 40; f -= 20) {
    tones.push_back({f, 0.1});
    tones.push_back({600 - f, 0.2});
  }
  ASSERT_EQ(tones.size(), 28u);
  EXPECT_EQ(tones.back().frequencyHz, 560);
  ExpectTones(tones, 4.2);
  EXPECT_EQ(host.now, start) << "28 tones fit in the queue: the banner is drawn at once";

  // Every later effect plays on under the program.
  log.clear();
  game::CursorMoveSound();
  EXPECT_EQ(host.now, start);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].start, start + pc::TicksToCycles(0.1) * 14 + pc::TicksToCycles(0.2) * 14);
}

TEST_F(Effects, DailyDoubleSoundReturnsOnceItsLastToneIsQueued) {
  game::DailyDoubleSound();
  EXPECT_TRUE(pc::M().speaker.background);
  std::vector<Tone> tones;
  for (int f = 40; f <= 1000; f += 17) {
    tones.push_back({f, 0.3});
    tones.push_back({1100 - f, 0.3});
  }
  ASSERT_EQ(tones.size(), 114u);
  EXPECT_EQ(tones[tones.size() - 2].frequencyHz, 992);
  EXPECT_EQ(tones[1].frequencyHz, 1060);
  EXPECT_EQ(tones.back().frequencyHz, 108);
  ExpectTones(tones, 34.2);
  // The program goes on when the 76th tone has ended, leaving the last 38 waiting.
  EXPECT_EQ(host.now, log[75].start + log[75].length);
  EXPECT_EQ(pc::M().speaker.Pending(host.now), 38);
  EXPECT_LT(host.now, log.back().start);
}

// The tunes keep to the plain music commands (octave, notes with sharps and lengths, pauses), so
// they play at the speaker's 120 quarter notes a minute in whole, half, quarter, eighth or
// sixteenth notes.
bool PlainNoteLength(Cycles length) {
  for (int divisor : {1, 2, 4, 8, 16})
    if (length == pc::NoteLengthCycles(120, divisor, 0)) return true;
  return false;
}

TEST_F(Effects, ThemeTuneIsThreePhrasesAroundOctaveThree) {
  game::ThemeTune();
  ASSERT_GE(log.size(), 12u);
  int notes = 0;
  for (const SoundEntry& e : log) {
    ASSERT_TRUE(e.kind == SoundKind::Note || e.kind == SoundKind::Pause);
    EXPECT_TRUE(PlainNoteLength(e.length)) << pc::CyclesToSeconds(e.length) << " s";
    if (e.kind == SoundKind::Note) {
      ++notes;
      EXPECT_GE(e.frequencyHz, 261);  // octave 2 starts at C = 261.63 Hz
      EXPECT_LE(e.frequencyHz, 988);  // octave 3 ends at B = 987.77 Hz
    }
  }
  EXPECT_GT(notes, 10);
  EXPECT_EQ(host.now, EndOfLast()) << "foreground: the tune holds the program to its end";
}

TEST_F(Effects, FinalMusicIsTheThemeThenAnOctaveLowerThenTheClosingNote) {
  game::ThemeTune();
  const std::vector<SoundEntry> theme = log;
  log.clear();
  pc::PowerOn(host);  // fresh music settings, as at the start of the run
  pc::M().speaker.onScheduled = [this](const SoundEntry& e) { log.push_back(e); };
  game::FinalMusic();

  const std::size_t n = theme.size();
  ASSERT_EQ(log.size(), 2 * n + 2);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(log[i].frequencyHz, theme[i].frequencyHz) << i;
    EXPECT_EQ(log[i].length, theme[i].length) << i;
    EXPECT_EQ(log[n + i].kind, theme[i].kind) << i;
    EXPECT_EQ(log[n + i].length, theme[i].length) << i;
    EXPECT_NEAR(log[n + i].frequencyHz, theme[i].frequencyHz / 2.0, 1.0) << "an octave lower " << i;
  }
  const SoundEntry& pause = log[2 * n];
  const SoundEntry& last = log[2 * n + 1];
  EXPECT_EQ(pause.kind, SoundKind::Pause);
  EXPECT_EQ(last.kind, SoundKind::Note);
  EXPECT_EQ(pause.length, pc::NoteLengthCycles(120, 16, 0)) << "a sixteenth pause";
  EXPECT_EQ(last.length, pc::NoteLengthCycles(120, 4, 0)) << "a quarter note";
  EXPECT_GE(last.frequencyHz, 130);  // octave 1: C = 130.81 Hz ...
  EXPECT_LE(last.frequencyHz, 247);  // ... to B = 246.94 Hz
  EXPECT_EQ(host.now, EndOfLast());
}

TEST_F(Effects, FinalMusicInTheBackgroundHoldsOnlyUntilItsLastNoteIsQueued) {
  game::BannerSound();
  host.now += pc::TicksToCycles(10);  // the banner's sweep has ended
  log.clear();
  game::FinalMusic();
  ASSERT_GT(log.size(), 38u);
  EXPECT_LT(host.now, log.back().start);
  EXPECT_EQ(pc::M().speaker.Pending(host.now), 38);
}

TEST_F(Effects, EachEffectIsSilentUnlessTheSwitchIsExactlyOn) {
  void (*const effects[])() = {game::CursorMoveSound, game::BannerSound, game::RoundStartSound,
                               game::ThemeTune,       game::FinalMusic,  game::DailyDoubleSound,
                               game::BuzzSound1,      game::BuzzSound2,  game::BuzzSound3};
  for (const char* sw : {"OFF", "", "on", "On", "ON ", " ON", "ONN"}) {
    game::game.soundSwitch = sw;
    for (auto effect : effects) effect();
    EXPECT_TRUE(log.empty()) << "'" << sw << "'";
    EXPECT_FALSE(pc::M().speaker.background) << "the sound mode is left alone";
    EXPECT_EQ(host.now, start);
  }
  // The beep is outside the switch.
  pc::Beep();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, SoundKind::Beep);
  // Switched on, the very next cursor move clicks.
  game::game.soundSwitch = "ON";
  game::CursorMoveSound();
  EXPECT_EQ(log.size(), 5u);
}

}  // namespace
