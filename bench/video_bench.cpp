// Speed of the display: a flood fill of the whole graphics screen, and turning each mode's
// display state into a frame.
#include <benchmark/benchmark.h>

#include <cstring>

#include "pc/host.h"
#include "pc/machine.h"
#include "hosts/shared/render.h"

namespace {

// A host that never waits: the display services do not idle.
class StillHost : public pc::Host {
 public:
  pc::Cycles Now() override { return 0; }
  void Idle(pc::IdleReason, pc::Cycles) override {}
  bool ColorGraphicsAvailable() override { return true; }
  void ReportToUser(const std::string&) override {}
};

StillHost host;

void BM_FloodFillWholeScreen(benchmark::State& state) {
  pc::PowerOn(host);
  pc::SetGraphicsMode();
  int paint = 1;
  for (auto _ : state) {
    pc::FloodFill(160, 100, paint, 3);  // every pixel but the border colour's: the whole screen
    paint = paint == 1 ? 2 : 1;
    benchmark::DoNotOptimize(pc::VideoMemory()[0]);
  }
  state.SetItemsProcessed(state.iterations() * pc::kScreenWidth * pc::kScreenHeight);
}
BENCHMARK(BM_FloodFillWholeScreen);

void BM_FloodFillBoardCell(benchmark::State& state) {
  // A cell of the board: a 49x29 outline in colour 0 on white, filled in its colour and back.
  pc::PowerOn(host);
  pc::SetGraphicsMode();
  pc::FloodFill(0, 0, 3, 1);
  pc::DrawLine(10, 40, 60, 70, 0, true);
  int paint = 1;
  for (auto _ : state) {
    pc::FloodFill(30, 50, paint, 0);
    paint = paint == 1 ? 2 : 1;
  }
}
BENCHMARK(BM_FloodFillBoardCell);

void BM_RenderTextFrame(benchmark::State& state) {
  pc::PowerOn(host);
  pc::SetTextMode();
  for (int i = 0; i < 2000; ++i) pc::PrintText(std::string(1, char(32 + i % 200)), false);
  hosts::Frame frame;
  bool blinkOn = false;
  for (auto _ : state) {
    hosts::RenderFrame(pc::M().video, blinkOn, frame);
    blinkOn = !blinkOn;
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_RenderTextFrame);

void BM_RenderGraphicsFrame(benchmark::State& state) {
  pc::PowerOn(host);
  pc::SetGraphicsMode();
  for (int i = 0; i < pc::kVideoMemoryBytes; ++i) pc::VideoMemory()[i] = std::uint8_t(i * 37);
  hosts::Frame frame;
  for (auto _ : state) {
    hosts::RenderFrame(pc::M().video, true, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_RenderGraphicsFrame);

}  // namespace

BENCHMARK_MAIN();
