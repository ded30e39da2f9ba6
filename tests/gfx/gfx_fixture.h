// Shared pieces of the graphics tests: a powered-on machine in the graphics mode on a test host
// that keeps a copy of the screen whenever the program pauses, and helpers to read pixels and
// shapes out of screen copies.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/gamestate.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "tests/support/fake_host.h"

namespace gfx_test {

using ScreenCopy = std::array<std::uint8_t, pc::kVideoMemoryBytes>;

inline ScreenCopy CopyScreen() { return pc::M().video.memory; }

inline int PixelOf(const ScreenCopy& screen, int x, int y) {
  return (screen[pc::PixelRowOffset(y) + x / 4] >> (6 - 2 * (x % 4))) & 3;
}

inline int Pixel(int x, int y) { return PixelOf(pc::M().video.memory, x, y); }

inline void FillScreen(int colour) {
  for (int y = 0; y < pc::kScreenHeight; ++y)
    for (int x = 0; x < pc::kScreenWidth; ++x) pc::WritePixel(pc::M().video, x, y, colour);
}

// The pixels of `screen` that differ from `before`, as (x, y).
inline std::vector<std::pair<int, int>> ChangedPixels(const ScreenCopy& before,
                                                      const ScreenCopy& after) {
  std::vector<std::pair<int, int>> changed;
  for (int y = 0; y < pc::kScreenHeight; ++y)
    for (int x = 0; x < pc::kScreenWidth; ++x)
      if (PixelOf(before, x, y) != PixelOf(after, x, y)) changed.push_back({x, y});
  return changed;
}

// The shape around (x, y): every pixel reachable through horizontal and vertical neighbours
// that are not of colour `border`, one flag per pixel (row after row).
inline std::vector<bool> ShapeAround(const ScreenCopy& screen, int x, int y, int border) {
  std::vector<bool> shape(pc::kScreenWidth * pc::kScreenHeight, false);
  if (PixelOf(screen, x, y) == border) return shape;
  std::vector<std::pair<int, int>> stack{{x, y}};
  shape[y * pc::kScreenWidth + x] = true;
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int d = 0; d < 4; ++d) {
      const int nx = px + dx[d], ny = py + dy[d];
      if (nx < 0 || ny < 0 || nx >= pc::kScreenWidth || ny >= pc::kScreenHeight) continue;
      if (shape[ny * pc::kScreenWidth + nx] || PixelOf(screen, nx, ny) == border) continue;
      shape[ny * pc::kScreenWidth + nx] = true;
      stack.push_back({nx, ny});
    }
  }
  return shape;
}

// A test host that keeps a copy of the screen each time the program pauses on the clock.
class ScreenKeepingHost : public testing_support::FakeHost {
 public:
  using FakeHost::FakeHost;
  std::vector<ScreenCopy> pauses;

  void Idle(pc::IdleReason reason, pc::Cycles until) override {
    if (reason == pc::IdleReason::Timer) pauses.push_back(CopyScreen());
    FakeHost::Idle(reason, until);
  }
};

// The machine powered on in the graphics mode, sound off, with the picture files beside the
// test program.
class GraphicsTest : public ::testing::Test {
 protected:
  explicit GraphicsTest(pc::Cycles start = pc::SecondsToCycles(9 * 3600.0)) : host(start) {}

  void SetUp() override {
    pc::PowerOn(host);
    pc::SetPictureDirectory(QX_BIN_DIR);
    pc::SetGraphicsMode();
    game::game = game::GameState{};
    game::game.soundSwitch = "OFF";
  }

  ScreenKeepingHost host;
};

}  // namespace gfx_test
