// The SDL2 window host: time from the performance counter, the window and its picture, key
// events into the PC's keyboard, and the speaker's timetable handed to the audio device.
#include "hosts/desktop/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <vector>

#include "hosts/shared/blink.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "hosts/shared/render.h"
#include "hosts/shared/scaling.h"
#include "hosts/desktop/sdl_audio.h"
#include "hosts/desktop/sdl_display.h"
#include "hosts/desktop/sdl_keymap.h"
#include "hosts/desktop/startup_trace.h"

namespace pc {

namespace {

constexpr char kWindowTitle[] = "QUIBBLEX";
// The longest single sleep; the loop around it just sleeps again. Each wake-up looks through
// the window's events and the display memory: a few seconds keep a waiting game asleep.
constexpr int kLongestSleepMs = 5000;

constexpr std::uint8_t kShiftBits = lockbit::LeftShift | lockbit::RightShift;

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

// Everything the picture is made from. When it has not changed since the last picture, the
// picture has not either, and nothing is rendered.
struct DisplayState {
  std::array<std::uint8_t, kVideoMemoryBytes> memory{};
  VideoMode mode = VideoMode::Text80;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorVisible = false;
  std::uint8_t background = 0;
  std::uint8_t palette = 0;
  std::uint8_t border = 0;
  bool blinkOn = false;  // only while something on the screen blinks

  bool operator==(const DisplayState&) const = default;
};

}  // namespace

struct SdlHost::State {
  // ---- Time ----
  Uint64 counterStart = 0;
  Uint64 counterHz = 1;
  Cycles startCycles = 0;

  Cycles Now() const {
    const Uint64 elapsed = SDL_GetPerformanceCounter() - counterStart;
    return startCycles + static_cast<Cycles>(elapsed / counterHz) * kTimerHz +
           static_cast<Cycles>((elapsed % counterHz) * Uint64{kTimerHz} / counterHz);
  }

  // ---- Picture ----
  bool graphics = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  bool fullscreen = true;
  bool fullscreenPending = false;  // full-screen, but not yet asked of the window manager
  int windowedWidth = 960;  // the window's size out of full-screen
  int windowedHeight = 720;
  bool mustPresent = true;  // the window lost or changed its picture
  bool firstPictureShown = false;
  Frame frame;
  std::vector<std::uint32_t> enlarged;  // the frame enlarged by whole factors
  DisplayState shown;
  DisplayState current;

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
  void ReleaseModifiers();

  void AttachSpeaker();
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
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) {
    SDL_DestroyWindow(window);
    window = nullptr;
    return;
  }
  TraceStartupStep("renderer");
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

void SdlHost::State::Present(bool blinkOn) {
  const Video& video = M().video;
  current.memory = video.memory;
  current.mode = video.mode;
  current.cursorRow = video.cursorRow;
  current.cursorColumn = video.cursorColumn;
  current.cursorVisible = video.cursorVisible;
  current.background = video.background;
  current.palette = video.palette;
  current.border = video.border;
  current.blinkOn = BlinkShows(video) && blinkOn;
  if (!mustPresent && current == shown) return;

  RenderFrame(video, blinkOn, frame);
  if (frame.width <= 0 || frame.height <= 0) return;

  if (!firstPictureShown) TraceStartupStep("drawn");
  // Sharp scaling: each PC pixel a block of whole screen pixels, smoothed into the 4:3 picture.
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  const SharpScale scale = SharpScaling(outputWidth, outputHeight, frame.width, frame.height);
  EnlargeWhole(frame.pixels, frame.width, frame.height, scale.factorX, scale.factorY, enlarged);
  const int width = frame.width * scale.factorX;
  const int height = frame.height * scale.factorY;
  if (texture == nullptr || textureWidth != width || textureHeight != height) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (texture == nullptr) return;
    textureWidth = width;
    textureHeight = height;
  }
  const bool exact = width == scale.rect.width && height == scale.rect.height;
  SDL_SetTextureScaleMode(texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_UpdateTexture(texture, nullptr, enlarged.data(), width * 4);

  const ScreenRect& r = scale.rect;
  const SDL_Rect target{r.x, r.y, r.width, r.height};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &target);
  SDL_RenderPresent(renderer);

  if (!firstPictureShown) {
    firstPictureShown = true;
    TraceStartupStep("picture");
  }
  shown = current;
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
  const std::optional<KeyId> physical = KeyForScancode(scancode);
  if (key.repeat && physical && IsLockKey(*physical)) return;

