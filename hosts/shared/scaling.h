// Where the emulated screen goes in the host's window: the picture keeps the 4:3 shape of the
// PC's display (a 320x200 pixel is 5:6, and a 640x400 text frame fills 4:3 the same way), sits
// centred between black bars and is as large as the window allows. Whole-number scale factors
// (every frame pixel the same size on screen) win when they come close to that size.
// Sharp scaling: the frame is first enlarged by whole factors, each pixel a block of the same
// size, and that picture is then smoothed into the rectangle; edges stay crisp and every stroke
// as wide as every other.
#pragma once
#include <cstdint>
#include <vector>

namespace pc {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The whole-number picture is taken when its height is at least this share of the largest
// 4:3 picture's height.
inline constexpr int kCrispShareEighths = 7;

// The rectangle, in window pixels, that a frame of frameWidth x frameHeight pixels is drawn
// into. Empty when the window or the frame has no area.
ScreenRect PictureRect(int windowWidth, int windowHeight, int frameWidth, int frameHeight);

// The picture rectangle and the two whole factors of the first step: the largest that keep the
// enlarged frame within the rectangle across (factorX) and down (factorY), at least 1. When the
// rectangle is a whole multiple of the frame, the enlarged frame is the picture itself.
struct SharpScale {
  ScreenRect rect;
  int factorX = 1;
  int factorY = 1;
  friend bool operator==(const SharpScale&, const SharpScale&) = default;
};
SharpScale SharpScaling(int windowWidth, int windowHeight, int frameWidth, int frameHeight);

// `pixels` (width x height, row after row) with every pixel made a factorX x factorY block:
// (width * factorX) x (height * factorY) pixels into `out`.
void EnlargeWhole(const std::vector<std::uint32_t>& pixels, int width, int height, int factorX,
                  int factorY, std::vector<std::uint32_t>& out);

}  // namespace pc
