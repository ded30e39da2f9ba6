// Music-string parsing: octaves, lengths, tempo, articulation, notes, note numbers and pauses.
#include "pc/music.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "pc/machine.h"
#include "pc/speaker.h"

namespace pc {

// Turns a music string into a list of timed events. ParseMusic pulls commands one by one through
// MusicReader; some change the caller's settings, the others append events built from the settings
// in force at that point, so a later tempo change leaves earlier notes alone. Pitch counts
// semitones from 440 Hz, which is octave 2, note 9 (12 * 2 + 9 = 33).
double NoteFrequencyHz(int octave, int note) {
  return 440.0 * std::pow(2.0, (12.0 * octave + note - 33.0) / 12.0);
}

// A whole note is four quarters, so it lasts 240 / tempo seconds. At tempo 120 a divisor of 4
// gives 0.5 s, or 596,591 cycles; one dot makes it 0.75 s.
Cycles NoteLengthCycles(int tempo, int lengthDivisor, int dots) {
  double seconds = 240.0 / (double(tempo) * double(lengthDivisor));
  for (int i = 0; i < dots; ++i) seconds *= 1.5;
  return SecondsToCycles(seconds);
}

namespace {

[[noreturn]] void IllegalFunctionCall() { throw RunTimeError("Illegal function call"); }

class MusicReader {
 public:
  explicit MusicReader(std::string_view text) : text_(text) {}

  // The next character that is not a blank or ";", in capitals; 0 at the end.
  char Next() {
    SkipBlanks();
    if (pos_ >= text_.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
  }
  char Peek() {
    SkipBlanks();
    if (pos_ >= text_.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
  }
  // A number when one follows, else `fallback`.
  int Number(int fallback) {
    SkipBlanks();
    if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      return fallback;
    }
    long value = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      // The cap keeps a long run of digits from overflowing while the loop still consumes them
      // all; callers clamp to far smaller ranges.
      value = std::min(value * 10 + (text_[pos_] - '0'), 100000L);
      ++pos_;
    }
    return static_cast<int>(value);
  }
  int Dots() {
    int dots = 0;
    while (Peek() == '.') {
      // Peek has already skipped the blanks, so pos_ stands on the dot itself.
      ++pos_;
      ++dots;
    }
    return dots;
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

MusicEvent Note(const MusicSettings& s, double frequencyHz, int lengthDivisor, int dots) {
  MusicEvent e;
  e.kind = MusicEventKind::Note;
  e.frequencyHz = frequencyHz;
  e.length = NoteLengthCycles(s.tempo, lengthDivisor, dots);
  // Multiplied before the integer division, which drops the fraction: 596,591 * 7 / 8 gives
  // 522,017.
  e.soundingLength = e.length * s.articulationEighths / 8;
  return e;
}

MusicEvent Pause(const MusicSettings& s, int lengthDivisor, int dots) {
  MusicEvent e;
  e.kind = MusicEventKind::Pause;
  e.length = NoteLengthCycles(s.tempo, lengthDivisor, dots);
  return e;
}

}  // namespace

// Settings change as the string is read, so a throw midway leaves the earlier changes in `s`.
// Speaker::Play passes a local copy and takes it over only after the parse returns.
std::vector<MusicEvent> ParseMusic(std::string_view music, MusicSettings& s) {
  static constexpr int kNoteSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  std::vector<MusicEvent> events;
  MusicReader r(music);
  for (char c = r.Next(); c != 0; c = r.Next()) {
    switch (c) {
      case 'O': s.octave = std::clamp(r.Number(s.octave), 0, 6); break;
      case '<': s.octave = std::max(s.octave - 1, 0); break;
      case '>': s.octave = std::min(s.octave + 1, 6); break;
      case 'L': s.noteLength = std::clamp(r.Number(s.noteLength), 1, 64); break;
      case 'T': s.tempo = std::clamp(r.Number(s.tempo), 32, 255); break;
      case 'P': {
        // Read in its own statement because C++ does not fix the order in which arguments are
        // evaluated, and the number comes before the dots.
        const int divisor = std::clamp(r.Number(s.noteLength), 1, 64);
        events.push_back(Pause(s, divisor, r.Dots()));
        break;
      }
      case 'N': {
        // N without a number counts as 0, a pause of the current length. N34 gives 33 / 12 =
        // octave 2 and 33 % 12 = note 9, 440 Hz.
        const int number = std::clamp(r.Number(0), 0, 84);
        const int dots = r.Dots();
        if (number == 0) {
          events.push_back(Pause(s, s.noteLength, dots));
        } else {
          events.push_back(
              Note(s, NoteFrequencyHz((number - 1) / 12, (number - 1) % 12), s.noteLength, dots));
        }
        break;
      }
      case 'M': {
        switch (r.Next()) {
          case 'N': s.articulationEighths = 7; break;
          case 'L': s.articulationEighths = 8; break;
          case 'S': s.articulationEighths = 6; break;
          // Mode switches keep their place among the notes, so Speaker::Play applies them from
          // that point on.
          case 'F': events.push_back({MusicEventKind::Foreground}); break;
          case 'B': events.push_back({MusicEventKind::Background}); break;
          default: IllegalFunctionCall();
        }
        break;
      }
      case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G': {
        // An accidental may take the step to -1 or 12; the pitch formula carries it into the
        // neighbouring octave, so C- in octave 4 sounds as B in octave 3.
        int step = kNoteSteps[c - 'A'];
        const char accidental = r.Peek();
        if (accidental == '+' || accidental == '#') {
          r.Next();
          ++step;
        } else if (accidental == '-') {
          r.Next();
          --step;
        }
        const int divisor = std::clamp(r.Number(s.noteLength), 1, 64);
        const int dots = r.Dots();
        events.push_back(Note(s, NoteFrequencyHz(s.octave, step), divisor, dots));
        break;
      }
      default: IllegalFunctionCall();
    }
  }
  return events;
}

}  // namespace pc
