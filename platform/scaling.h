// Where the emulated screen goes in the host's window: the picture keeps the 4:3 shape of the
// PC's display (a 320x200 pixel is 5:6, and a 640x400 text frame fills 4:3 the same way), sits
// centred between black bars and is as large as the window allows. Whole-number scale factors
// (every frame pixel the same size on screen) win when they come close to that size.
#pragma once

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

}  // namespace pc
