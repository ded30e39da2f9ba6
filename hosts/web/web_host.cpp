// The browser host: time from the page's clock, the canvas, the page's key events, and the
// speaker's timetable handed to the page's audio output (web_audio.cpp). The page's own script
// (the page_*.js modules) keeps the event queue, the canvas and the audio clock; the functions
// below call into it.
#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "hosts/shared/blink.h"
#include "hosts/shared/gamelisteners.h"
#include "hosts/shared/hostclock.h"
#include "hosts/shared/idlesleep.h"
#include "hosts/shared/padbuttons.h"
#include "hosts/shared/releasemodifiers.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "hosts/shared/render.h"
#include "hosts/shared/scaling.h"
#include "hosts/shared/screenwatch.h"
#include "hosts/shared/soundlog.h"
#include "hosts/web/page_events.h"
#include "hosts/web/web_audio.h"
#include "hosts/web/web_keys.h"
#include "hosts/web/web_round_watch.h"

// ---- The page's side ------------------------------------------------------------------------

// Seconds since local midnight by the browser's clock.
EM_JS(double, qx_local_seconds, (), {
  const d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});

// Takes the oldest page event: false when there is none. `type` gets its name (page_events.h),
// `code` the key's place name, `info` the typed character (-1 for none), whether it repeats,
// whether Alt was held, and a pad's and its button's number.
EM_JS(int, qx_take_event, (char* type, int typeSize, char* code, int codeSize, int* info), {
  const e = QX.events.take();
  if (!e) return 0;
  stringToUTF8(String(e.kind), type, typeSize);
  stringToUTF8(e.code || "", code, codeSize);
  HEAP32[info >> 2] = e.character;
  HEAP32[(info >> 2) + 1] = e.repeat ? 1 : 0;
  HEAP32[(info >> 2) + 2] = e.alt ? 1 : 0;
  HEAP32[(info >> 2) + 3] = e.pad | 0;
  HEAP32[(info >> 2) + 4] = e.button | 0;
  return 1;
});

// Sleeps until a page event or `ms` milliseconds (for ever when negative).
EM_JS(void, qx_sleep, (int ms), {
  Asyncify.handleSleep(function(wakeUp) { QX.events.sleep(ms, wakeUp); });
});

