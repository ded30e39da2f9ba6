// The host the emulated PC runs on: the desktop window (SDL), the browser page, or the
// scripted runner's headless host with virtual time. The machine calls it for the time, for
// every wait (Host::Idle, the one idle point) and with every sound the speaker schedules.
#pragma once
#include <string>

#include "pc/pctime.h"
#include "pc/speaker.h"

namespace pc {

enum class IdleReason {
  Key,    // the program polls for a key and the type-ahead is empty; `until` is kForever
  Timer,  // the program waits for the tick count to reach a value (`until` is when it does)
  Sound,  // the program waits for the speaker (a foreground tone, or a full queue)
};

class Host {
 public:
  virtual ~Host() = default;

  // Machine time: cycles since midnight of the day the program started. Never goes back;
  // it grows past kCyclesPerDay when the program runs through midnight.
  virtual Cycles Now() = 0;

  // Nothing to do before `until` (or, for IdleReason::Key, before a key arrives). The host
  // sleeps, shows the screen when it changed and feeds input into the keyboard. It may return
  // early; callers look again and call Idle again as needed.
  virtual void Idle(IdleReason reason, Cycles until) = 0;

  // False when no colour graphics display is there: the graphics mode switch then fails.
  virtual bool ColorGraphicsAvailable() = 0;

  // A message the user must be able to read even when no window could open (the terminal).
  virtual void ReportToUser(const std::string& message) = 0;

  // Every entry of the speaker's timetable as it is scheduled, the beep included, in the order
  // the speaker schedules them (queue entries in start order; a beep when it sounds). The entry
  // may start later than Now(). A host plays it, logs it, or (by default) ignores it.
  virtual void Sound(const SoundEntry& entry) { (void)entry; }
};

}  // namespace pc
