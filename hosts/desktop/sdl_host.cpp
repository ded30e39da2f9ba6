// The SDL2 window host: time from the performance counter, the window and its picture, key
// events into the PC's keyboard, and the speaker's timetable handed to the audio device.
#include "hosts/desktop/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>
#include <optional>
#include <vector>

#include "hosts/shared/blink.h"
#include "hosts/shared/hostclock.h"
#include "hosts/shared/idlesleep.h"
#include "hosts/shared/releasemodifiers.h"
#include "hosts/shared/screenwatch.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "hosts/shared/render.h"
#include "hosts/shared/scaling.h"
#include "hosts/desktop/sdl_audio.h"
#include "hosts/desktop/sdl_display.h"
#include "hosts/desktop/sdl_keymap.h"
#include "hosts/desktop/sdl_pads.h"
#include "hosts/desktop/startup_trace.h"

namespace hosts::desktop {

namespace {

constexpr char kWindowTitle[] = "QUIBBLEX";
// The longest single sleep; the loop around it just sleeps again. Each wake-up looks through
// the window's events and the display memory: a few seconds keep a waiting game asleep.
constexpr int kLongestSleepMs = 5000;

constexpr std::uint8_t kShiftBits = pc::lockbit::LeftShift | pc::lockbit::RightShift;

double SecondsSinceLocalMidnight() {
  using std::chrono::system_clock;
  const auto now = system_clock::now();
  const std::time_t whole = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  double fraction =
      std::chrono::duration<double>(now - system_clock::from_time_t(whole)).count();
  fraction = std::clamp(fraction, 0.0, 0.999999);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}


}  // namespace

struct SdlHost::State {
  // ---- Time: the performance counter from the local time at start (also read by the audio
  // thread) ----
  HostClock clock{pc::SecondsToCycles(SecondsSinceLocalMidnight()), SDL_GetPerformanceFrequency(),
                  SDL_GetPerformanceCounter()};

  pc::Cycles Now() { return clock.At(SDL_GetPerformanceCounter()); }

  // ---- Picture ----
  bool graphics = false;
  SDL_Window* window = nullptr;
  PictureMemory pictureMemory;
  bool fullscreen = true;
  bool fullscreenPending = false;  // full-screen, but not yet asked of the window manager
  int windowedWidth = 960;  // the window's size out of full-screen
  int windowedHeight = 720;
  bool mustPresent = true;  // the window lost or changed its picture
  bool firstPictureShown = false;
  bool holdScreenSaver = false;  // the screen saver is held off once the first picture shows
  Frame frame;
  ScreenWatch screen;  // nothing is rendered while the picture has not changed
  SdlPads pads;        // game pads and buzzers as team keys

  // ---- Sound ----
  SdlAudio audio{[this] { return Now(); }};
  bool audioStarted = false;

  void OpenWindow();
  void FinishFullscreen();
  void CloseAll();

  void Present(bool blinkOn);
  void ToggleFullscreen();
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  std::function<void()> extraInput;

  // The side bars' lines: set from any thread, taken by the next picture.
  std::mutex sideBarLock;
  std::vector<SideBarLine> sideBarLinesSet;
  bool sideBarLinesChanged = false;
  std::vector<SideBarLine> sideBarLines;
  void TakeSideBarLines();
};

// ---- Window ---------------------------------------------------------------------------------

void SdlHost::State::OpenWindow() {
  // The window's size when Alt+Enter leaves full-screen: a 4:3 window in most of the desktop.
  SDL_Rect desktop{0, 0, 1024, 768};
  SDL_GetDisplayBounds(0, &desktop);
  const ScreenRect fit = PictureRect(desktop.w * 4 / 5, desktop.h * 4 / 5, 640, 400);
  if (fit.width >= 320 && fit.height >= 240) {
    windowedWidth = fit.width;
    windowedHeight = fit.height;
  }
  // Created over the whole desktop, so that it covers the screen even where no window manager
  // carries out the full-screen request. That request waits for the window manager's answer
  // (a tenth of a second where there is none), so it is made once the first picture shows.
  if (fullscreen) {
    window = SDL_CreateWindow(kWindowTitle, desktop.x, desktop.y, desktop.w, desktop.h,
                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE |
                                  SDL_WINDOW_ALLOW_HIGHDPI);
    fullscreenPending = true;
  } else {
    window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              windowedWidth, windowedHeight,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  }
  if (window == nullptr) return;
  TraceStartupStep("window");
  // The window's own picture, made now: the first frame only draws into it.
  if (SDL_GetWindowSurface(window) == nullptr) {
    SDL_DestroyWindow(window);
    window = nullptr;
    return;
  }
  TraceStartupStep("surface");
  SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);  // keyboard only when full-screen
  graphics = true;
}

