// The headless host: the emulated PC with virtual time and no window. The program runs on the
// caller's stack; whenever it rests at the idle point, the host takes control, lets virtual time
// jump ahead and works through a queue of commands (keys, type-ahead, waits, calls) at the
// "current moments" of the run. Used by the scripted runner, tests and benchmarks.
//
// The current moment: at the start, and after each key a Key command delivers, it is the moment
// the program next blocks waiting for a key with its type-ahead empty. A Wait command moves it
// later by a number of cycles while the program runs on.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/host.h"
#include "pc/keys.h"
#include "pc/pctime.h"
#include "pc/speaker.h"

namespace hosts::script {

// One key as a script names it, e.g. "shift+ctrl+a": the modifiers held around one key.
struct KeyChord {
  std::vector<pc::KeyId> modifiers;  // LeftShift, LeftCtrl, LeftAlt, in the order named
  pc::KeyId key = pc::KeyId::None;
};

// "a", "f4", "shift+;", "ctrl+alt+del", "shift++"; nullopt for an unknown name or modifier.
std::optional<KeyChord> ParseKeyChord(std::string_view name);

// Presses one key on the machine's keyboard: modifiers down, key down, key up, modifiers up.
// Returns false when the type-ahead was full and the key was dropped.
bool PressKeyChord(const KeyChord& stroke);

struct HostCommand {
  enum class Kind {
    Key,    // the first key now, each further key at the next moment the program waits for one
    Press,  // all keys now, into the type-ahead, busy or not
    Wait,   // the program runs on; the current moment moves `waitCycles` later
    Call,   // `call` runs now (snapshots, checks, more commands)
  };
  Kind kind = Kind::Call;
  std::vector<KeyChord> keys;
  pc::Cycles waitCycles = 0;
  std::function<void()> call;
};

class HeadlessHost : public pc::Host {
 public:
  struct Options {
    pc::Cycles startTime = pc::SecondsToCycles(9 * 3600.0);  // machine time of day at start
    bool colorGraphics = true;
    bool logSound = false;  // keep every speaker entry in SoundLog()
    // Once nothing more is planned, the program may run this long without waiting for a key.
    pc::Cycles busyLimit = pc::SecondsToCycles(48 * 3600.0);
  };

  enum class Outcome {
    Ended,           // the program returned its exit status
    WaitingForKey,   // the commands ran out while the program waited for a key
    Busy,            // the commands ran out and the program ran for busyLimit without a key wait
  };
  struct RunResult {
    Outcome outcome = Outcome::Ended;
    int status = 0;  // the program's exit status when it ended
    pc::Cycles at = 0;   // machine time when the run stopped
    int undeliveredKeys = 0;  // keys of Key commands left over after the program ended
  };

  HeadlessHost() : HeadlessHost(Options{}) {}
  explicit HeadlessHost(const Options& options);
  // Leaves the machine without a host if it still runs on this one.
  ~HeadlessHost() override;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // What to do at the current moments, in order. Commands may be added at any time, also from a
  // Call command or from onCommandsUsedUp.
  std::deque<HostCommand> commands;
  // Called at a current moment when `commands` is empty; it may add more. When it adds none, the
  // run stops at the next moment the program waits for a key.
  std::function<void(HeadlessHost&)> onCommandsUsedUp;

  // Shorthands that append one command; key names as ParseKeyChord takes them, separated by
  // blanks. Throw std::invalid_argument for an unknown key name.
  void Key(std::string_view names);
  void Press(std::string_view names);
  void Wait(pc::Cycles cycles);
  void At(std::function<void()> call);

  // Runs `program` (e.g. RunQuibblex) until it ends or the commands are used up. After an end,
  // the commands still queued run at the end moment: calls run, waits move time on, keys go
  // nowhere (counted in undeliveredKeys).
  RunResult Run(const std::function<int(pc::Host&)>& program);

  pc::Cycles StartTime() const { return start_; }
  // Ticks since the run started, at machine time `at`.
  double TicksSinceStart(pc::Cycles at) const { return pc::CyclesToTicks(at - start_); }

  // Every speaker entry scheduled since power-on, beeps included, in start order (logSound).
  std::vector<pc::SoundEntry> SoundLog() const;
  // Messages the program reported to the user.
  const std::vector<std::string>& Reports() const { return reports_; }

  // Host
  pc::Cycles Now() override;
  void Idle(pc::IdleReason reason, pc::Cycles until) override;
  bool ColorGraphicsAvailable() override { return options_.colorGraphics; }
  void ReportToUser(const std::string& message) override { reports_.push_back(message); }
  void Sound(const pc::SoundEntry& entry) override;

 private:
  struct Stop {
    Outcome outcome;
  };

  void AdvanceTo(pc::Cycles at);
  // Works through commands at the current moment; returns when the program must run on.
  void RunMoment(bool programWaitsForKey);
  void DeliverKey(const KeyChord& stroke);

  Options options_;
  pc::Cycles start_;
  pc::Cycles now_;
  pc::Cycles momentTime_;                 // the latest current moment
  std::optional<pc::Cycles> target_;      // where a pending Wait moves the moment
  std::deque<KeyChord> pendingKeys_; // further keys of the latest Key command
  long spinsWithKeyWaiting_ = 0;      // key waits while the type-ahead was not empty
  std::vector<pc::SoundEntry> soundLog_;
  std::vector<std::string> reports_;
};

}  // namespace hosts::script
