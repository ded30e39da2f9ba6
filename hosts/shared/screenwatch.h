// The changed-screen check: whether the picture of the display would differ from the one last
// shown, without rendering it. It keeps a copy of what the picture is made from (the display
// memory the mode shows, the mode, the text cursor while it shows, the graphics colours, and
// the blink phase while something blinks) and compares that: a few kilobytes, where a rendered
// frame is a megabyte.
#pragma once
#include <array>
#include <cstdint>

#include "pc/video.h"

namespace hosts {

class ScreenWatch {
 public:
  // Looks at the display as it would be shown with blinking things in phase `blinkOn`; true
  // when its picture would differ from the one last marked shown (or none was).
  bool Changed(const pc::Video& video, bool blinkOn);

  // The display last looked at is on the screen now.
  void MarkShown();

  // Nothing counts as shown: the next look sees a change (a new window or canvas).
  void Forget() { hasShown_ = false; }

 private:
  struct Picture {
    // The part the mode shows; 0 elsewhere.
    std::array<std::uint8_t, pc::kVideoMemoryBytes> memory{};
    pc::VideoMode mode = pc::VideoMode::Text80;
    bool cursorShows = false;
    int cursorRow = 0;
    int cursorColumn = 0;
    std::uint8_t background = 0;
    std::uint8_t palette = 0;
    bool blinkOn = false;

    bool operator==(const Picture&) const = default;
  };

  Picture looked_;
  Picture shown_;
  bool hasShown_ = false;
};

}  // namespace hosts
