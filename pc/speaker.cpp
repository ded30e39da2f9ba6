// The speaker's timetable: one queue of 38 entries shared by tones, notes and pauses, the
// foreground and background waiting rules, and the beep outside the queue.
#include "pc/speaker.h"

#include <algorithm>
#include <cmath>

#include "pc/music.h"

namespace pc {

namespace {
constexpr int kLowestToneHz = 37;
constexpr int kHighestToneHz = 32767;
constexpr double kLongestToneTicks = 65535.0;
constexpr int kBeepHz = 800;
constexpr double kBeepSeconds = 0.25;
constexpr long kLargestDivisor = 65535;

Cycles EndOf(const SoundEntry& e) { return e.start + e.length; }
}  // namespace

int SpeakerDivisor(double frequencyHz) {
  if (!(frequencyHz > 0)) return 0;
  const double divisor = std::round(double(kTimerHz) / frequencyHz);
  return static_cast<int>(std::clamp(divisor, 1.0, double(kLargestDivisor)));
}

int Speaker::Pending(Cycles now) {
  while (!queue.empty() && EndOf(queue.front()) <= now) queue.pop_front();
  return static_cast<int>(queue.size());
}

namespace {

// When a caller at `now` may hand the speaker one more entry: at once while the queue has room,
// else once enough entries have ended to leave 37 waiting.
Cycles RoomAt(Speaker& speaker, Cycles now) {
  const int pending = speaker.Pending(now);
  if (pending < kSoundQueueEntries) return now;
  return EndOf(speaker.queue[pending - kSoundQueueEntries]);
}

// Puts an entry at the end of the queue (it starts when the sound before it ends, or at `now`).
void Enqueue(Speaker& speaker, SoundEntry entry, Cycles now) {
  entry.start = std::max(now, speaker.queueEnd);
  speaker.queueEnd = EndOf(entry);
  speaker.queue.push_back(entry);
  if (speaker.onScheduled) speaker.onScheduled(entry);
}

}  // namespace

Cycles Speaker::Tone(int frequencyHz, double durationTicks, Cycles now) {
  SoundEntry entry;
  entry.kind = SoundKind::Tone;
  entry.frequencyHz = std::clamp(frequencyHz, kLowestToneHz, kHighestToneHz);
  entry.divisor = SpeakerDivisor(entry.frequencyHz);
  if (!(durationTicks > 0)) durationTicks = 0;  // negative or not a number
  entry.length = TicksToCycles(std::min(durationTicks, kLongestToneTicks));
  entry.soundingLength = entry.length;

  const Cycles room = RoomAt(*this, now);
  Enqueue(*this, entry, room);
  // Foreground: the caller goes on once its tone has started; background: once it is queued.
  return background ? room : queue.back().start;
}

Cycles Speaker::Play(std::string_view music, Cycles now) {
  MusicSettings settings{octave, noteLength, tempo, articulationEighths};
  const std::vector<MusicEvent> events = ParseMusic(music, settings);
  octave = settings.octave;
  noteLength = settings.noteLength;
  tempo = settings.tempo;
  articulationEighths = settings.articulationEighths;

  Cycles t = now;  // where the caller is while the string is handed over
  for (const MusicEvent& e : events) {
    switch (e.kind) {
      case MusicEventKind::Background: background = true; continue;
      case MusicEventKind::Foreground: background = false; continue;
      case MusicEventKind::Note:
      case MusicEventKind::Pause: break;
    }
    SoundEntry entry;
    entry.kind = e.kind == MusicEventKind::Note ? SoundKind::Note : SoundKind::Pause;
    if (e.kind == MusicEventKind::Note) {
      entry.frequencyHz = static_cast<int>(std::lround(e.frequencyHz));
      entry.divisor = SpeakerDivisor(e.frequencyHz);  // the exact pitch, not the rounded Hz
    }
    entry.length = e.length;
    entry.soundingLength = e.soundingLength;
    t = RoomAt(*this, t);
    Enqueue(*this, entry, t);
  }
  // Foreground: the string returns once its notes have sounded.
  if (!background) t = std::max(t, queueEnd);
  return t;
}

void Speaker::Beep(Cycles now) {
  SoundEntry entry;
  entry.kind = SoundKind::Beep;
  entry.start = now;
  entry.length = SecondsToCycles(kBeepSeconds);
  entry.soundingLength = entry.length;
  entry.frequencyHz = kBeepHz;
  entry.divisor = SpeakerDivisor(kBeepHz);
  if (onScheduled) onScheduled(entry);
}

}  // namespace pc
