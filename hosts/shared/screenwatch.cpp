// The changed-screen check: what the picture is made from, compared with what was shown.
#include "hosts/shared/screenwatch.h"

#include <algorithm>

#include "hosts/shared/blink.h"

namespace hosts {

bool ScreenWatch::Changed(const pc::Video& video, bool blinkOn) {
  Picture& p = looked_;
  const bool text = video.mode == pc::VideoMode::Text80;
  // Text shows the first page's cells; graphics both halves of the rows.
  const std::size_t used =
      text ? std::size_t{pc::kTextColumns} * pc::kTextRows * 2 : pc::kVideoMemoryBytes;
  std::copy_n(video.memory.begin(), used, p.memory.begin());
  std::fill(p.memory.begin() + used, p.memory.end(), std::uint8_t{0});
  p.mode = video.mode;
  p.cursorShows = text && video.cursorVisible;
  p.cursorRow = p.cursorShows ? video.cursorRow : 0;
  p.cursorColumn = p.cursorShows ? video.cursorColumn : 0;
  p.background = text ? 0 : video.background;
  p.palette = text ? 0 : video.palette;
  p.blinkOn = blinkOn && BlinkShows(video);
  return !hasShown_ || !(p == shown_);
}

void ScreenWatch::MarkShown() {
  shown_ = looked_;
  hasShown_ = true;
}

}  // namespace hosts
