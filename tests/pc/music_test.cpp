// The music-string language: pitches, lengths, tempo, articulation and the commands' settings.
#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/music.h"
#include "pc/speaker.h"

namespace {

using pc::MusicEvent;
using pc::MusicEventKind;
using pc::MusicSettings;

// Starts from default settings on every call, so an octave or tempo set by one case cannot reach
// the next. Tests of the carry-over call ParseMusic directly.
std::vector<MusicEvent> Parse(const std::string& music) {
  MusicSettings settings;
  return pc::ParseMusic(music, settings);
}

double Seconds(pc::Cycles cycles) { return pc::CyclesToSeconds(cycles); }

TEST(NoteFrequency, FollowsTheEqualTemperedTable) {
  // The arguments are the octave from 0 and the semitone above C, so 2,9 is the A at 440 Hz. C in
  // octave 3 lies three semitones higher: 440 * 2^(3/12) is 523.25.
  EXPECT_NEAR(pc::NoteFrequencyHz(2, 9), 440.0, 1e-9);
  EXPECT_NEAR(pc::NoteFrequencyHz(3, 0), 523.25, 0.005);
  EXPECT_NEAR(pc::NoteFrequencyHz(0, 0), 65.41, 0.005);
  EXPECT_NEAR(pc::NoteFrequencyHz(6, 11), 7902.13, 0.01);
}

TEST(MusicPitch, NotesSharpsFlatsOctavesAndNoteNumbers) {
  // Note numbers count semitones from 1 at the lowest C, twelve to an octave. N34 is 33 semitones
  // up, two octaves and nine, which is the A at 440 Hz.
  const struct {
    const char* music;
    double frequencyHz;
  } cases[] = {
      {"A", 1760.0},          // octave 4 at the start
      {"O2 A", 440.0},        {"o2a", 440.0},       {"O3 C", 523.25},
      {"O3 C+", 554.37},      {"O3 C#", 554.37},    {"O3 D-", 554.37},
      {"O3 C-", 493.88},      // below C: the B under it
      {"O3 B+", 1046.50},     // above B: the C over it
      {"O0 C", 65.41},        {"O6 B", 7902.13},
      {"O3 < A", 440.0},      {"O3 > C", 1046.50},
      {"O0 < C", 65.41},      {"O6 > C", 2093.00 * 2},  // the octave stays within 0-6
      {"N34", 440.0},         {"N1", 65.41},        {"N84", 7902.13},
      {"O9 C", 4186.01},      // octaves above 6 are taken as 6
  };
  for (const auto& c : cases) {
    const auto events = Parse(c.music);
    // One event per string also shows that octave commands add none of their own. ASSERT stops
    // here before events[0] is read from an empty list.
    ASSERT_EQ(events.size(), 1u) << c.music;
    EXPECT_EQ(events[0].kind, MusicEventKind::Note) << c.music;
    EXPECT_NEAR(events[0].frequencyHz, c.frequencyHz, 0.01) << c.music;
  }
}

TEST(MusicLength, LengthsDotsTempoAndPauses) {
  // A note lasts 240 / (tempo * length) seconds: at the starting tempo of 120 a quarter is 240 /
  // 480 = 0.5. Each dot multiplies by 1.5, so two dots give 1.125 and not the 0.875 of written
  // music. A number after the note overrides the L setting.
  const struct {
    const char* music;
    double seconds;
  } cases[] = {
      {"C", 0.5},          {"C4", 0.5},          {"C8", 0.25},      {"C1", 2.0},
      {"C16", 0.125},      {"C4.", 0.75},        {"C4..", 1.125},   {"L2 C", 1.0},
      {"L8 C4", 0.5},      {"T60 C", 1.0},       {"T240 C8", 0.125}, {"T150 C", 0.4},
      {"C 8", 0.25},       {"C+8", 0.25},        {"C+ 8 .", 0.375},  {"N34.", 0.75},
      {"C64", 240.0 / (120 * 64)}, {"C99", 240.0 / (120 * 64)},  // lengths above 64 are 64
  };
  for (const auto& c : cases) {
    const auto events = Parse(c.music);
    ASSERT_EQ(events.size(), 1u) << c.music;
    EXPECT_NEAR(Seconds(events[0].length), c.seconds, 1e-6) << c.music;
  }
}

TEST(MusicArticulation, NotesSoundPartOfTheirLengthPausesAreSilent) {
  // Eighths of the note's length that sound, 7 unless a command says otherwise. A quarter at 120
  // then sounds for 0.4375 of its 0.5 seconds, and the length itself stays the same.
  const struct {
    const char* music;
    int eighths;
  } cases[] = {{"C", 7}, {"MN C", 7}, {"ML C", 8}, {"MS C", 6}, {"ms c", 6}, {"MS MN C", 7}};
  for (const auto& c : cases) {
    const auto events = Parse(c.music);
    ASSERT_EQ(events.size(), 1u) << c.music;
    EXPECT_EQ(events[0].soundingLength, events[0].length * c.eighths / 8) << c.music;
  }
  // Articulation must not affect a rest, and N0 is a rest although it is written like a note.
  for (const char* rest : {"P4", "ML P4", "MS P4", "N0"}) {
    const auto events = Parse(rest);
    ASSERT_EQ(events.size(), 1u) << rest;
    EXPECT_EQ(events[0].kind, MusicEventKind::Pause) << rest;
    EXPECT_NEAR(Seconds(events[0].length), 0.5, 1e-6) << "rests last their full length";
    EXPECT_EQ(events[0].soundingLength, 0);
  }
  EXPECT_NEAR(Seconds(Parse("P16")[0].length), 0.125, 1e-6);
  // P without a number takes its length from L, just as a note does.
  EXPECT_NEAR(Seconds(Parse("L8 P")[0].length), 0.25, 1e-6);
}

TEST(MusicSettingsCarryOver, FromOneStringToTheNext) {
  MusicSettings settings;
  // A string with nothing but settings gives no events; its whole effect is what it leaves in the
  // settings object, which the next call receives.
  EXPECT_TRUE(pc::ParseMusic("O2 L8 T60 ML", settings).empty());
  EXPECT_EQ(settings.octave, 2);
  EXPECT_EQ(settings.noteLength, 8);
  EXPECT_EQ(settings.tempo, 60);
  EXPECT_EQ(settings.articulationEighths, 8);
  const auto events = pc::ParseMusic("A", settings);
  ASSERT_EQ(events.size(), 1u);
  // With the default octave this A would be 1760 Hz, so 440 shows that O2 was kept.
  EXPECT_NEAR(events[0].frequencyHz, 440.0, 1e-9);
  EXPECT_NEAR(Seconds(events[0].length), 0.5, 1e-6);  // an eighth at 60
  EXPECT_EQ(events[0].soundingLength, events[0].length);
}

TEST(MusicModes, ForegroundAndBackgroundSwitchesInOrder) {
  // The mode switches are events in the list rather than settings, so whoever plays it meets them
  // at their place between the notes.
  const auto events = Parse("mb C MF");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, MusicEventKind::Background);
  EXPECT_EQ(events[1].kind, MusicEventKind::Note);
  EXPECT_EQ(events[2].kind, MusicEventKind::Foreground);
  EXPECT_TRUE(Parse("").empty());
  EXPECT_TRUE(Parse("   ;  ").empty());
}

TEST(MusicErrors, ACharacterThatIsNoCommandIsAnIllegalFunctionCall) {
  // C? fails after a valid note, so a good start does not save a string. M needs a known letter
  // after it, and + has no note to raise.
  for (const char* bad : {"H", "C?", "MX", "M", "X1", "+"}) {
    EXPECT_THROW(Parse(bad), pc::RunTimeError) << bad;
  }
}

}  // namespace
