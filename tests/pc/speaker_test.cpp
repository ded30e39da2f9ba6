// The speaker's queue: when each tone, note and pause starts, and how long the caller waits,
// in foreground and background mode, with the queue of 38 entries full or not.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "pc/machine.h"
#include "pc/speaker.h"
#include "tests/support/fake_host.h"

namespace {

using pc::Cycles;
using pc::SoundEntry;
using pc::SoundKind;

const Cycles kT0 = pc::SecondsToCycles(100.0);
const Cycles kTick = pc::kCyclesPerTick;
const Cycles kQuarter = pc::SecondsToCycles(0.5);  // at tempo 120

class SpeakerQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    speaker.onScheduled = [this](const SoundEntry& e) { log.push_back(e); };
  }
  pc::Speaker speaker;
  std::vector<SoundEntry> log;
};

TEST_F(SpeakerQueue, ForegroundToneReturnsWhileItSoundsAndTheNextWaitsForIt) {
  EXPECT_EQ(speaker.Tone(500, 2, kT0), kT0) << "a quiet speaker: the tone starts at once";
  EXPECT_EQ(speaker.Pending(kT0), 1);
  // The caller comes back half a tick later: the next tone waits for the first to end.
  EXPECT_EQ(speaker.Tone(600, 3, kT0 + kTick / 2), kT0 + 2 * kTick);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].start, kT0 + 2 * kTick);
  EXPECT_EQ(log[1].length, 3 * kTick);
  // After a long pause the speaker is quiet again.
  EXPECT_EQ(speaker.Tone(700, 1, kT0 + 100 * kTick), kT0 + 100 * kTick);
  EXPECT_EQ(speaker.Pending(kT0 + 100 * kTick), 1) << "ended entries are dropped";
}

TEST_F(SpeakerQueue, ForegroundMusicReturnsOnceItsLastNoteHasSounded) {
  speaker.Tone(500, 2, kT0);
  const Cycles back = speaker.Play("C D E", kT0);
  EXPECT_EQ(back, kT0 + 2 * kTick + 3 * kQuarter);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[1].start, kT0 + 2 * kTick) << "the notes follow the tone";
  EXPECT_EQ(log[3].start + log[3].length, back);
  EXPECT_EQ(speaker.Pending(back), 0);
}

TEST_F(SpeakerQueue, ForegroundMusicLongerThanTheQueueStillRunsBackToBack) {
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "C16";
  const Cycles back = speaker.Play(fifty, kT0);
  ASSERT_EQ(log.size(), 50u);
  for (std::size_t i = 1; i < log.size(); ++i) {
    EXPECT_EQ(log[i].start, log[i - 1].start + log[i - 1].length);
  }
  EXPECT_EQ(back, log.back().start + log.back().length);
}

TEST_F(SpeakerQueue, BackgroundToneAndMusicReturnAtOnce) {
  EXPECT_EQ(speaker.Play("mb", kT0), kT0);
  EXPECT_TRUE(speaker.background);
  EXPECT_EQ(speaker.Tone(500, 5, kT0), kT0);
  EXPECT_EQ(speaker.Tone(600, 5, kT0), kT0) << "queued behind the first, no wait";
  EXPECT_EQ(speaker.Play("C D", kT0), kT0);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[1].start, kT0 + 5 * kTick);
  EXPECT_EQ(log[2].start, kT0 + 10 * kTick);
  EXPECT_EQ(log[3].start, kT0 + 10 * kTick + kQuarter);
  // "MF" does not come back in this program, but the mode follows the strings.
  const Cycles back = speaker.Play("MF C", kT0);
  EXPECT_EQ(back, log.back().start + log.back().length);
}

TEST_F(SpeakerQueue, BackgroundWaitsOnlyWhileThirtyEightEntriesArePending) {
  speaker.Play("MB", kT0);
  for (int i = 0; i < pc::kSoundQueueEntries; ++i) {
    EXPECT_EQ(speaker.Tone(400 + i, 1, kT0), kT0) << "entry " << i;
  }
  EXPECT_EQ(speaker.Pending(kT0), 38);
  // The 39th waits until the first has ended, the 40th until the second has.
  EXPECT_EQ(speaker.Tone(1000, 1, kT0), kT0 + kTick);
  EXPECT_EQ(speaker.Pending(kT0 + kTick), 38);
  EXPECT_EQ(speaker.Tone(1001, 1, kT0 + kTick), kT0 + 2 * kTick);
  // A caller that comes back later finds room.
  EXPECT_EQ(speaker.Tone(1002, 1, kT0 + 5 * kTick), kT0 + 5 * kTick);
  EXPECT_EQ(log[38].start, kT0 + 38 * kTick) << "queued entries keep playing back to back";
}

