// Turns the display state into the picture the player sees: text mode at 640x400 in the PC
// code-page 8x16 font with the sixteen text colours (blinking cells shown or hidden by the blink
// phase, the cursor drawn when visible and in its on phase), graphics mode at 320x200 in the four
// colours the background and palette give. Used by both hosts.
#pragma once
#include <cstdint>
#include <vector>

#include "pc/video.h"

namespace hosts {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row after row
};

void RenderFrame(const pc::Video& video, bool blinkOn, Frame& frame);

// RGB of the sixteen text colours and of a graphics colour 0-3 under the background and palette.
std::uint32_t TextColourRgb(int colour);
std::uint32_t GraphicsColourRgb(const pc::Video& video, int colour);

}  // namespace hosts
