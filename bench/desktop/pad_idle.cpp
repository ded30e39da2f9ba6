// What a plugged-in pad costs the waiting game, for the pad benchmark (desktop_bench.py pads):
// the desktop host waits for a key in its window, first with no pad, then with SDL's virtual
// joystick plugged in. Each idle spell is ended by a key press (an X key event without a pad,
// the pad's button with one); then more presses at odd moments give the time from a press to
// the game's key. Prints, per phase, wake-ups a second and share of a core while idle, and the
// press-to-key times (median and largest).
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app/events.h"
#include "hosts/desktop/sdl_host.h"
#include "pc/machine.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Usage {
  double cpuSeconds;
  long switches;
};

Usage Now() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw + usage.ru_nivcsw};
}

// Waits in the host until a key comes, while `press` (run on another thread after `delay`)
// makes one. Returns the milliseconds from the press to the key.
double WaitForPress(pc::Host& host, std::chrono::milliseconds delay,
                    const std::function<void()>& press) {
  std::atomic<Clock::rep> pressedAt{0};
  std::thread presser([&] {
    std::this_thread::sleep_for(delay);
    pressedAt = Clock::now().time_since_epoch().count();
    press();
  });
  while (!pc::M().keyboard.Waiting()) host.Idle(pc::IdleReason::Key, pc::kForever);
  const auto gotAt = Clock::now().time_since_epoch().count();
  presser.join();
  while (pc::M().keyboard.Waiting()) pc::M().keyboard.Pop();
  return (gotAt - pressedAt.load()) / 1e6;
}

void Settle(pc::Host& host, double seconds) {
  const pc::Cycles end = host.Now() + pc::SecondsToCycles(seconds);
  while (host.Now() < end) host.Idle(pc::IdleReason::Timer, end);
}

void Report(const char* phase, double idleSeconds, const Usage& before, const Usage& after,
            std::vector<double> latencies) {
  std::sort(latencies.begin(), latencies.end());
  std::printf("%-18s %7.1f wake-ups/s, %6.3f %% of a core while idle; press to key: median "
              "%.2f ms, largest %.2f ms (%zu presses)\n",
              phase, (after.switches - before.switches) / idleSeconds,
              100.0 * (after.cpuSeconds - before.cpuSeconds) / idleSeconds,
              latencies[latencies.size() / 2], latencies.back(), latencies.size());
}

}  // namespace

int main(int argc, char** argv) {
  const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int presses = argc > 2 ? std::atoi(argv[2]) : 20;
  hosts::desktop::SdlHost host(false);
  pc::PowerOn(host);
  pc::HideTextCursor();  // nothing blinks, as on the game's board
  if (!host.ColorGraphicsAvailable()) {
    std::fprintf(stderr, "pad_idle: no window (DISPLAY?)\n");
    return 1;
  }
  // The first picture, then the pads are looked for, and the audio device is let go again.
  Settle(host, 3.5);
  pc::M().keyboard.lockState = pc::lockbit::CapsLock;
  const auto idleDelay = std::chrono::milliseconds(static_cast<int>(idleSeconds * 1000));
  auto oddDelay = [](int i) { return std::chrono::milliseconds(37 + (i * 53) % 211); };

  // No pad: an X key press (as SDL delivers it) ends the spell.
  auto keyPress = [] {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.sym = SDLK_a;
    key.key.state = SDL_PRESSED;
    SDL_PushEvent(&key);
  };
  auto keyRelease = [&host] {
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&key);
    Settle(host, 0.02);
  };
  {
    std::vector<double> latencies;
    const Usage before = Now();
    latencies.push_back(WaitForPress(host, idleDelay, keyPress));
    const Usage after = Now();
    keyRelease();
    for (int i = 1; i < presses; ++i) {
      latencies.push_back(WaitForPress(host, oddDelay(i), keyPress));
      keyRelease();
    }
    Report("no pad:", idleSeconds, before, after, latencies);
  }

  // A virtual pad plugged in, whose button is a team's key.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 4, 0);
  if (index < 0) {
    std::fprintf(stderr, "pad_idle: no virtual joystick: %s\n", SDL_GetError());
    return 1;
  }
  Settle(host, 0.3);  // the host opens it as it comes
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  if (pad == nullptr) {
    std::fprintf(stderr, "pad_idle: the host did not open the virtual pad\n");
    return 1;
  }
  game::GameEvent asked;
  asked.kind = game::GameEvent::Kind::TeamKeyAsked;
  asked.team = 1;
  asked.text = "ABCDEFGIJLNOQRSTUVWXYZ";
  game::TellGameEvent(asked);
  auto setTeam = [] {
    game::GameEvent set;
    set.kind = game::GameEvent::Kind::TeamSet;
    set.team = 1;
    set.key = "A";
    game::TellGameEvent(set);
  };
  auto padPress = [pad] { SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED); };
  auto padRelease = [&host, pad] {
    SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
    Settle(host, 0.05);
  };
  {
    std::vector<double> latencies;
    const Usage before = Now();
    latencies.push_back(WaitForPress(host, idleDelay, padPress));
    const Usage after = Now();
    padRelease();
    setTeam();  // from now on the button is the team's key
    for (int i = 1; i < presses; ++i) {
      latencies.push_back(WaitForPress(host, oddDelay(i), padPress));
      padRelease();
    }
    Report("virtual pad:", idleSeconds, before, after, latencies);
  }
  SDL_JoystickDetachVirtual(index);
  return 0;
}
