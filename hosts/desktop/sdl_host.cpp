// The SDL2 window host: time from the performance counter, the window and its picture, key
// events into the PC's keyboard, and the speaker's timetable played by the audio thread.
#include "hosts/desktop/sdl_host.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>
#include <optional>
#include <vector>

#include "hosts/shared/audiosettings.h"
#include "hosts/shared/audiotimeline.h"
#include "hosts/shared/blink.h"
#include "hosts/shared/hostclock.h"
#include "hosts/shared/idlesleep.h"
#include "hosts/shared/releasemodifiers.h"
#include "hosts/shared/screenwatch.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "hosts/shared/render.h"
#include "hosts/shared/scaling.h"
#include "hosts/desktop/sdl_display.h"
#include "hosts/desktop/sdl_keymap.h"
#include "hosts/desktop/sdl_pads.h"
#include "hosts/desktop/startup_trace.h"
#include "hosts/shared/squarewave.h"

namespace pc {

namespace {

constexpr char kWindowTitle[] = "QUIBBLEX";
// The longest single sleep; the loop around it just sleeps again. Each wake-up looks through
// the window's events and the display memory: a few seconds keep a waiting game asleep.
constexpr int kLongestSleepMs = 5000;

// What the audio device is asked for and how loud the speaker is (audiosettings.h). The device
// is closed after kQuietSecondsBeforeRelease without sound, and opened again for the next one.
constexpr int kWantedSampleRateHz = kAudioSampleRateHz;
constexpr int kWantedBufferSamples = kAudioBufferSamples;
constexpr float kVolume = kSpeakerVolume;

constexpr char kSoundOffMessage[] = "No audio device: sound is off.";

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

// The audio library's own messages are not for the user: the host says in one line when there
// is no sound. ALSA prints its errors (no card, no default device) through a handler of its own,
// which is replaced by a silent one in the library SDL loads; SDL's audio log is dropped.
void SilentAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

SDL_LogOutputFunction defaultLogOutput = nullptr;
void* defaultLogUserdata = nullptr;

void SDLCALL LogWithoutAudio(void* userdata, int category, SDL_LogPriority priority,
                             const char* message) {
  if (category == SDL_LOG_CATEGORY_AUDIO) return;
  if (defaultLogOutput != nullptr) defaultLogOutput(userdata, category, priority, message);
}

void SilenceAudioLibraries() {
  static bool done = false;
  if (done) return;
  done = true;
  // The library stays loaded for the whole run, so SDL's own loading of it finds this one.
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
      set(&SilentAlsaHandler);
    }
  }
  SDL_LogGetOutputFunction(&defaultLogOutput, &defaultLogUserdata);
  SDL_LogSetOutputFunction(&LogWithoutAudio, defaultLogUserdata);
}

}  // namespace

struct SdlHost::State {
  // ---- Time: the performance counter from the local time at start (also read by the audio
  // thread) ----
  HostClock clock{SecondsToCycles(SecondsSinceLocalMidnight()), SDL_GetPerformanceFrequency(),
                  SDL_GetPerformanceCounter()};

  Cycles Now() { return clock.At(SDL_GetPerformanceCounter()); }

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
  Frame frame;
  ScreenWatch screen;  // nothing is rendered while the picture has not changed
  SdlPads pads;        // game pads and buzzers as team keys

  // ---- Sound (the synth and the timeline belong to the audio thread under audioLock) ----
  enum class AudioState {
    Unknown,   // not looked for yet
    Off,       // no device: the run is silent
    Open,      // the device plays
    Released,  // closed after a quiet while; opened again for the next sound
  };
  AudioState audio = AudioState::Unknown;  // main thread only
  SDL_AudioDeviceID audioDevice = 0;
  std::mutex audioLock;
  std::optional<SquareWaveSynth> synth;
  std::optional<AudioTimeline> timeline;
  std::vector<SoundEntry> waiting;  // main thread only: for the device being opened
  Cycles soundEnd = 0;              // main thread only: when the last scheduled sound ends

  void OpenWindow();
  void FinishFullscreen();
  void OpenAudio();
  void CloseAll();

  void Present(bool blinkOn);
  void ToggleFullscreen();
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);

  void OpenDevice();
  void Schedule(const SoundEntry& entry);
  void ReleaseAudioWhenQuiet(Cycles now);
  Cycles AudioWakeAt(Cycles now) const;
  static void SDLCALL AudioCallback(void* userdata, Uint8* stream, int bytes);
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

void SdlHost::State::Present(bool blinkOn) {
  const Video& video = M().video;
  const bool changed = screen.Changed(video, blinkOn);
  if (!mustPresent && !changed) return;

  RenderFrame(video, blinkOn, frame);
  if (frame.width <= 0 || frame.height <= 0) return;

  if (!firstPictureShown) TraceStartupStep("drawn");
  // Sharp scaling: each PC pixel a block of whole screen pixels, smoothed into the 4:3 picture.
  if (!DrawSharpPicture(window, frame, pictureMemory)) return;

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

void SdlHost::State::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw HostClosed{};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw HostClosed{};
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ReleaseModifiers(M().keyboard);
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
      pads.HandleEvent(event, M().keyboard);
      break;
  }
}

// ---- Sound ----------------------------------------------------------------------------------

