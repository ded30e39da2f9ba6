// The desktop host: the emulated PC in an SDL2 window. It opens full-screen on the desktop
// (Alt+Enter switches to a resizable window and back), shows the display in its 4:3 shape with
// every PC pixel the same size (sharp scaling), feeds the keys into the PC's keyboard, plays the
// speaker's timetable as a square wave on the audio device's own clock, and sleeps in the
// window's event wait whenever the program idles. The audio device is opened once the first
// picture shows, closed after a quiet while and opened again for the next sound. Closing the
// window ends the program. Without a display it reports that colour graphics are missing;
// without an audio device it says so in one line and the game runs silently with the same
// timing, looking for the device again at later sounds (sdl_audio.h).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "hosts/shared/sidebars.h"
#include "pc/host.h"

namespace hosts::desktop {

class SdlHost : public pc::Host {
 public:
  // Full-screen at start, or in a window when `startFullScreen` is false.
  explicit SdlHost(bool startFullScreen = true);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  pc::Cycles Now() override;
  void Idle(pc::IdleReason reason, pc::Cycles until) override;
  bool ColorGraphicsAvailable() override;
  void ReportToUser(const std::string& message) override;
  void Sound(const pc::SoundEntry& entry) override;

  // Input besides the keyboard (the classroom's phones): `deliver` runs at the idle point each
  // time the host looks at its events, and puts what came into the PC's keyboard.
  void SetExtraInput(std::function<void()> deliver);
  // Ends the idle point's wait at once, from any thread, so that the extra input is delivered.
  static void WakeFromAnyThread();
  // The window's title (the game's name alone by default).
  void SetWindowTitle(const std::string& title);
  // Lines of text in the bars beside the picture of a wider window (the teams' scores); none by
  // default. From any thread: an idle host wakes and draws them with the picture.
  void SetSideBarLines(std::vector<SideBarLine> lines);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace hosts::desktop
