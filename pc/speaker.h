// The PC speaker: tones and music strings share one queue of 38 entries. In foreground mode (the
// start) a tone waits for the sound before it to end and returns while it sounds, and a music
// string returns once its notes have sounded; after "MB" both queue and return at once, waiting
// only while the queue is full. The beep sounds at once, outside the queue.
// This file only keeps the timetable: it says when each entry sounds and how long the caller
// must wait. The machine hands every entry to its host, which turns it into audio (or a log).
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "pc/pctime.h"

namespace pc {

inline constexpr int kSoundQueueEntries = 38;

enum class SoundKind : std::uint8_t { Tone, Note, Pause, Beep };

struct SoundEntry {
  Cycles start = 0;           // machine time the entry starts sounding
  Cycles length = 0;          // its whole length in the queue
  Cycles soundingLength = 0;  // how long the speaker actually sounds (a note's articulation; 0 for a pause)
  int frequencyHz = 0;        // to the whole Hz (the log's figure); 0 for a pause
  int divisor = 0;            // timer divisor of the pitch that sounds, worked out from the exact
                              // frequency (a note's is not a whole number of Hz); 0 for a pause
  SoundKind kind = SoundKind::Tone;
};

struct Speaker {
  bool background = false;   // "MB" was played: tones and music are queued
  std::deque<SoundEntry> queue;  // entries not yet ended, in order (the beep is not in it)
  Cycles queueEnd = 0;       // when the last queued entry ends

  // Music-string state that lasts between strings.
  int octave = 4;
  int noteLength = 4;
  int tempo = 120;
  int articulationEighths = 7;  // MN 7/8, ML 8/8, MS 6/8

  // Called for every entry as it is scheduled (the beep included), in start-time order of the
  // queue. The machine's speaker hands each one to its host (Host::Sound); a speaker on its
  // own (in tests) may be given any receiver.
  std::function<void(const SoundEntry&)> onScheduled;

  // Each returns the machine time until which the caller must wait before going on (now, when
  // it need not wait). Frequencies and lengths out of range are clamped to what the PC takes.
  Cycles Tone(int frequencyHz, double durationTicks, Cycles now);
  Cycles Play(std::string_view music, Cycles now);
  void Beep(Cycles now);

  // Entries still waiting or sounding at `now` (the ones that ended are dropped).
  int Pending(Cycles now);
};

// Frequency of a note of the music strings: octave 0-6, note 0 (C) to 11 (B).
double NoteFrequencyHz(int octave, int note);

// The timer divisor the speaker uses for `frequencyHz`: round(1,193,182 / f), at most 65,535;
// 0 for no pitch.
int SpeakerDivisor(double frequencyHz);

}  // namespace pc
