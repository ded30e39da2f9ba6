// Whole games run in this process on the headless host, for what a script cannot reach: boards
// from a test-only store (Daily Double digits that name no cell), teachers' boards installed or
// asked for by a host, the exact pixels of a team's name after the buzz-in, and the stack depth
// over a thousand rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/gamestate.h"
#include "app/program.h"
#include "board/board.h"
#include "board/boardstore.h"
#include "board/teacherboards.h"
#include "gfx/gfx.h"
#include "hosts/script/headless_host.h"
#include "pc/machine.h"

namespace {

// Three teams: A ALPHA, B BETA, C GAMMA; no clock; no sound. The run then waits in the chooser.
const char kSetupKeys[] =
    "3 a a l p h a enter space b b e t a enter space c g a m m a enter space n n";

hosts::script::HeadlessHost::RunResult RunGame(hosts::script::HeadlessHost& host) {
  return host.Run([](pc::Host& h) { return game::RunQuibblex(h); });
}

// ---- Daily Double digits -----------------------------------------------------------------

class DailyDoubleDigits : public testing::Test {
 protected:
  void TearDown() override { game::InstallBuiltInBoardStore(); }

  // Installs the built-in store with the first board's Daily Double digits replaced; the first
  // two characters of its first piece are the row digit, then the column digit.
  static void InstallDigits(char column, char row) {
    game::BoardStoreImage store = game::kBuiltInBoardStore;
    store.pieces[0][0][0] = row;
    store.pieces[0][0][1] = column;
    game::InstallBoardStoreForTesting(store);
  }

  // Plays the whole first board with Enter, team A and the space bar, and notes after each
  // answer whether the Daily Double panel had been shown (it is the only eight-line panel).
  static std::vector<bool> PanelShownPerTurn(hosts::script::HeadlessHost::RunResult& result) {
    hosts::script::HeadlessHost host;
    host.Key(kSetupKeys);
    host.Key("enter");
    std::vector<bool> shown;
    for (int turn = 1; turn <= 30; ++turn) {
      host.Key("enter");
      host.At([&shown] { shown.push_back(game::game.panel.lineCount == 8); });
      host.Key("a space");
    }
    host.Key("q");
    result = RunGame(host);
    return shown;
  }
};

TEST_F(DailyDoubleDigits, DigitsNamingNoCellGiveNoDailyDouble) {
  const struct {
    char column, row;
  } kNoCell[] = {{'7', '1'}, {'8', '5'}, {'9', '2'}, {'1', '6'}, {'6', '9'}, {'7', '6'}};
  for (const auto& digits : kNoCell) {
    SCOPED_TRACE(std::string("column ") + digits.column + ", row " + digits.row);
    InstallDigits(digits.column, digits.row);
    hosts::script::HeadlessHost::RunResult result;
    const std::vector<bool> shown = PanelShownPerTurn(result);
    // Every turn went straight to the answer, and the board ran to the game-over menu.
    EXPECT_EQ(result.outcome, hosts::script::HeadlessHost::Outcome::Ended);
    EXPECT_EQ(game::ProgramEndPlace(), "Q in the game-over menu");
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 0);
  }
}

TEST_F(DailyDoubleDigits, ZeroAndNonDigitsStandForThree) {
  // Column 3, row 3 is the eleventh cell of the cursor's walk over a board played with Enter.
  InstallDigits('0', ' ');
  hosts::script::HeadlessHost host;
  host.Key(kSetupKeys);
  host.Key("enter");
  std::vector<int> panelLines;
  for (int turn = 1; turn <= 11; ++turn) {
    host.Key("enter");
    host.At([&panelLines] { panelLines.push_back(game::game.panel.lineCount); });
    // On the Daily Double the X dismisses its panel; elsewhere the buzz-in drops it.
    host.Key("x a space");
  }
  host.Key("f4");
  const auto result = RunGame(host);
  EXPECT_EQ(result.outcome, hosts::script::HeadlessHost::Outcome::Ended);
  ASSERT_EQ(panelLines.size(), 11u);
  EXPECT_EQ(panelLines[9], 6);   // the setup's last panel
  EXPECT_EQ(panelLines[10], 8);  // the Daily Double panel at column 3, row 3
}