// The full-screen request of a window that opened full-screen, once its first picture shows.
void SdlHost::State::FinishFullscreen() {
  if (!fullscreenPending) return;
  fullscreenPending = false;
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  mustPresent = true;
}

void SdlHost::State::TakeSideBarLines() {
  std::lock_guard<std::mutex> hold(sideBarLock);
  if (!sideBarLinesChanged) return;
  sideBarLinesChanged = false;
  sideBarLines = sideBarLinesSet;
  mustPresent = true;
}

void SdlHost::State::Present(bool blinkOn) {
  TakeSideBarLines();
  const pc::Video& video = pc::M().video;
  const bool changed = screen.Changed(video, blinkOn);
  if (!mustPresent && !changed) return;

  RenderFrame(video, blinkOn, frame);
  if (frame.width <= 0 || frame.height <= 0) return;

  if (!firstPictureShown) TraceStartupStep("drawn");
  // Sharp scaling: each PC pixel a block of whole screen pixels, smoothed into the 4:3 picture.
  if (!DrawSharpPicture(window, frame, pictureMemory, sideBarLines)) return;

  if (!firstPictureShown) {
    firstPictureShown = true;
    TraceStartupStep("picture");
  }
  screen.MarkShown();
  mustPresent = false;
}

void SdlHost::State::ToggleFullscreen() {
  FinishFullscreen();
  if (fullscreen) {
    if (SDL_SetWindowFullscreen(window, 0) != 0) return;
    SDL_SetWindowBordered(window, SDL_TRUE);  // it may have opened without a frame
    SDL_SetWindowSize(window, windowedWidth, windowedHeight);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    // Over the whole display first (see OpenWindow), then full-screen.
    SDL_Rect display;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) == 0) {
      SDL_SetWindowPosition(window, display.x, display.y);
      SDL_SetWindowSize(window, display.w, display.h);
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
  }
  fullscreen = !fullscreen;
  SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
  mustPresent = true;
}

// ---- Keys -----------------------------------------------------------------------------------

void SdlHost::State::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode scancode = key.keysym.scancode;
  // Alt+Enter is the host's own: full-screen or window. The game never sees the Enter.
  if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) &&
      (key.keysym.mod & KMOD_ALT) != 0) {
    if (!key.repeat) ToggleFullscreen();
    return;
  }
  const std::optional<pc::KeyId> physical = KeyForScancode(scancode);
  if (key.repeat && physical && IsLockKey(*physical)) return;

  pc::Keyboard& keyboard = pc::M().keyboard;
  const bool shiftHeld = (keyboard.lockState & kShiftBits) != 0;
  int typed = -1;
  if (shiftHeld) {
    // The host types the key's character right after the key event.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT && next.text.text[0] != '\0' && next.text.text[1] == '\0') {
      typed = static_cast<unsigned char>(next.text.text[0]);
    }
  }

  DeliverKeyStroke(keyboard, KeyStrokeFor(scancode, key.keysym.sym, shiftHeld, typed));
}

void SdlHost::State::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw pc::HostClosed{};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw pc::HostClosed{};
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ReleaseModifiers(pc::M().keyboard);
          break;
        default:
          mustPresent = true;  // shown, exposed, resized, restored: draw it again
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      mustPresent = true;
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      if (auto key = KeyForScancode(event.key.keysym.scancode)) pc::M().keyboard.KeyUp(*key);
      break;
    default:
      pads.HandleEvent(event, pc::M().keyboard);
      break;
  }
}

// ---- Closing: the audio device, the window and SDL ------------------------------------------

void SdlHost::State::CloseAll() {
  audio.Shutdown();
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
  SDL_Quit();
}

// ---- The host -------------------------------------------------------------------------------

