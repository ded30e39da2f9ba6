// The changed-screen check against the rendered picture: whenever it says "unchanged", the
// picture rendered now equals the one shown; a change anywhere the picture is made from is
// seen, and changes the picture does not show are not.
#include "hosts/shared/screenwatch.h"

#include <gtest/gtest.h>

#include <functional>

#include "hosts/shared/render.h"

namespace {

using pc::Video;
using pc::VideoMode;

// Runs a table of display changes, each putting one screen through the same steps: mark it shown,
// alter it or its blink phase, then ask both the watch and the renderer whether anything differs.
// Both answers are held to the same expected flag, so a wrong expectation in the table fails just
// as a wrong watch does. The builders supply the starting screens, and each case works on its own
// copy with its own watch, so no state passes between cases.
Video TextScreen(bool cursor) {
  Video video;
  for (int i = 0; i < pc::kTextColumns * pc::kTextRows * 2; i += 2) {
    // Even bytes hold characters and odd bytes attributes, so i / 2 is the cell number. Cell 1999
    // gets 'a' + 1999 % 26 = 'x', which is why writing '#' there is a real change.
    video.memory[i] = 'a' + (i / 2) % 26;
    video.memory[i + 1] = 0x07;
  }
  video.cursorVisible = cursor;
  video.cursorRow = 5;
  video.cursorColumn = 9;
  return video;
}

Video BlinkingCell() {
  Video video = TextScreen(false);
  // Byte 1 is the attribute of cell 0; 0x87 is the usual 0x07 with the top bit, the blink bit,
  // added.
  video.memory[1] = 0x87;  // the first cell blinks
  return video;
}

Video GraphicsScreen() {
  Video video;
  video.mode = VideoMode::Graphics320;
  video.cursorVisible = false;
  // Pixels lie on the diagonal x = y, so (319, 199) is still undrawn when the pixel case writes to
  // it.
  for (int y = 0; y < pc::kScreenHeight; y += 3) pc::WritePixel(video, y, y, 1 + y % 3);
  return video;
}

TEST(ScreenWatch, SeesWhatThePictureShowsAndOnlyThat) {
  const struct {
    const char* name;
    Video before;
    std::function<void(Video&)> change;
    bool blinkBefore, blinkAfter;
    bool changed;
  } cases[] = {
      {"nothing", TextScreen(false), [](Video&) {}, true, true, false},
      {"a character", TextScreen(false), [](Video& v) { v.memory[2 * 1999] = '#'; }, true, true,
       true},
      {"a colour", TextScreen(false), [](Video& v) { v.memory[1] = 0x1E; }, true, true, true},
      {"text memory past the page", TextScreen(false), [](Video& v) { v.memory[4000] = 'x'; },
       true, true, false},
      {"the shown cursor moves", TextScreen(true), [](Video& v) { v.cursorColumn = 10; }, true,
       true, true},
      {"the hidden cursor moves", TextScreen(false), [](Video& v) { v.cursorColumn = 10; }, true,
       true, false},
      {"the cursor shows", TextScreen(false), [](Video& v) { v.cursorVisible = true; }, true,
       true, true},
      {"blink phase with the cursor", TextScreen(true), [](Video&) {}, true, false, true},
      {"blink phase with a blinking cell", BlinkingCell(), [](Video&) {}, true, false, true},
      {"blink phase with nothing blinking", TextScreen(false), [](Video&) {}, true, false, false},
      {"graphics colours in text mode", TextScreen(false),
       [](Video& v) { v.palette = 0; v.background = 4; }, true, true, false},
      {"to graphics mode", TextScreen(false), [](Video& v) { v.mode = VideoMode::Graphics320; },
       true, true, true},
      {"a pixel", GraphicsScreen(), [](Video& v) { pc::WritePixel(v, 319, 199, 3); }, true, true,
       true},
      {"the palette", GraphicsScreen(), [](Video& v) { v.palette = 0; }, true, true, true},
      {"the background", GraphicsScreen(), [](Video& v) { v.background = 9; }, true, true, true},
      {"the cursor in graphics mode", GraphicsScreen(),
       [](Video& v) { v.cursorRow = 20; v.cursorVisible = true; }, true, true, false},
      {"blink phase in graphics mode", GraphicsScreen(), [](Video&) {}, true, false, false},
  };
  for (const auto& c : cases) {
    hosts::ScreenWatch watch;
    Video video = c.before;
    // This call has to precede MarkShown, which takes no display itself and so relies on the one
    // examined here.
    ASSERT_TRUE(watch.Changed(video, c.blinkBefore)) << c.name << ": nothing was shown yet";
    watch.MarkShown();
    hosts::Frame shown, now;
    // The reference frame must be rendered before the change is applied, because the change edits
    // the same video in place.
    hosts::RenderFrame(video, c.blinkBefore, shown);

    c.change(video);
    const bool changed = watch.Changed(video, c.blinkAfter);
    EXPECT_EQ(changed, c.changed) << c.name;
    hosts::RenderFrame(video, c.blinkAfter, now);
    // The width is compared too, since equal pixel data alone would not prove that the two
    // pictures have the same shape.
    const bool pictureDiffers = now.width != shown.width || now.pixels != shown.pixels;
    EXPECT_EQ(pictureDiffers, c.changed) << c.name << ": the rendered picture";

    // Once marked shown, the same display is no change; after Forget it is one again.
    watch.MarkShown();
    EXPECT_FALSE(watch.Changed(video, c.blinkAfter)) << c.name;
    watch.Forget();
    EXPECT_TRUE(watch.Changed(video, c.blinkAfter)) << c.name;
  }
}

}  // namespace
