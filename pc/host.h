// The host the emulated PC runs on: a desktop window (SDL) or the headless test host with
// virtual time. Everything the program waits for goes through Host::Idle, the one idle point.
#pragma once
#include <string>

#include "pc/pctime.h"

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
};

}  // namespace pc
