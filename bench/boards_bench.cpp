// Cost of the teachers' boards at the limit of 100 extra boards: checking and installing them all
// at start, and building the last one, which reads every board before it through the library's
// one read position (a round start with the chooser at the end of the list).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/gamestate.h"
#include "board/board.h"
#include "board/boardstore.h"
#include "board/teacherboards.h"

namespace {

std::vector<game::BoardFileText> HundredBoards() {
  std::vector<game::BoardFileText> files;
  for (int n = 0; n < game::kMaxExtraBoards; ++n) {
    const std::string name = "B" + std::to_string(1000 + n);
    std::string text = "name: " + name + "\ndaily double: row 4, column 3\n";
    for (int c = 1; c <= 6; ++c) {
      text += "category: TOPIC " + std::to_string(c) + "\n";
      for (int r = 1; r <= 5; ++r) {
        text += std::to_string(r * 100) + ": THE CLUE OF COLUMN " + std::to_string(c) + " ROW " +
                std::to_string(r) + " | What is the answer?\n";
      }
    }
    files.push_back({name + ".board", text + "final: THE LAST CLUE | What is the end?\n"});
  }
  return files;
}

void BM_LoadHundredTeacherBoards(benchmark::State& state) {
  const std::vector<game::BoardFileText> files = HundredBoards();
  for (auto _ : state) {
    game::TeacherBoardsReport report = game::LoadTeacherBoardTexts(files);
    benchmark::DoNotOptimize(report);
  }
  // The store of the extra boards: seven pieces of a 1,002-character record each.
  state.counters["store_bytes"] = game::kMaxExtraBoards * game::kBoardRecordLength;
  game::InstallExtraBoards({});
}
BENCHMARK(BM_LoadHundredTeacherBoards)->Unit(benchmark::kMillisecond);

void BM_BuildLastOfHundredExtraBoards(benchmark::State& state) {
  game::LoadTeacherBoardTexts(HundredBoards());
  game::ResetBoardLibrary();
  for (int i = 0; i < game::kGlyphIndexEntries; ++i) game::ReadGlyphIndexEntry();
  game::game.chosenBoard = static_cast<std::int16_t>(game::LibraryBoardCount() - 1);
  for (auto _ : state) {
    game::RewindBoardLibrary();
    game::BuildBoard();
    benchmark::DoNotOptimize(game::game.board);
  }
  game::InstallExtraBoards({});
}
BENCHMARK(BM_BuildLastOfHundredExtraBoards);

}  // namespace

BENCHMARK_MAIN();
