// The browser host: the emulated PC in a web page (built with Emscripten). The picture goes to
// the page's canvas at the display's own resolution, drawn only when it changed, and the page
// scales it crisp into the window in its 4:3 shape; the page's key events go into the PC's
// keyboard; the speaker's timetable goes to the page's audio output (web_audio.h), which plays
// the synthesiser's sound once a key has been pressed (the browser allows no sound before);
// whenever the program idles, the host sleeps (Asyncify) until a page event or a timer wakes it.
#pragma once
#include <memory>
#include <string>

#include "pc/host.h"

namespace pc {

class WebHost : public Host {
 public:
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  Cycles Now() override;
  void Idle(IdleReason reason, Cycles until) override;
  bool ColorGraphicsAvailable() override;
  void ReportToUser(const std::string& message) override;
  void Sound(const SoundEntry& entry) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pc
