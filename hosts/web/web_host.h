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

namespace hosts::web {

class WebHost : public pc::Host {
 public:
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  pc::Cycles Now() override;
  void Idle(pc::IdleReason reason, pc::Cycles until) override;
  bool ColorGraphicsAvailable() override;
  void ReportToUser(const std::string& message) override;
  void Sound(const pc::SoundEntry& entry) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace hosts::web
