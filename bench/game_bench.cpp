// Cost of playing the game itself, on the headless host with virtual time: a whole game from the
// setup through a full board of 30 cells to Q, and the round-start steps most repeated in play
// (building a board, showing a banner).
#include <benchmark/benchmark.h>

#include "app/gamestate.h"
#include "app/program.h"
#include "board/board.h"
#include "gfx/gfx.h"
#include "hosts/script/headless_host.h"
#include "pc/machine.h"

namespace {

// Two teams, no clock, no sound; the first board; every cell opened with Enter, passed with the
// space bar at the buzz-in and at the prompt (the Daily Double panel takes one key more, so one
// more round of keys is given; the game-over menu beeps at what is left over); then Q.
void QueueWholeGame(hosts::script::HeadlessHost& host) {
  host.Key("2 q o w l s enter space z f o x e s enter space n n");
  host.Key("enter");
  for (int cell = 0; cell < 31; ++cell) host.Key("enter space space");
  host.Key("q");
}

void BM_WholeGame(benchmark::State& state) {
  for (auto _ : state) {
    hosts::script::HeadlessHost host;
    QueueWholeGame(host);
    hosts::script::HeadlessHost::RunResult result = host.Run(game::RunQuibblex);
    if (result.outcome != hosts::script::HeadlessHost::Outcome::Ended || result.status != 0) {
      state.SkipWithError("the game did not end on Q");
      break;
    }
  }
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond);

// A machine in graphics mode with the big letters loaded, for the single-step benchmarks.
struct LoadedMachine {
  hosts::script::HeadlessHost host;
  LoadedMachine() {
    pc::PowerOn(host);
    game::game = game::GameState{};
    game::ResetBoardLibrary();
    pc::SetGraphicsMode();
    game::LoadBigFont();
  }
};

void BM_BuildLastBoard(benchmark::State& state) {
  LoadedMachine machine;
  game::game.chosenBoard = game::kBoardCount - 1;
  for (auto _ : state) {
    game::RewindBoardLibrary();
    game::BuildBoard();
    benchmark::DoNotOptimize(game::game.board);
  }
}
BENCHMARK(BM_BuildLastBoard);

void BM_ShowBanner(benchmark::State& state) {
  LoadedMachine machine;
  game::game.bannerText = " QUIBBLEX     IS       OVER.  ";
  for (auto _ : state) {
    game::ShowBanner();
    benchmark::DoNotOptimize(pc::VideoMemory());
  }
}
BENCHMARK(BM_ShowBanner);

}  // namespace

BENCHMARK_MAIN();