TEST_F(SpeakerQueue, BackgroundMusicReturnsOnceItsLastNoteIsQueued) {
  speaker.Play("MB", kT0);
  std::string notes;
  for (int i = 0; i < 45; ++i) notes += "L4 C";
  const Cycles back = speaker.Play(notes, kT0);
  ASSERT_EQ(log.size(), 45u);
  EXPECT_EQ(back, kT0 + 7 * kQuarter) << "the 45th entry needs the 7th to have ended";
  EXPECT_EQ(speaker.Pending(back), 38);
}

TEST_F(SpeakerQueue, BeepSoundsAtOnceOutsideTheQueue) {
  speaker.Play("MB", kT0);
  for (int i = 0; i < 38; ++i) speaker.Tone(440, 10, kT0);
  speaker.Beep(kT0 + kTick);
  ASSERT_EQ(log.size(), 39u);
  EXPECT_EQ(log.back().kind, SoundKind::Beep);
  EXPECT_EQ(log.back().frequencyHz, 800);
  EXPECT_EQ(log.back().start, kT0 + kTick);
  EXPECT_EQ(log.back().length, pc::SecondsToCycles(0.25));
  EXPECT_EQ(speaker.Pending(kT0 + kTick), 38);
}

TEST_F(SpeakerQueue, ToneRangesAreThoseThePcTakes) {
  const struct {
    int askedHz;
    double ticks;
    int frequencyHz;
    Cycles length;
  } cases[] = {
      {40, 0.1, 40, 6554},  {50, 0.1, 50, 6554},       {60, 1, 60, kTick},
      {36, 1, 37, kTick},   {0, 1, 37, kTick},         {-5, 1, 37, kTick},
      {32767, 1, 32767, kTick}, {40000, 1, 32767, kTick}, {440, 0.3, 440, 19661},
      {440, -2, 440, 0},
  };
  for (const auto& c : cases) {
    log.clear();
    speaker.Tone(c.askedHz, c.ticks, kT0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].frequencyHz, c.frequencyHz) << c.askedHz;
    EXPECT_EQ(log[0].length, c.length) << c.ticks;
    EXPECT_EQ(log[0].kind, SoundKind::Tone);
  }
}

TEST_F(SpeakerQueue, NotesAndPausesCarryTheirArticulation) {
  speaker.Play("MS A P4 ML A", kT0);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].kind, SoundKind::Note);
  EXPECT_EQ(log[0].frequencyHz, 1760);  // octave 4
  EXPECT_EQ(log[0].soundingLength, kQuarter * 6 / 8);
  EXPECT_EQ(log[1].kind, SoundKind::Pause);
  EXPECT_EQ(log[1].frequencyHz, 0);
  EXPECT_EQ(log[1].length, kQuarter);
  EXPECT_EQ(log[2].soundingLength, kQuarter);
  EXPECT_EQ(speaker.articulationEighths, 8) << "settings last into the next string";
}

TEST_F(SpeakerQueue, NotesSoundAtTheirExactPitchWhileTheLogKeepsWholeHz) {
  // The divisor comes from the note's exact frequency: low notes would go flat by up to a
  // hundredth of their pitch if it came from the rounded Hz.
  const struct {
    const char* music;
    int frequencyHz;
    int divisor;
  } cases[] = {
      {"O0 C", 65, 18243},   // 65.41 Hz; 65 Hz would be 18357
      {"O0 C#", 69, 17219},  // 69.30 Hz; 69 Hz would be 17292
      {"O1 B", 247, 4832},   // 246.94 Hz; 247 Hz would be 4831
      {"O2 A", 440, 2712},
      {"O6 B", 7902, 151},
  };
  for (const auto& c : cases) {
    log.clear();
    speaker.Play(c.music, kT0);
    ASSERT_EQ(log.size(), 1u) << c.music;
    EXPECT_EQ(log[0].frequencyHz, c.frequencyHz) << c.music;
    EXPECT_EQ(log[0].divisor, c.divisor) << c.music;
  }
  log.clear();
  speaker.Play("P4", kT0);
  speaker.Tone(65, 1, kT0);
  speaker.Beep(kT0);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].divisor, 0) << "a pause has no pitch";
  EXPECT_EQ(log[1].divisor, 18357) << "a tone sounds at its whole Hz";
  EXPECT_EQ(log[2].divisor, 1491) << "the beep's 800 Hz";
}