// ---- Teachers' boards installed while the chooser is open ------------------------------------

// A playable teacher's board whose first category is named `topic`.
std::string TeacherBoard(const std::string& name, const std::string& topic) {
  std::string text = "name: " + name + "\ndaily double: 1 1\n";
  for (int c = 1; c <= 6; ++c) {
    text += "category: " + (c == 1 ? topic : "TOPIC " + std::to_string(c)) + "\n";
    for (int r = 1; r <= 5; ++r) text += std::to_string(r * 100) + ": CLUE | What?\n";
  }
  return text + "final: END | What?\n";
}

TEST(TeacherBoardsInPlay, ANewSetWaitsUntilTheChooserHasBuiltItsBoard) {
  game::LoadTeacherBoardTexts({{"a.board", TeacherBoard("A1", "FIRST")},
                         {"b.board", TeacherBoard("A2", "SECOND")},
                         {"c.board", TeacherBoard("A3", "THIRD")}});
  hosts::script::HeadlessHost host;
  host.Key(kSetupKeys);
  host.Key("pgdn");  // index 10: A3, the last board
  // A smaller set arrives while the list is on the screen (as the browser page can do).
  host.At([] { game::LoadTeacherBoardTexts({{"z.board", TeacherBoard("Z", "ZED")}}); });
  std::string built;
  int countInRound = 0;
  host.Key("enter");
  host.At([&] {
    built = game::game.board.categoryNames[1];
    countInRound = game::LibraryBoardCount();
  });
  host.Key("f4");
  const auto result = RunGame(host);
  EXPECT_EQ(result.outcome, hosts::script::HeadlessHost::Outcome::Ended);
  EXPECT_EQ(game::ProgramEndPlace(), "F4 on the board");
  EXPECT_EQ(built, "THIRD     ");  // the board that was listed, not an "Out of DATA" stop
  EXPECT_EQ(countInRound, game::kBoardCount + 1);  // the new set is there for the next chooser
  EXPECT_EQ(game::LibraryBoardName(game::kBoardCount), "Z");
  game::InstallExtraBoards({});
}

TEST(TeacherBoardsInPlay, TheChooserOpensOnceAtTheBoardAHostAskedFor) {
  game::LoadTeacherBoardTexts({{"a.board", TeacherBoard("A1", "FIRST")},
                         {"b.board", TeacherBoard("A2", "SECOND")}});
  game::SelectBoardAtNextChooser("a2");  // letter case aside
  hosts::script::HeadlessHost host;
  std::vector<int> selected;
  std::string built;
  host.Key(kSetupKeys);
  host.At([&] { selected.push_back(game::game.chosenBoard); });
  host.Key("enter");
  host.At([&] { built = game::game.board.categoryNames[1]; });
  host.Key("f1 q y");  // quit the round: the game-over menu
  host.Key("p");       // a new round: the next chooser
  host.At([&] { selected.push_back(game::game.chosenBoard); });
  const auto result = RunGame(host);
  EXPECT_EQ(result.outcome, hosts::script::HeadlessHost::Outcome::WaitingForKey);
  EXPECT_EQ(selected, (std::vector<int>{game::kBoardCount + 1, 0}));
  EXPECT_EQ(built, "SECOND    ");
  game::InstallExtraBoards({});
}

// ---- The team's name after the buzz-in ---------------------------------------------------

