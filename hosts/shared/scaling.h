// Where the emulated screen goes in the host's window: the picture keeps the 4:3 shape of the
// PC's display (a 320x200 pixel is 5:6, and a 640x400 text frame fills 4:3 the same way), sits
// centred between black bars and is as large as the window allows. Whole-number scale factors
// (every frame pixel the same size on screen) win when they come close to that size.
// Sharp scaling: the frame is first enlarged by whole factors, each pixel a block of the same
// size, and that picture is then smoothed down into the rectangle. The factors are rounded up
// (at least 2), and raised further where needed, so that a smooth (bilinear) step down still
// draws every frame pixel with a core of at least one screen pixel of its own colour: edges stay
// crisp, and every stroke is as wide as every other.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

namespace hosts {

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

// The picture rectangle and the two whole factors of the first step, across (factorX) and down
// (factorY). Where the rectangle is a whole multiple of the frame, the factor is that multiple
// and no smoothing is needed; otherwise it is the smallest factor, at least the size ratio
// rounded up and at least 2, with which every frame pixel keeps a solid core (up to
// kLargestSharpFactor). A rectangle smaller than the frame takes factor 1.
inline constexpr int kLargestSharpFactor = 8;
struct SharpScale {
  ScreenRect rect;
  int factorX = 1;
  int factorY = 1;
  friend bool operator==(const SharpScale&, const SharpScale&) = default;
};
SharpScale SharpScaling(int windowWidth, int windowHeight, int frameWidth, int frameHeight);

// Along one axis: whether `frameLength` pixels, each enlarged to `factor` texels and then
// smoothed into `pictureLength` screen pixels the way a bilinear filter does it (screen pixel
// centres mapped onto texel centres), all keep at least one screen pixel of their own colour
// alone.
bool EveryPixelHasSolidCore(int pictureLength, int frameLength, int factor);

// The picture of sharp scaling: `pixels` (width x height, 0x00RRGGBB, row after row) enlarged by
// the whole factors and smoothed (bilinear, pixel centres on pixel centres) into
// outWidth x outHeight pixels, written into `out` row after row, `outPitch` pixels apart. The
// enlarged frame is never made: each screen pixel blends at most four frame pixels by the
// weights the enlarged frame would give them. Nothing is written when a size is not positive or
// a factor is below 1.
// Only the screen rows from `fromRow` up to (not including) `toRow` are written, so that parts
// of one picture can be made side by side.
void ScaleSharp(const std::uint32_t* pixels, int width, int height, int factorX, int factorY,
                std::uint32_t* out, int outWidth, int outHeight, int outPitch, int fromRow = 0,
                int toRow = std::numeric_limits<int>::max());

}  // namespace hosts