// The machine's services rest at the idle point until the speaker lets the caller go on.
class RecordingHost : public testing_support::FakeHost {
 public:
  std::vector<pc::IdleReason> reasons;
  std::vector<SoundEntry> sounds;  // what the machine handed the host
  void Idle(pc::IdleReason reason, Cycles until) override {
    reasons.push_back(reason);
    FakeHost::Idle(reason, until);
  }
  void Sound(const SoundEntry& entry) override { sounds.push_back(entry); }
};

// The machine hands every entry of the timetable to the host it runs on, as it is scheduled:
// tones, notes, pauses and the beep, and only to the host of the latest power-on.
TEST(SpeakerServices, EverySoundGoesToTheHost) {
  RecordingHost first, second;
  pc::PowerOn(first);
  pc::PlayTone(300, 2);
  pc::PowerOn(second);
  pc::PlayMusic("MB T120 L4 C P4 E");
  pc::PlayTone(500, 3);
  pc::Beep();
  ASSERT_EQ(first.sounds.size(), 1u);
  EXPECT_EQ(first.sounds[0].frequencyHz, 300);
  const SoundKind kinds[] = {SoundKind::Note, SoundKind::Pause, SoundKind::Note,
                             SoundKind::Tone, SoundKind::Beep};
  ASSERT_EQ(second.sounds.size(), std::size(kinds));
  for (std::size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(second.sounds[i].kind, kinds[i]) << i;
  EXPECT_EQ(second.sounds[3].start, second.sounds[2].start + second.sounds[2].length)
      << "queued behind the music";
  EXPECT_EQ(second.sounds[4].start, second.now) << "the beep sounds at once";
}

TEST(SpeakerServices, PlayToneAndPlayMusicIdleForTheSpeaker) {
  RecordingHost host;
  pc::PowerOn(host);
  const Cycles start = host.now;
  pc::PlayTone(300, 6);
  EXPECT_EQ(host.now, start) << "the first tone returns while it sounds";
  EXPECT_TRUE(host.reasons.empty());
  pc::PlayTone(600, 7);
  EXPECT_EQ(host.now, start + 6 * kTick);
  pc::PlayMusic("O2 A8");
  EXPECT_EQ(host.now, start + 13 * kTick + pc::SecondsToCycles(0.25));
  ASSERT_FALSE(host.reasons.empty());
  for (pc::IdleReason r : host.reasons) EXPECT_EQ(r, pc::IdleReason::Sound);
  host.reasons.clear();
  pc::Beep();
  EXPECT_TRUE(host.reasons.empty()) << "the beep never holds the program";
}

// A key typed into the full type-ahead sounds the short beep at once, outside the queue, like
// the program's own beep: the timetable (and so the sound log) shows it where it sounded.
TEST(SpeakerServices, AKeyIntoTheFullTypeAheadBeeps) {
  RecordingHost host;
  pc::PowerOn(host);
  std::vector<SoundEntry>& log = host.sounds;
  pc::PlayMusic("MB L4 C D E");  // queued notes, still to sound
  log.clear();
  for (int i = 0; i < pc::kTypeAheadKeys; ++i) pc::M().keyboard.KeyDown(pc::KeyId::A);
  EXPECT_TRUE(log.empty());
  host.now += kTick;
  EXPECT_FALSE(pc::M().keyboard.KeyDown(pc::KeyId::B));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, SoundKind::Beep);
  EXPECT_EQ(log[0].start, host.now);
  EXPECT_EQ(log[0].frequencyHz, 800);
  EXPECT_EQ(log[0].length, pc::SecondsToCycles(0.25));
  EXPECT_EQ(pc::M().speaker.queue.size(), 3u) << "the beep is not queued";
  EXPECT_TRUE(host.reasons.empty()) << "and never holds the program";
}

}  // namespace