  Keyboard& keyboard = M().keyboard;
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

// Keys let go while another window had the keyboard never report it: none stays held.
void SdlHost::State::ReleaseModifiers() {
  for (KeyId key : {KeyId::LeftShift, KeyId::RightShift, KeyId::LeftCtrl, KeyId::RightCtrl,
                    KeyId::LeftAlt, KeyId::RightAlt}) {
    M().keyboard.KeyUp(key);
  }
}

void SdlHost::State::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw HostClosed{};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw HostClosed{};
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ReleaseModifiers();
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
      if (auto key = KeyForScancode(event.key.keysym.scancode)) M().keyboard.KeyUp(*key);
      break;
    default:
      break;
  }
}

// ---- Sound ----------------------------------------------------------------------------------

// The speaker is fresh after every power-on: hand its timetable to the audio thread.
void SdlHost::State::AttachSpeaker() {
  if (M().speaker.onScheduled) return;
  M().speaker.onScheduled = [this](const SoundEntry& entry) { audio.Play(entry); };
}

void SdlHost::State::CloseAll() {
  audio.Shutdown();
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_Quit();
}

// ---- The host -------------------------------------------------------------------------------

SdlHost::SdlHost(bool startFullScreen) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.fullscreen = startFullScreen;
  s.counterHz = std::max<Uint64>(1, SDL_GetPerformanceFrequency());
  s.counterStart = SDL_GetPerformanceCounter();
  s.startCycles = SecondsToCycles(SecondsSinceLocalMidnight());

  TraceStartupStep("host");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // SDL's software renderer: quick to start and light, and plenty for a picture that changes
  // only on a key (an accelerated one starts a GL library: half a second and 90 MB more under
  // a software GL). The window's own picture is then plain memory too. SDL_RENDER_DRIVER and
  // SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    TraceStartupStep("video");
    if (DisplayDriverUsable(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
      s.OpenWindow();
    }
    if (!s.graphics) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // With a window, the audio device is looked for once the first picture shows.
  if (!s.graphics) s.audio.Start();
}

SdlHost::~SdlHost() {
  if (M().host == this) M().speaker.onScheduled = nullptr;
  state_->CloseAll();
}

Cycles SdlHost::Now() {
  state_->AttachSpeaker();
  return state_->Now();
}

bool SdlHost::ColorGraphicsAvailable() { return state_->graphics; }

void SdlHost::ReportToUser(const std::string& message) { std::cerr << message << std::endl; }

void SdlHost::Idle(IdleReason reason, Cycles until) {
  State& s = *state_;
  if (!s.firstPictureShown) TraceStartupStep("idle");
  s.AttachSpeaker();

  if (!s.graphics) {
    // No window: no key can ever come, and time passes in plain sleeps.
    if (reason == IdleReason::Key) throw HostClosed{};
    const Cycles now = s.Now();
    s.audio.Tend(now);
    if (now < until) {
      const double ms = std::ceil(CyclesToSeconds(std::min(until, s.audio.WakeAt(now)) - now) * 1000.0);
      SDL_Delay(static_cast<Uint32>(std::min<double>(ms, kLongestSleepMs)));
    }
    return;
  }

  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) s.HandleEvent(event);

    const Cycles now = s.Now();
    s.audio.Tend(now);
    s.Present(BlinkOnAt(now));
    if (s.firstPictureShown && !s.audioStarted) {
      s.FinishFullscreen();
      s.audio.Start();
      s.audioStarted = true;
      TraceStartupStep("audio");
      continue;  // events that came meanwhile
    }

    if (reason == IdleReason::Key ? M().keyboard.Waiting() : now >= until) return;

    // Sleep until the wait is over, the blink phase turns, the audio can rest, or an event.
    Cycles wakeAt = reason == IdleReason::Key ? kForever : until;
    if (BlinkShows(M().video)) wakeAt = std::min(wakeAt, NextBlinkPhase(now));
    wakeAt = std::min(wakeAt, s.audio.WakeAt(now));
    int sleepMs = kLongestSleepMs;
    if (wakeAt != kForever) {
      const double ms = std::ceil(CyclesToSeconds(std::max<Cycles>(0, wakeAt - now)) * 1000.0);
      sleepMs = static_cast<int>(std::clamp<double>(ms, 1, kLongestSleepMs));
    }
    if (SDL_WaitEventTimeout(&event, sleepMs)) s.HandleEvent(event);
  }
}

}  // namespace pc
