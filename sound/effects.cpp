// The game's sound effects and its theme: fixed programs of tones and music strings, each played
// only while the sound switch is exactly "ON".
#include "sound/effects.h"

#include "app/gamestate.h"
#include "pc/machine.h"

namespace game {

namespace {

bool SoundOn() { return game.soundSwitch == "ON"; }

// The theme: three phrases around octave 3, dipping into octave 2. Every note carries its own
// length, so the tune plays the same whatever music came before it.
const char* const kThemePhrases[3] = {
    "O3 C8 E8 G4 E8 G8 O2 A4 B4 O3 C4 E4 D2",
    "O3 D8 F8 A4 F8 A8 O2 B4 O3 C4 D4 E4 C2",
    "O3 E8 G8 E8 C8 O2 G8 A8 B4 O3 C4 G4 E4 C2",
};
// The same phrases an octave lower, for the long form played at the Final.
const char* const kLowThemePhrases[3] = {
    "O2 C8 E8 G4 E8 G8 O1 A4 B4 O2 C4 E4 D2",
    "O2 D8 F8 A4 F8 A8 O1 B4 O2 C4 D4 E4 C2",
    "O2 E8 G8 E8 C8 O1 G8 A8 B4 O2 C4 G4 E4 C2",
};
// The last word: a sixteenth-note breath and one quarter note.
const char* const kClosingPhrase = "O1 P16 C4";

}  // namespace

void CursorMoveSound() {
  if (!SoundOn()) return;
  pc::PlayTone(500, 0.1f);
  pc::PlayTone(60, 0.1f);
  pc::PlayTone(100, 0.1f);
  pc::PlayTone(50, 0.1f);
}

void BannerSound() {
  if (!SoundOn()) return;
  pc::PlayMusic("mb");
  for (int frequencyHz = 300; frequencyHz >= 40; frequencyHz -= 20) {
    pc::PlayTone(frequencyHz, 0.1f);
    pc::PlayTone(600 - frequencyHz, 0.2f);
  }
}

void RoundStartSound() {
  if (!SoundOn()) return;
  for (int frequencyHz = 130; frequencyHz <= 200; ++frequencyHz) pc::PlayTone(frequencyHz, 0.8f);
}

void ThemeTune() {
  if (!SoundOn()) return;
  for (const char* phrase : kThemePhrases) pc::PlayMusic(phrase);
}

void FinalMusic() {
  if (!SoundOn()) return;
  for (const char* phrase : kThemePhrases) pc::PlayMusic(phrase);
  for (const char* phrase : kLowThemePhrases) pc::PlayMusic(phrase);
  pc::PlayMusic(kClosingPhrase);
}

void DailyDoubleSound() {
  if (!SoundOn()) return;
  pc::PlayMusic("mb");
  for (int frequencyHz = 40; frequencyHz <= 1000; frequencyHz += 17) {
    pc::PlayTone(frequencyHz, 0.3f);
    pc::PlayTone(1100 - frequencyHz, 0.3f);
  }
}

void BuzzSound1() {
  if (!SoundOn()) return;
  pc::PlayTone(900, 13);
}

void BuzzSound2() {
  if (!SoundOn()) return;
  pc::PlayTone(300, 6);
  pc::PlayTone(600, 7);
}

void BuzzSound3() {
  if (!SoundOn()) return;
  pc::PlayTone(900, 5);
  pc::PlayTone(600, 3);
  pc::PlayTone(300, 5);
}

}  // namespace game