void SdlHost::State::OpenAudio() {
  if (audio != AudioState::Unknown) return;
  SilenceAudioLibraries();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    audio = AudioState::Off;
    std::cerr << kSoundOffMessage << std::endl;
    return;
  }
  audio = AudioState::Released;
  OpenDevice();
  if (audio != AudioState::Open) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  soundEnd = std::max(soundEnd, Now());  // released again after a quiet while
}

// Opens the device (again) and puts its samples in step with machine time: sound due now plays
// the lead's time later. Without a device, the rest of the run is silent.
void SdlHost::State::OpenDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedSampleRateHz;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kWantedBufferSamples;
  wanted.callback = &State::AudioCallback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                    SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (audioDevice == 0) {
    audio = AudioState::Off;
    std::cerr << kSoundOffMessage << std::endl;
    return;
  }
  {
    std::lock_guard<std::mutex> hold(audioLock);
    const std::int64_t leadSamples = LeadSamples(obtained.freq, obtained.samples);
    synth.emplace(obtained.freq, kVolume, RampSamples(obtained.freq));
    timeline.emplace(obtained.freq, leadSamples);
    timeline->Start(Now(), 0);
    for (const SoundEntry& entry : waiting) timeline->Add(entry);
    waiting.clear();
  }
  audio = AudioState::Open;
  SDL_PauseAudioDevice(audioDevice, 0);
}

void SDLCALL SdlHost::State::AudioCallback(void* userdata, Uint8* stream, int bytes) {
  State& state = *static_cast<State*>(userdata);
  const int count = bytes / static_cast<int>(sizeof(float));
  const Cycles now = state.Now();
  std::lock_guard<std::mutex> hold(state.audioLock);
  state.timeline->Feed(now, state.synth->Position(), count, *state.synth);
  state.synth->Render(reinterpret_cast<float*>(stream), count);
}

void SdlHost::State::Schedule(const SoundEntry& entry) {
  if (entry.soundingLength <= 0) return;  // pauses are silence anyway
  OpenAudio();
  if (audio == AudioState::Off) return;
  soundEnd = std::max(soundEnd, entry.start + entry.length);
  if (audio == AudioState::Released) {
    // The device opens again in time: the sound is due at the earliest now, and plays a lead
    // behind its time like every other.
    waiting.push_back(entry);
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audio = AudioState::Off;
      waiting.clear();
      return;
    }
    OpenDevice();
    return;
  }
  std::lock_guard<std::mutex> hold(audioLock);
  timeline->Add(entry);
}

// After a quiet while, the device is closed: a paused device keeps its thread waking. The
// sound has ended on a ramp to silence, so closing makes no click.
void SdlHost::State::ReleaseAudioWhenQuiet(Cycles now) {
  if (audio != AudioState::Open || now < soundEnd + SecondsToCycles(kQuietSecondsBeforeRelease)) {
    return;
  }
  {
    std::lock_guard<std::mutex> hold(audioLock);
    if (timeline->Pending() || !synth->Quiet()) return;  // the device is still behind
  }
  SDL_CloseAudioDevice(audioDevice);
  audioDevice = 0;
  audio = AudioState::Released;
}

// When the idle loop must look at the audio device again.
Cycles SdlHost::State::AudioWakeAt(Cycles now) const {
  if (audio != AudioState::Open) return kForever;
  return std::max(soundEnd + SecondsToCycles(kQuietSecondsBeforeRelease),
                  now + SecondsToCycles(0.1));
}

void SdlHost::State::CloseAll() {
  if (audioDevice != 0) SDL_CloseAudioDevice(audioDevice);
  audioDevice = 0;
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
  if (M().host == this) M().host = nullptr;
  state_->CloseAll();
}

Cycles SdlHost::Now() { return state_->Now(); }

// Every entry of the speaker's timetable goes to the audio thread.
void SdlHost::Sound(const SoundEntry& entry) { state_->Schedule(entry); }

bool SdlHost::ColorGraphicsAvailable() { return state_->graphics; }

void SdlHost::ReportToUser(const std::string& message) { std::cerr << message << std::endl; }

void SdlHost::Idle(IdleReason reason, Cycles until) {
  State& s = *state_;
  if (!s.firstPictureShown) TraceStartupStep("idle");

  if (!s.graphics) {
    // No window: no key can ever come, and time passes in plain sleeps.
    if (reason == IdleReason::Key) throw HostClosed{};
    const Cycles now = s.Now();
    s.ReleaseAudioWhenQuiet(now);
    if (now < until) {
      SDL_Delay(IdleSleepMs(now, std::min(until, s.AudioWakeAt(now)), kLongestSleepMs));
    }
    return;
  }

  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) s.HandleEvent(event);

    const Cycles now = s.Now();
    s.ReleaseAudioWhenQuiet(now);
    s.Present(BlinkOnAt(now));
    if (s.firstPictureShown && s.audio == State::AudioState::Unknown) {
      s.FinishFullscreen();
      s.OpenAudio();
      TraceStartupStep("audio");
      s.pads.Start();
      continue;  // events that came meanwhile
    }

    if (reason == IdleReason::Key ? M().keyboard.Waiting() : now >= until) return;

    // Sleep until the wait is over, the blink phase turns, the audio can rest, or an event.
    const Cycles wakeAt =
        std::min(IdleWakeAt(reason, until, M().video, now), s.AudioWakeAt(now));
    if (SDL_WaitEventTimeout(&event, IdleSleepMs(now, wakeAt, kLongestSleepMs))) {
      s.HandleEvent(event);
    }
  }
}

}  // namespace pc