EM_JS(void, qx_show_frame, (const unsigned char* rgba, int width, int height), {
  QX.canvas.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

// The page's drawing area in device pixels.
EM_JS(void, qx_window_size, (int* size), {
  const s = QX.canvas.windowSize();
  HEAP32[size >> 2] = s[0];
  HEAP32[(size >> 2) + 1] = s[1];
});

EM_JS(void, qx_place_picture, (int x, int y, int width, int height), {
  QX.canvas.place(x, y, width, height);
});

// One entry of the speaker's timetable as the scripted runner's sound log writes it, and whether
// it was queued before its start, for the page's tests.
EM_JS(void, qx_sound_logged, (const char* logLine, int ahead), {
  QX.watch.sound(UTF8ToString(logLine), ahead !== 0);
});

// Where the game is, for the page's tests: waiting for a key or not, how many page events it has
// taken, whether something on the screen blinks, whether a Shift key counts as held.
EM_JS(void, qx_status, (int waitingForKey, int eventsTaken, int blinking, int shiftHeld), {
  QX.events.status(waitingForKey !== 0, eventsTaken, blinking !== 0, shiftHeld !== 0);
});

// Listen for game pads or stop: while not listening the page neither asks the browser for its
// pads nor keeps the listeners that make the browser poll them.
EM_JS(void, qx_pads_listen, (int listen), { QX.pads.listen(listen !== 0); });

EM_JS(void, qx_report, (const char* message), { QX.report(UTF8ToString(message)); });

EM_JS(int, qx_canvas_ready, (), { return QX.canvas.ready() ? 1 : 0; });

namespace hosts::web {

namespace {

// The longest single sleep; the loop around it just sleeps again.
constexpr int kLongestSleepMs = 60000;

constexpr std::uint8_t kShiftBits = pc::lockbit::LeftShift | pc::lockbit::RightShift;

// The frame as the canvas takes it: R, G, B, A bytes.
void ToRgba(const Frame& frame, std::vector<std::uint8_t>& rgba) {
  rgba.resize(frame.pixels.size() * 4);
  std::uint8_t* out = rgba.data();
  for (std::uint32_t p : frame.pixels) {
    *out++ = static_cast<std::uint8_t>(p >> 16);
    *out++ = static_cast<std::uint8_t>(p >> 8);
    *out++ = static_cast<std::uint8_t>(p);
    *out++ = 255;
  }
}

// The frame the page's test hook reads: the display with blinking things in their visible
// phase, at its own resolution.
Frame snapshotFrame;
std::vector<std::uint8_t> snapshotRgba;

}  // namespace

struct WebHost::State {
  // Machine time: the page's monotonic clock (in microseconds) from the local time at start.
  HostClock clock{pc::SecondsToCycles(qx_local_seconds()), 1000000,
                  MicrosecondsReading(emscripten_get_now())};
  bool graphics = false;

  Frame frame;
  std::vector<std::uint8_t> rgba;
  ScreenWatch screen;
  int shownWidth = 0;
  int shownHeight = 0;
  bool mustPlace = true;  // the window changed: place the picture again
  int eventsTaken = 0;
  PadButtons pads;  // game pads and buzzers as team keys
  bool padsListened = false;  // what the page was last told
  RoundWatch rounds;  // the page asks before it closes once a game is under way

  pc::Cycles Now() { return clock.At(MicrosecondsReading(emscripten_get_now())); }

  void Present(bool blinkOn);
  void TakeEvents();
  void HandleKeyDown(const char* code, int character, bool repeat, bool alt);
  void Schedule(const pc::SoundEntry& entry);
  void TellPadsListen() {
    const bool listen = pads.Listening();
    if (listen != padsListened) qx_pads_listen(listen ? 1 : 0);
    padsListened = listen;
  }
  void ReportStatus(bool waitingForKey) const {
    qx_status(waitingForKey ? 1 : 0, eventsTaken, BlinkShows(pc::M().video) ? 1 : 0,
              (pc::M().keyboard.lockState & kShiftBits) != 0 ? 1 : 0);
  }
};

void WebHost::State::Present(bool blinkOn) {
  // Rendered only when the picture changed.
  bool resized = false;
  if (screen.Changed(pc::M().video, blinkOn)) {
    RenderFrame(pc::M().video, blinkOn, frame);
    if (frame.width <= 0 || frame.height <= 0) return;
    ToRgba(frame, rgba);
    qx_show_frame(rgba.data(), frame.width, frame.height);
    screen.MarkShown();
    resized = frame.width != shownWidth || frame.height != shownHeight;
    shownWidth = frame.width;
    shownHeight = frame.height;
  }
  if (resized || mustPlace) {
    int size[2] = {0, 0};
    qx_window_size(size);
    const ScreenRect r = PictureRect(size[0], size[1], shownWidth, shownHeight);
    qx_place_picture(r.x, r.y, r.width, r.height);
    mustPlace = false;
  }
}

void WebHost::State::HandleKeyDown(const char* code, int character, bool repeat, bool alt) {
  // Alt+Enter is the host's own, as on the desktop: full-screen or not (the page does it).
  if (alt && (std::strcmp(code, "Enter") == 0 || std::strcmp(code, "NumpadEnter") == 0)) return;
  const std::optional<pc::KeyId> physical = KeyForCode(code);
  if (repeat && physical && IsLockKey(*physical)) return;
  pc::Keyboard& keyboard = pc::M().keyboard;
  const bool shiftHeld = (keyboard.lockState & kShiftBits) != 0;
  DeliverKeyStroke(keyboard, KeyStrokeForWebKey(code, character, shiftHeld));
}

void WebHost::State::TakeEvents() {
  char type[32];
  char code[64];
  int info[5];
  while (qx_take_event(type, sizeof type, code, sizeof code, info) != 0) {
    ++eventsTaken;
    switch (PageEventNamed(type)) {
      case PageEvent::KeyDown:
        HandleKeyDown(code, info[0], info[1] != 0, info[2] != 0);
        break;
      case PageEvent::KeyUp:
        if (auto key = KeyForCode(code)) pc::M().keyboard.KeyUp(*key);
        break;
      case PageEvent::FocusLost:
        ReleaseModifiers(pc::M().keyboard);
        break;
      case PageEvent::Layout:
        mustPlace = true;
        break;
      case PageEvent::PadButton:
        if (const std::optional<KeyStroke> stroke = pads.ButtonDown(info[3], info[4])) {
          DeliverKeyStroke(pc::M().keyboard, *stroke);
        }
        break;
      case PageEvent::Other:
        break;  // anything else the page may send is not for the PC
    }
  }
}

// Each entry of the speaker's timetable goes to the page, with its sound-log line.
void WebHost::State::Schedule(const pc::SoundEntry& entry) {
  const pc::Cycles startCycles = clock.StartCycles();
  const std::string line = SoundLogLine(entry, startCycles);
  const pc::Cycles now = Now();
  qx_sound_logged(line.c_str(), entry.start > now ? 1 : 0);
  PlayOnPage(entry, now);
}

// ---- The host -------------------------------------------------------------------------------

WebHost::WebHost() : state_(std::make_unique<State>()) {
  state_->graphics = qx_canvas_ready() != 0;
  AddGameEventListener(&state_->pads);
  AddGameEventListener(&state_->rounds);
}

WebHost::~WebHost() {
  RemoveGameEventListener(&state_->rounds);
  RemoveGameEventListener(&state_->pads);
  if (pc::M().host == this) pc::M().host = nullptr;
}

pc::Cycles WebHost::Now() { return state_->Now(); }

void WebHost::Sound(const pc::SoundEntry& entry) { state_->Schedule(entry); }

bool WebHost::ColorGraphicsAvailable() { return state_->graphics; }

void WebHost::ReportToUser(const std::string& message) { qx_report(message.c_str()); }

void WebHost::Idle(pc::IdleReason reason, pc::Cycles until) {
  State& s = *state_;
  for (;;) {
    s.TakeEvents();
    const pc::Cycles now = s.Now();
    s.Present(BlinkOnAt(now));

    const bool waitingForKey = reason == pc::IdleReason::Key;
    if (waitingForKey ? pc::M().keyboard.Waiting() : now >= until) return;

    // Sleep until the wait is over, the blink phase turns, or a page event.
    const int sleepMs =
        IdleSleepMs(now, IdleWakeAt(reason, until, pc::M().video, now), kLongestSleepMs);
    s.TellPadsListen();
    s.ReportStatus(waitingForKey);
    qx_sleep(sleepMs);
    s.ReportStatus(false);
  }
}

}  // namespace hosts::web

// ---- Test hook: the frame as the headless runner's snapshot shows it -------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE const unsigned char* qx_snapshot() {
  hosts::RenderFrame(pc::M().video, true, hosts::web::snapshotFrame);
  hosts::web::ToRgba(hosts::web::snapshotFrame, hosts::web::snapshotRgba);
  return hosts::web::snapshotRgba.data();
}
EMSCRIPTEN_KEEPALIVE int qx_snapshot_width() { return hosts::web::snapshotFrame.width; }
EMSCRIPTEN_KEEPALIVE int qx_snapshot_height() { return hosts::web::snapshotFrame.height; }

}  // extern "C"