// Compares the name band under the banner (pixel rows 180 to 195) in the columns of one side
// with the same text drawn by the scaled text writer on a blank band.
bool NameBandShows(const std::string& text, int x, int firstColumn, int lastColumn) {
  std::vector<int> actual;
  for (int y = 180; y <= 195; ++y) {
    for (int px = firstColumn; px <= lastColumn; ++px) actual.push_back(pc::ReadPixel(pc::M().video, px, y));
  }
  for (int y = 180; y <= 195; ++y) {
    for (int px = firstColumn; px <= lastColumn; ++px) pc::WritePixel(pc::M().video, px, y, 0);
  }
  game::DrawScaledText(text, static_cast<std::int16_t>(x), 180, 2, 1, 2);
  std::vector<int> expected;
  for (int y = 180; y <= 195; ++y) {
    for (int px = firstColumn; px <= lastColumn; ++px) expected.push_back(pc::ReadPixel(pc::M().video, px, y));
  }
  return actual == expected;
}

bool BandBlank(int firstColumn, int lastColumn) {
  for (int y = 180; y <= 195; ++y) {
    for (int px = firstColumn; px <= lastColumn; ++px) {
      if (pc::ReadPixel(pc::M().video, px, y) != 0) return false;
    }
  }
  return true;
}

TEST(BuzzIn, TheFirstTeamIsNamedOnItsSideInMagenta) {
  const struct {
    const char* key;
    const char* name;
    bool left;
  } kCases[] = {{"a", "ALPHA", true}, {"b", "BETA", false}, {"c", "GAMMA", false},
                {"shift+c", "GAMMA", false}, {"space", "", true}};
  hosts::script::HeadlessHost host;
  host.Key(kSetupKeys);
  host.Key("enter");
  std::vector<std::string> failures;
  for (const auto& buzz : kCases) {
    host.Key("enter");
    host.Key(buzz.key);
    host.At([&failures, buzz] {
      bool named;
      if (buzz.name[0] == '\0') {
        named = BandBlank(0, 79) && BandBlank(240, 319);
      } else if (buzz.left) {
        named = !BandBlank(0, 79) && NameBandShows(buzz.name, 1, 0, 79) && BandBlank(240, 319);
      } else {
        named = !BandBlank(240, 319) && NameBandShows(buzz.name, 240, 240, 319) && BandBlank(0, 79);
      }
      if (!named) failures.push_back(buzz.key);
    });
    host.Key("space");
  }
  host.Key("f4");
  const auto result = RunGame(host);
  EXPECT_EQ(result.outcome, hosts::script::HeadlessHost::Outcome::Ended);
  EXPECT_EQ(failures, std::vector<std::string>{}) << "keys whose buzz-in showed the wrong name";
}

// ---- A thousand rounds -------------------------------------------------------------------

TEST(ThousandRounds, EveryRoundStartsAtTheSameStackDepth) {
  // Each round: the chooser's Enter, F1, Q and Y to the game-over menu, P for the next round.
  // The address of a local of the host's call, made while the board waits for its first key,
  // shows how deep the program's stack is at that point.
  constexpr int kRounds = 1000;
  hosts::script::HeadlessHost host;
  host.Key(kSetupKeys);
  std::vector<std::uintptr_t> depth;
  for (int round = 1; round <= kRounds; ++round) {
    host.Key("enter");
    host.At([&depth] {
      volatile char here = 0;
      depth.push_back(reinterpret_cast<std::uintptr_t>(&here));
    });
    host.Key("f1 q y p");
  }
  host.Key("enter f4");
  const auto result = RunGame(host);
  EXPECT_EQ(result.outcome, hosts::script::HeadlessHost::Outcome::Ended);
  EXPECT_EQ(game::ProgramEndPlace(), "F4 on the board");
  ASSERT_EQ(depth.size(), static_cast<std::size_t>(kRounds));
  EXPECT_EQ(*std::min_element(depth.begin(), depth.end()), depth.front());
  EXPECT_EQ(*std::max_element(depth.begin(), depth.end()), depth.front());
  EXPECT_EQ(game::game.fontLoaded, "Y");
}

}  // namespace
