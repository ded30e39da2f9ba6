// The one emulated machine, power-on, and the speaker, clock and keyboard services the program
// calls. Every wait rests at the host's idle point.
#include "pc/machine.h"

#include <algorithm>

#include "pc/clock.h"

namespace pc {

Machine& M() {
  static Machine machine;
  return machine;
}

void PowerOn(Host& host) {
  Machine& m = M();
  m = Machine{};
  // Text mode: every cell a blank in light grey on black.
  for (std::size_t i = 0; i + 1 < m.video.memory.size(); i += 2) {
    m.video.memory[i] = ' ';
    m.video.memory[i + 1] = 7;
  }
  m.host = &host;
  // Every sound the speaker schedules goes to the host the machine runs on.
  m.speaker.onScheduled = [](const SoundEntry& entry) {
    Machine& machine = M();
    if (machine.host != nullptr) machine.host->Sound(entry);
  };
  // A key typed into a full type-ahead is dropped with the short beep, as the PC's keyboard
  // routine did: the beep goes to the speaker's timetable like the program's own beep.
  m.keyboard.onKeyDropped = [] {
    Machine& machine = M();
    if (machine.host != nullptr) machine.speaker.Beep(machine.host->Now());
  };
}

namespace {
void IdleUntil(IdleReason reason, Cycles until) {
  while (M().host->Now() < until) M().host->Idle(reason, until);
}
}  // namespace

// ---- Speaker -------------------------------------------------------------------------------

void PlayTone(int frequencyHz, double durationTicks) {
  IdleUntil(IdleReason::Sound, M().speaker.Tone(frequencyHz, durationTicks, M().host->Now()));
}

void PlayMusic(const std::string& music) {
  IdleUntil(IdleReason::Sound, M().speaker.Play(music, M().host->Now()));
}

void Beep() { M().speaker.Beep(M().host->Now()); }

// ---- Clock ---------------------------------------------------------------------------------

float ClockSeconds() { return ClockSecondsAt(M().host->Now()); }

void ReadClock(float& secondsSinceMidnight, std::int32_t& day) {
  const Cycles now = M().host->Now();
  secondsSinceMidnight = ClockSecondsAt(now);
  day = ClockDayAt(now);
}

std::int32_t TickCount() { return TickCountAt(M().host->Now()); }

void IdleUntilTicksPassed(std::int32_t startTick, std::int32_t ticks) {
  for (;;) {
    const Cycles now = M().host->Now();
    const std::int32_t passed = TicksBetween(startTick, TickCountAt(now));
    if (passed >= ticks) return;
    // The tick count reaches the wanted value at the start of a later tick.
    const Cycles until = (now / kCyclesPerTick + (ticks - passed)) * kCyclesPerTick;
    M().host->Idle(IdleReason::Timer, until);
  }
}

// ---- Keyboard ------------------------------------------------------------------------------

std::string ReadKeyNoWait() {
  Keyboard& keyboard = M().keyboard;
  if (!keyboard.Waiting()) return {};
  const std::uint16_t word = keyboard.Pop();
  const char character = static_cast<char>(word & 0xFF);
  if (character != 0) return std::string(1, character);
  return std::string{'\0', static_cast<char>(word >> 8)};
}

void ReadKeyWait(int& characterCode, int& extendedCode) {
  while (!M().keyboard.Waiting()) IdleForKey();
  const std::uint16_t word = M().keyboard.Pop();
  characterCode = word & 0xFF;
  extendedCode = word >> 8;
}

bool KeyWaiting() { return M().keyboard.Waiting(); }

std::uint8_t LockState() { return M().keyboard.lockState; }

void SetLockState(std::uint8_t state) { M().keyboard.lockState = state; }

void IdleForKey() { M().host->Idle(IdleReason::Key, kForever); }

}  // namespace pc
