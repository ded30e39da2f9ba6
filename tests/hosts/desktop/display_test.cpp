// The check that SDL's video driver really shows a window, and the side bars beside the picture.
#include "hosts/desktop/sdl_display.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

TEST(DisplayDriverUsable, RefusesAQuietFallbackToAnInvisibleDriver) {
  const struct {
    const char* current;
    const char* requested;
    bool usable;
  } cases[] = {
      {"x11", nullptr, true},
      {"wayland", "wayland,x11", true},
      {"KMSDRM", nullptr, true},
      {"offscreen", nullptr, false},
      {"dummy", nullptr, false},
      {"dummy", "x11", false},
      {"dummy", "dummy", true},
      {"offscreen", "x11, offscreen", true},
      {"dummy", "DUMMY", true},
      {"dummy", "dummyish", false},
      {nullptr, nullptr, false},
      {"", "x11", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.current ? c.current : "(none)") << " / "
                                    << (c.requested ? c.requested : "(unset)"));
    EXPECT_EQ(hosts::desktop::DisplayDriverUsable(c.current, c.requested), c.usable);
  }
}

}  // namespace

// The side bars drawn into a real window picture, on SDL's offscreen driver: the letters go
// into the bars only, the picture is the same with them as without, and without lines the bars
// stay black; and the host's hook wakes an idle host to draw new lines.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "hosts/desktop/sdl_host.h"
#include "hosts/shared/scaling.h"
#include "pc/machine.h"

namespace {

class OffscreenWindow : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { SDL_Quit(); }

  // The window's picture as 0x00RRGGBB words.
  static std::vector<std::uint32_t> Pixels(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface->w) * surface->h);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                      surface->pitch, SDL_PIXELFORMAT_RGB888, pixels.data(), surface->w * 4);
    for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }
};

TEST_F(OffscreenWindow, SideBarLettersGoBesideThePictureNeverIntoIt) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window's own picture, as the host's
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  constexpr int kWidth = 1280, kHeight = 720;
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  hosts::Frame frame{640, 400, std::vector<std::uint32_t>(640 * 400)};
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    frame.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
  }
  hosts::desktop::PictureMemory memory;
  ASSERT_TRUE(hosts::desktop::DrawSharpPicture(window, frame, memory, {}));
  const auto plain = Pixels(window);
  const auto lines = hosts::TeamScoreLines({{1, "ALPHA", 0}, {2, "BETA", 300}, {3, "GAMMA", -100}});
  ASSERT_TRUE(hosts::desktop::DrawSharpPicture(window, frame, memory, lines));
  const auto withBars = Pixels(window);
  ASSERT_TRUE(hosts::desktop::DrawSharpPicture(window, frame, memory, {}));
  const auto plainAgain = Pixels(window);

  const hosts::ScreenRect picture = hosts::SharpScaling(kWidth, kHeight, 640, 400).rect;
  ASSERT_GT(picture.x, 0);
  std::map<std::uint32_t, int> barColours;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
      const bool inPicture = x >= picture.x && x < picture.x + picture.width &&
                             y >= picture.y && y < picture.y + picture.height;
      if (inPicture) {
        ASSERT_EQ(withBars[at], plain[at]) << x << "," << y;
      } else {
        ASSERT_EQ(plain[at], 0u) << x << "," << y;
        ++barColours[withBars[at]];
      }
    }
  }
  EXPECT_EQ(plainAgain, plain) << "lines taken away leave the bars black again";
  // Black and the letters: the teams' colours and the scores' white, nothing else.
  std::set<std::uint32_t> expected = {0u};
  for (const hosts::SideBarLine& line : lines) {
    if (!line.text.empty()) expected.insert(line.rgb);
  }
  std::set<std::uint32_t> seen;
  for (const auto& [rgb, count] : barColours) seen.insert(rgb);
  EXPECT_EQ(seen, expected);
  SDL_DestroyWindow(window);
}

// The host idles with a long sleep; lines set from another thread wake it and are drawn at once
// (the window is closed shortly after: the picture it had then shows the lines).
TEST_F(OffscreenWindow, NewSideBarLinesWakeTheIdleHostAndAreDrawn) {
  hosts::desktop::SdlHost host(false);
  ASSERT_TRUE(host.ColorGraphicsAvailable()) << "the offscreen driver gives a window";
  pc::PowerOn(host);
  pc::HideTextCursor();  // no blinking cursor to wake the host meanwhile
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 16 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1280, 720);  // 16:9, bars of 160 beside the picture
  host.Idle(pc::IdleReason::Timer, host.Now());  // the first picture; nothing in the bars
  const auto before = Pixels(window);
  ASSERT_EQ(before.size(), 1280u * 720u);

  const auto lines = hosts::TeamScoreLines({{1, "ALPHA", 700}});
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    host.SetSideBarLines(lines);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(host.Idle(pc::IdleReason::Timer, host.Now() + pc::SecondsToCycles(30.0)),
               pc::HostClosed);
  other.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  const auto after = Pixels(window);
  ASSERT_EQ(after.size(), before.size());
  int leftBarBefore = 0, white = 0, teamColour = 0;
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 160; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * 1280 + x;
      leftBarBefore += before[at] != 0;
      white += after[at] == hosts::TextColourRgb(15);
      teamColour += after[at] == hosts::TeamRgb(1);
    }
  }
  EXPECT_EQ(leftBarBefore, 0) << "no lines, black bars";
  EXPECT_GT(teamColour, 0) << "\"ALPHA\" drawn when the lines came, before the window closed";
  EXPECT_GT(white, 0) << "the score \"700\" in white";
}

}  // namespace
