// The music-string language of the speaker, parsed into the notes, pauses and mode switches it
// asks for. The settings (octave, length, tempo, articulation) carry over from string to string.
#pragma once
#include <string_view>
#include <vector>

#include "pc/pctime.h"

namespace pc {

struct MusicSettings {
  int octave = 4;               // O n, 0-6
  int noteLength = 4;           // L n: 1/n of a whole note, 1-64
  int tempo = 120;              // T n: quarter notes a minute, 32-255
  int articulationEighths = 7;  // MN 7/8, ML 8/8, MS 6/8 of a note sounds
};

enum class MusicEventKind { Note, Pause, Foreground, Background };

struct MusicEvent {
  MusicEventKind kind = MusicEventKind::Note;
  double frequencyHz = 0;      // notes only
  Cycles length = 0;           // notes and pauses: the whole length
  Cycles soundingLength = 0;   // notes: the articulated part; pauses: 0
};

// Length of a 1/`lengthDivisor` note at `tempo` with `dots` dots (each adds half again).
Cycles NoteLengthCycles(int tempo, int lengthDivisor, int dots);

// Parses `music`, updating `settings` as its commands say. Blanks and ";" are ignored, letters
// may be small, numbers out of range are clamped. A character that is no command raises
// RunTimeError("Illegal function call").
std::vector<MusicEvent> ParseMusic(std::string_view music, MusicSettings& settings);

}  // namespace pc