SdlHost::SdlHost(bool startFullScreen) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.fullscreen = startFullScreen;

  TraceStartupStep("host");
  // The picture is drawn straight into the window's own picture, plain memory shared with the
  // X server: quick to start and light, and plenty for a picture that changes only on a key (an
  // accelerated renderer starts a GL library: half a second and 90 MB more under a software
  // GL). SDL_FRAMEBUFFER_ACCELERATION in the environment still chooses otherwise.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL holds the screen saver off from the start of its video (unless the environment allows
  // the saver); the host asks for it once the first picture shows instead: the request goes to
  // the desktop's screen saver over its message bus, and may wait for it to start.
  s.holdScreenSaver = !SDL_GetHintBoolean(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, SDL_FALSE);
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (StartVideoQuietly() == 0) {
    TraceStartupStep("video");
    if (DisplayDriverUsable(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
      s.OpenWindow();
    }
    if (!s.graphics) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // With a window, the audio device is looked for once the first picture shows; without one,
  // when the first sound comes (the game ends at once, and says why, without a display).
}

SdlHost::~SdlHost() {
  if (pc::M().host == this) pc::M().host = nullptr;
  state_->CloseAll();
}

pc::Cycles SdlHost::Now() { return state_->Now(); }

// Every entry of the speaker's timetable goes to the audio thread.
void SdlHost::Sound(const pc::SoundEntry& entry) { state_->audio.Play(entry); }

bool SdlHost::ColorGraphicsAvailable() { return state_->graphics; }

void SdlHost::ReportToUser(const std::string& message) { std::cerr << message << std::endl; }

void SdlHost::SetExtraInput(std::function<void()> deliver) { state_->extraInput = std::move(deliver); }

void SdlHost::WakeFromAnyThread() {
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;  // nothing to handle: the wait ends, and the loop looks again
  SDL_PushEvent(&wake);
}

void SdlHost::SetWindowTitle(const std::string& title) {
  if (state_->window != nullptr) SDL_SetWindowTitle(state_->window, title.c_str());
}

void SdlHost::SetSideBarLines(std::vector<SideBarLine> lines) {
  {
    std::lock_guard<std::mutex> hold(state_->sideBarLock);
    if (lines == state_->sideBarLinesSet) return;
    state_->sideBarLinesSet = std::move(lines);
    state_->sideBarLinesChanged = true;
  }
  WakeFromAnyThread();
}

void SdlHost::Idle(pc::IdleReason reason, pc::Cycles until) {
  State& s = *state_;
  if (!s.firstPictureShown) TraceStartupStep("idle");

  if (!s.graphics) {
    // No window: no key can ever come, and time passes in plain sleeps.
    if (reason == pc::IdleReason::Key) throw pc::HostClosed{};
    const pc::Cycles now = s.Now();
    s.audio.Tend(now);
    if (now < until) {
      SDL_Delay(IdleSleepMs(now, std::min(until, s.audio.WakeAt(now)), kLongestSleepMs));
    }
    return;
  }

  for (;;) {
    s.pads.Read();
    SDL_Event event;
    while (SDL_PollEvent(&event)) s.HandleEvent(event);
    if (s.extraInput) s.extraInput();

    const pc::Cycles now = s.Now();
    s.audio.Tend(now);
    s.Present(BlinkOnAt(now));
    if (s.firstPictureShown && !s.audioStarted) {
      // What the first picture did not need. The full-screen request last: SDL waits up to a
      // tenth of a second for the window manager's answer, while the audio device opens.
      if (s.holdScreenSaver) SDL_DisableScreenSaver();
      TraceStartupStep("saver");
      s.audio.Start();
      s.audioStarted = true;
      TraceStartupStep("audio");
      s.pads.Start();
      TraceStartupStep("pads");
      s.FinishFullscreen();
      TraceStartupStep("fullscreen");
      continue;  // events that came meanwhile
    }

    if (reason == pc::IdleReason::Key ? pc::M().keyboard.Waiting() : now >= until) return;

    // Sleep until the wait is over, the blink phase turns, the audio can rest, or an event.
    // While a pad is plugged in the sleep comes in slices, with only the pads read between them.
    const pc::Cycles wakeAt =
        std::min(IdleWakeAt(reason, until, pc::M().video, now), s.audio.WakeAt(now));
    for (pc::Cycles sliceStart = now;; sliceStart = s.Now()) {
      const int sleepMs = IdleSleepMs(sliceStart, wakeAt, kLongestSleepMs);
      const int sliceMs = s.pads.SleepMs(sleepMs);
      if (SDL_WaitEventTimeout(&event, sliceMs)) {
        s.HandleEvent(event);
        break;
      }
      if (sliceMs == sleepMs) break;  // the whole sleep is over
      s.pads.Read();
      if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) break;  // a pad's event, for the loop
    }
  }
}

}  // namespace hosts::desktop
