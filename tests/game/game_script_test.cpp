// Whole games played by the scripted runner: the board played cell by cell, the chooser, the
// game-over and help menus, the Final, the Daily Double, the game clock, the board's keys, keys
// lost while the game is busy, and the sounds. Each test checks the screens as text, the game
// state and the sound log that the run wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <string>
#include <vector>

#include "tests/game/script_run.h"

namespace {

using gametest::Padded;
using gametest::RunScriptFile;
using gametest::RunScriptText;
using gametest::ScriptRun;

const char kPrompt[] = "<SPACE> CONTINUES...";
const char kEndBanner[] = " QUIBBLEX     IS       OVER.  ";
const char kQuitEnd[] = "program ended (Q in the game-over menu) with status 0";
const char kF4End[] = "program ended (F4 on the board) with status 0";

// The Sample board, the first of the chooser list.
const std::array<std::string, 7> kSampleCategories = {
    "", "SPACE", "BIRDS", "COLORS", "SPORTS", "FOOD", "MUSIC"};
const std::array<std::string, 9> kBoardNames = {"",        "Sample",  "El_Math", "El_Sci",
                                                "Sec_Math", "Sec_Sci", "Sec_Vocb", "US_Hist",
                                                "Wld_Geog"};

bool SummaryStartsWith(const ScriptRun& run, const std::string& start) {
  return run.summary.rfind(start, 0) == 0;
}

// Row 24 under an answer banner before a team key: the value line from column 11.
std::string ValueRow(const std::string& category, int value) {
  return Padded(std::string(10, ' ') + Padded(category, 10) + " " + std::to_string(value) + "   ",
                40);
}

int UsedCellCount(const ScriptRun& run, const std::string& state) {
  int used = 0;
  for (int row = 1; row <= 5; ++row) {
    for (int column = 1; column <= 6; ++column) {
      used += run.StateNumber(state, "usedCells[" + std::to_string(row) + "][" +
                                         std::to_string(column) + "]");
    }
  }
  return used;
}

std::pair<int, int> Cursor(const ScriptRun& run, const std::string& state) {
  return {run.StateNumber(state, "cursorRow"), run.StateNumber(state, "cursorColumn")};
}

std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

bool AllBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// ---- The board chooser -------------------------------------------------------------------

// The inside of the chooser's box: rows 6 to 23, columns 6 to 24.
std::vector<std::string> ChooserLines(int selected) {
  std::vector<std::string> lines = {"Use the cursor keys", "and then type the",
                                    "<CR> to choose the", "answers to be used", "for QUIBBLEX."};
  for (auto& line : lines) line = Padded(line, 19);
  lines.push_back(Padded("", 19));
  lines.push_back(Padded("", 19));
  for (int i = 1; i <= 10; ++i) {
    const int entry = selected + i;
    const std::string name = entry <= 8 ? kBoardNames[entry] : "";
    if (i == 1) {
      lines.push_back("  -\u25BA  " + Padded(name, 9) + "\u25C4-  ");
    } else {
      lines.push_back(Padded("      " + Padded(name, 9), 19));
    }
  }
  lines.push_back(Padded("", 19));
  return lines;
}

void ExpectChooser(const ScriptRun& run, const std::string& snap, int selected) {
  const auto expected = ChooserLines(selected);
  for (int row = 6; row <= 23; ++row) {
    EXPECT_EQ(run.Text(snap, row, 6, 24), expected[row - 6]) << snap << " row " << row;
  }
}

TEST(BoardChooser, ListMarksKeysAndTheBoardItBuilds) {
  const ScriptRun run = RunScriptFile("chooser.qxs");
  ASSERT_TRUE(SummaryStartsWith(run, kF4End)) << run.summary << run.errors;

  ExpectChooser(run, "start", 0);        // Sample marked, rows 21 and 22 blank
  ExpectChooser(run, "pgdn", 7);         // 0 + 10 clamped: Wld_Geog alone
  ExpectChooser(run, "down_at_end", 7);  // Down at the last board changes nothing
  ExpectChooser(run, "at_sec_vocb", 5);  // digit 2 five times

  const struct {
    const char* state;
    int index;
  } kSelections[] = {
      {"pgup_from_5", 0}, {"up_at_start", 0}, {"capital_p", 1}, {"small_p", 1},
      {"capital_i", 0},   {"capital_q", 7},   {"capital_h", 6}, {"digit_8", 5},
      {"digit_3", 7},     {"digit_9", 0},     {"keypad_down", 1}, {"digit_2", 2},
  };
  for (const auto& selection : kSelections) {
    EXPECT_EQ(run.StateNumber(selection.state, "chosenBoard"), selection.index) << selection.state;
  }

  // Enter builds El_Sci; its first five letters head the columns of the board.
  EXPECT_EQ(run.StateNumber("built", "chosenBoard"), 2);
  EXPECT_NE(run.StateText("built", "board.categoryNames[1]"), "SPACE     ");
  for (int column = 1; column <= 6; ++column) {
    EXPECT_EQ(run.StateText("built", "board.categoryNames[" + std::to_string(column) + "]").size(),
              10u);
  }
}

// ---- A whole board -----------------------------------------------------------------------

TEST(WholeBoard, EveryCellPlayedInTheCursorsOrderThenTheGameOverMenu) {
  const ScriptRun run = RunScriptFile("full_board.qxs");
  ASSERT_TRUE(SummaryStartsWith(run, kQuitEnd)) << run.summary << run.errors;

  // The cursor's walk down the columns, as (row, column) of the cell opened in turn 1 to 30.
  const std::array<std::pair<int, int>, 30> kWalk = {{
      {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {1, 2},
      {3, 3}, {4, 3}, {5, 3}, {1, 3}, {2, 3}, {4, 4}, {5, 4}, {1, 4}, {2, 4}, {3, 4},
      {5, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6},
  }};
  EXPECT_EQ(Cursor(run, "turn00"), std::make_pair(1, 1));
  EXPECT_EQ(UsedCellCount(run, "turn00"), 0);
  ExpectChooser(run, "chooser", 0);

  for (int turn = 1; turn <= 30; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const std::string nn = TwoDigits(turn);
    const auto [row, column] = kWalk[turn - 1];
    EXPECT_EQ(Cursor(run, "turn" + TwoDigits(turn - 1)), std::make_pair(row, column));

    EXPECT_EQ(run.Text("value" + nn, 24, 1, 40), ValueRow(kSampleCategories[column], 100 * row));

    // Team 1's name on the left, teams 2 and 3 on the right; the prompt in between.
    const int team = (turn - 1) % 3 + 1;
    EXPECT_EQ(run.Text("named" + nn, 24, 11, 30), kPrompt);
    EXPECT_EQ(AllBlank(run.Text("named" + nn, 24, 1, 10)), team != 1);
    EXPECT_EQ(AllBlank(run.Text("named" + nn, 24, 31, 40)), team == 1);

    const std::string after = "turn" + nn;
    EXPECT_EQ(run.StateNumber(after, "usedCells[" + std::to_string(row) + "][" +
                                         std::to_string(column) + "]"),
              1);
    EXPECT_EQ(UsedCellCount(run, after), turn);
  }
  // After the last cell the advance finds none open: the game-over menu.
  EXPECT_EQ(run.StateText("turn30", "bannerText"), kEndBanner);
  EXPECT_EQ(run.Text("gameover", 6, 8, 22), "Do you want to:");
  EXPECT_EQ(run.Text("gameover", 15, 9, 16), "Q = Quit");
}

// ---- The game-over menu ------------------------------------------------------------------

// The inside of the menu's box: rows 6 to 21, columns 7 to 33.
void ExpectGameOverMenu(const ScriptRun& run, const std::string& snap) {
  std::vector<std::string> expected(16, Padded("", 27));
  auto put = [&](int row, int column, const std::string& text) {
    expected[row - 6] = Padded(std::string(column - 7, ' ') + text, 27);
  };
  put(6, 8, "Do you want to:");
  put(8, 9, "P = Play Quibblex Again");
  put(10, 9, "D = Play Double Quibblex");
  put(12, 9, "F = Play Final Quibblex");
  put(15, 9, "Q = Quit");
  for (int row = 6; row <= 21; ++row) {
    if (row >= 18 && row <= 20) continue;  // the notice lines, checked below
    EXPECT_EQ(run.Text(snap, row, 7, 33), expected[row - 6]) << snap << " row " << row;
  }
  for (int row = 18; row <= 20; ++row) {
    const std::string line = run.Text(snap, row, 7, 33);
    EXPECT_EQ(line.substr(0, 3), "   ") << snap << " row " << row;  // from column 10
    EXPECT_FALSE(AllBlank(line)) << snap << " row " << row;
    EXPECT_EQ(run.Text(snap, row, 34, 34), "\u2592");  // within the box: 24 characters at most
  }
}

TEST(GameOverMenu, BeepsOnOtherKeysThenDoubleAndSingleBoards) {
  const ScriptRun run = RunScriptFile("game_over_menu.qxs");
  ASSERT_TRUE(SummaryStartsWith(run, kQuitEnd)) << run.summary << run.errors;

  ExpectGameOverMenu(run, "menu");
  EXPECT_EQ(run.StateText("menu", "bannerText"), kEndBanner);
  // Small letters, a function key and an arrow only beep; the menu stays as it was.
  EXPECT_EQ(run.RawFile("menu_after_beeps.txt"), run.RawFile("menu.txt"));
  const auto log = run.SoundLog();
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const auto& e) { return e.kind == "beep"; }),
            6);

  // D: the double-value picture under the chooser, a double round, values 200 to 1000.
  ExpectChooser(run, "double_chooser", 0);
  EXPECT_EQ(run.StateText("double_round", "doubleBoard"), "Y");
  EXPECT_EQ(run.StateNumber("double_round", "chosenBoard"), 1);
  EXPECT_NE(run.RawFile("double_board.png"), run.RawFile("single_first.png"));
  EXPECT_EQ(run.Text("double_value_row1", 24, 11, 40),
            Padded(run.StateText("double_round", "board.categoryNames[1]") + " 200   ", 30));
  EXPECT_EQ(Cursor(run, "double_up"), std::make_pair(5, 1));
  EXPECT_EQ(run.Text("double_value_row5", 24, 11, 40),
            Padded(run.StateText("double_round", "board.categoryNames[1]") + " 1000   ", 30));

  // D after a double round: another double round with a freshly chosen board.
  ExpectChooser(run, "double_chooser_again", 0);
  EXPECT_EQ(run.RawFile("double_chooser_again.png"), run.RawFile("double_chooser.png"));
  EXPECT_EQ(run.StateText("double_again", "doubleBoard"), "Y");
  EXPECT_EQ(UsedCellCount(run, "double_again"), 0);
  EXPECT_EQ(run.StateText("double_again", "fontLoaded"), "");
  // The menu after a double round stands on the single-value picture, the same as ever.
  EXPECT_EQ(run.RawFile("menu_after_double.png"), run.RawFile("menu.png"));

  // P after a double round: the single-value picture and values again.
  ExpectChooser(run, "single_chooser", 0);
  EXPECT_EQ(run.RawFile("single_again.png"), run.RawFile("single_first.png"));
  EXPECT_EQ(run.StateText("single_again", "doubleBoard"), "N");
  EXPECT_EQ(run.StateText("single_again", "fontLoaded"), "Y");
  EXPECT_EQ(run.Text("single_value", 24, 1, 40), ValueRow("SPACE", 100));
}

TEST(GameOverMenu, TakesAKeyTypedDuringTheEndBanner) {
  // Y and Q typed together at the quit question: the Q waits through the end banner and its
  // pause, and the menu then takes it.
  const ScriptRun run = RunScriptText(
      "menu_key_kept", std::string(gametest::kSetupThreeTeams) + "key enter f1 q\npress y q\n");
  EXPECT_TRUE(SummaryStartsWith(run, kQuitEnd)) << run.summary << run.errors;
}

// ---- The Final ---------------------------------------------------------------------------

void ExpectFinalPanel(const ScriptRun& run, const std::string& snap) {
  const char* const kLines[] = {
      " Each team that has any money may wager  ", " up to all of their  earnings.  In a",
      " moment, the FINAL QUIBBLEX answer will",   " be displayed, and you will have a ",
      " chance to write your response.  Be sure", " your response is in the form of a",
      " question. ",                               " ",
      " <any key will display Final Quibblex>",
  };
  EXPECT_EQ(run.Text(snap, 2, 1, 40), Padded("", 40)) << snap;
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(run.Text(snap, 3 + i, 1, 40), Padded(kLines[i], 40)) << snap << " row " << 3 + i;
  }
}

TEST(Final, FromTheGameOverMenuAnyNumberOfTimesAndFromTheHelpMenu) {
  const ScriptRun run = RunScriptFile("final.qxs");
  ASSERT_TRUE(SummaryStartsWith(run, kQuitEnd)) << run.summary << run.errors;

  ExpectFinalPanel(run, "final_panel");
  EXPECT_EQ(run.StateText("final_panel", "bannerText"), "  FINAL   QUIBBLEX !           ");
  EXPECT_EQ(run.StateNumber("final_panel", "panel.lineCount"), 9);

  const std::string finalAnswer = run.StateText("final_answer", "board.finalAnswer");
  EXPECT_EQ(run.StateText("final_answer", "bannerText"), finalAnswer);
  EXPECT_EQ(run.Text("final_answer", 24, 11, 30), kPrompt);
  // Only the space bar goes on from the Final answer.
  EXPECT_EQ(run.RawFile("final_answer_still.txt"), run.RawFile("final_answer.txt"));

  // The menu comes back, end banner first, the same every time.
  ExpectGameOverMenu(run, "menu_after");
  EXPECT_EQ(run.RawFile("menu_after.png"), run.RawFile("menu_before.png"));
  EXPECT_EQ(run.RawFile("menu_after_second.png"), run.RawFile("menu_before.png"));
  EXPECT_EQ(run.StateText("menu_after_second", "bannerText"), kEndBanner);

  // From the help menu: the same Final, then the game-over menu.
  ExpectFinalPanel(run, "help_final_panel");
  EXPECT_EQ(run.StateText("help_final_answer", "bannerText"), finalAnswer);
  EXPECT_EQ(run.RawFile("menu_from_help.png"), run.RawFile("menu_before.png"));

  // A key already waiting when the Final panel shows dismisses it: the Final answer follows.
  EXPECT_EQ(run.StateText("final_by_waiting_key", "bannerText"), finalAnswer);
  EXPECT_EQ(run.Text("final_by_waiting_key", 24, 11, 30), kPrompt);
}

// ---- The help menu -----------------------------------------------------------------------

// The inside of the help window's box: rows 6 to 19, columns 2 to 30.
std::vector<std::string> HelpWindow(std::vector<std::pair<int, std::string>> lines, int column) {
  std::vector<std::string> rows(14, Padded("", 29));
  for (const auto& [row, text] : lines) rows[row - 6] = Padded(std::string(column - 2, ' ') + text, 29);
  return rows;
}

std::vector<std::string> HelpMenuLines(const std::string& sound, bool doubleLine) {
  std::vector<std::pair<int, std::string>> lines = {
      {7, "I   Go to <I>nstructions"},
      {9, "S   <S>ound is " + sound + " "},
      {11, "F   Go to <F>inal Quibblex"},
      {15, "Q   <Q>uit"},
      {18, "<space>   Return to Game "},
  };
  if (doubleLine) lines.push_back({13, "D   Go to <D>ouble Quibblex"});
  return HelpWindow(lines, 3);
}

void ExpectHelpWindow(const ScriptRun& run, const std::string& snap,
                      const std::vector<std::string>& expected) {
  for (int row = 6; row <= 19; ++row) {
    EXPECT_EQ(run.Text(snap, row, 2, 30), expected[row - 6]) << snap << " row " << row;
  }
}

TEST(HelpMenu, InstructionsSoundQuitQuestionAndTheWaysOut) {
  const ScriptRun run = RunScriptFile("help.qxs");
  ASSERT_TRUE(SummaryStartsWith(run, kQuitEnd)) << run.summary << run.errors;

  ExpectHelpWindow(run, "help", HelpMenuLines("OFF", true));
  ExpectHelpWindow(run, "instructions",
                   HelpWindow({{7, "The 'last correct questioner'"},
                               {8, "should use the arrow keys to "},
                               {9, "move around the board.  Type"},
                               {10, "the carriage return or any"},
                               {11, "TEAM KEY in order to display"},
                               {12, "the question. Once the answer"},
                               {13, "is displayed, any team cap-"},
                               {14, "tain can type their TEAM KEY."},
                               {16, "The moderator should make "},
                               {17, "certain the response is in "},
                               {18, "the form of a question."}},
                              2));
  ExpectHelpWindow(run, "help_after_instructions", HelpMenuLines("OFF", true));

  // S switches the sound and the menu shows the new setting; small letters only redraw.
  ExpectHelpWindow(run, "sound_on", HelpMenuLines("ON", true));
  EXPECT_EQ(run.StateText("sound_on", "soundSwitch"), "ON");
  ExpectHelpWindow(run, "sound_off", HelpMenuLines("OFF", true));
  EXPECT_EQ(run.StateText("sound_off", "soundSwitch"), "OFF");
  ExpectHelpWindow(run, "help_after_small", HelpMenuLines("OFF", true));
  EXPECT_EQ(run.StateText("help_after_small", "soundSwitch"), "OFF");

  // Q asks; only a capital Y confirms.
  ExpectHelpWindow(run, "quit_question",
                   HelpWindow({{11, "Are you sure you "}, {12, "wish to quit (Y/N)?"}}, 7));
  ExpectHelpWindow(run, "help_after_n", HelpMenuLines("OFF", true));
  ExpectHelpWindow(run, "help_after_small_y", HelpMenuLines("OFF", true));

  // Space and Esc bring back the board as it was, the same cell highlighted.
  EXPECT_EQ(Cursor(run, "board_right"), std::make_pair(1, 2));
  EXPECT_EQ(run.RawFile("board_after_space.png"), run.RawFile("board_right.png"));
  EXPECT_EQ(run.RawFile("board_after_esc.png"), run.RawFile("board_right.png"));
  EXPECT_EQ(Cursor(run, "board_after_space"), std::make_pair(1, 2));
  EXPECT_EQ(UsedCellCount(run, "board_after_space"), 0);
  // ";" opens the menu like F1.
  ExpectHelpWindow(run, "help_by_semicolon", HelpMenuLines("OFF", true));
  EXPECT_EQ(Cursor(run, "board_after_semicolon"), std::make_pair(1, 2));

  // D: a new double-value round; on the double board the D line is missing, yet D works.
  ExpectChooser(run, "double_chooser", 0);
  EXPECT_EQ(run.StateText("double_chooser", "doubleBoard"), "Y");
  ExpectHelpWindow(run, "help_on_double", HelpMenuLines("OFF", false));
  ExpectChooser(run, "double_chooser_again", 0);
  EXPECT_EQ(run.RawFile("double_chooser_again.png"), run.RawFile("double_chooser.png"));

  // F: the Final, then the game-over menu; Q and Y: the game-over menu.
  ExpectFinalPanel(run, "final_from_help");
  ExpectGameOverMenu(run, "menu_after_final");
  ExpectGameOverMenu(run, "menu_after_quit");
  EXPECT_EQ(run.StateText("menu_after_quit", "doubleBoard"), "N");
}

// ---- Keys on the board -------------------------------------------------------------------

TEST(BoardKeys, KeysThatDoNothingSmallTeamLettersAndLettersThatMove) {
  const ScriptRun run = RunScriptFile("board_keys.qxs");
  // ">" ends the program like F4.
  ASSERT_TRUE(SummaryStartsWith(run, kF4End)) << run.summary << run.errors;

  EXPECT_EQ(UsedCellCount(run, "nothing_opened"), 0);
  EXPECT_EQ(Cursor(run, "nothing_opened"), std::make_pair(1, 1));

  // A small b opens the cell like B.
  EXPECT_EQ(run.StateNumber("small_b", "usedCells[1][1]"), 1);
  EXPECT_EQ(run.Text("small_b", 24, 1, 40), ValueRow("SPACE", 100));

  // H moves up onto the used top cell, and the walk upwards wraps to row 5.
  const struct {
    const char* state;
    int row, column;
  } kMoves[] = {
      {"up_by_h", 5, 1},   {"right_by_6", 5, 2}, {"left_by_keypad", 5, 1}, {"right_by_m", 5, 2},
      {"left_by_k", 5, 1}, {"left_by_4", 5, 1},  {"down_by_p", 2, 1},      {"up_by_8", 5, 1},
      {"down_by_2", 2, 1},
  };
  for (const auto& move : kMoves) {
    EXPECT_EQ(Cursor(run, move.state), std::make_pair(move.row, move.column)) << move.state;
  }
}

TEST(BoardKeys, HomeOpensTheCellWhenGIsATeamKey) {
  const ScriptRun run = RunScriptFile("home_key.qxs");
  ASSERT_TRUE(SummaryStartsWith(run, kF4End)) << run.summary << run.errors;
  EXPECT_EQ(run.StateText("opened_by_home", "keyPress.text"), std::string("\0G", 2));
  EXPECT_EQ(run.StateNumber("opened_by_home", "usedCells[1][1]"), 1);
  EXPECT_EQ(run.Text("opened_by_home", 24, 1, 40), ValueRow("SPACE", 100));
  EXPECT_EQ(run.Text("named", 24, 11, 30), kPrompt);
  EXPECT_FALSE(AllBlank(run.Text("named", 24, 1, 10)));
  EXPECT_EQ(Cursor(run, "next_turn"), std::make_pair(2, 1));
}

TEST(BoardKeys, F4EndsTheProgramAtOnce) {
  const ScriptRun run = RunScriptText(
      "f4", std::string(gametest::kSetupThreeTeams) + "key enter right f4\nstate after\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(SummaryStartsWith(run, kF4End)) << run.summary << run.errors;
  EXPECT_EQ(UsedCellCount(run, "after"), 0);
}

TEST(BoardKeys, KeysTypedWhileTheGameIsBusyAreLost) {
  const ScriptRun run = RunScriptFile("lost_keys.qxs");
  ASSERT_TRUE(SummaryStartsWith(run, kF4End)) << run.summary << run.errors;
  // Right typed during the help hint of the round start.
  EXPECT_EQ(Cursor(run, "after_hint"), std::make_pair(1, 1));
  // Right typed together with the space bar that ends the buzz-in.
  EXPECT_EQ(Cursor(run, "after_buzz_in"), std::make_pair(2, 1));
  // A space bar typed together with the team key comes before the prompt: it is dropped, and
  // the buzz-in still waits under the answer.
  EXPECT_EQ(run.StateText("space_before_prompt", "bannerText"),
            run.StateText("space_before_prompt", "board.answers[1][2]"));
  EXPECT_EQ(run.Text("space_before_prompt", 24, 11, 30), kPrompt);
  EXPECT_FALSE(AllBlank(run.Text("space_before_prompt", 24, 1, 10)));  // ALPHA was named
  EXPECT_EQ(Cursor(run, "space_before_prompt"), std::make_pair(2, 1));
  EXPECT_EQ(Cursor(run, "after_second_buzz_in"), std::make_pair(3, 1));
}

// ---- The round start ---------------------------------------------------------------------

TEST(RoundStart, TheHelpHintStandsOverTheBoardThenTheBoardComesBack) {
  const ScriptRun run = RunScriptText(
      "hint", std::string(gametest::kSetupThreeTeams) +
                  "press enter\nwait 5t\nsnap hint\nwait 40t\nsnap board\nkey f4\n");
  ASSERT_TRUE(SummaryStartsWith(run, kF4End)) << run.summary << run.errors;
  EXPECT_EQ(run.Text("hint", 10, 1, 40), Padded("", 40));
  EXPECT_EQ(run.Text("hint", 11, 1, 40), "    During QUIBBLEX, type F1 for help.  ");
  EXPECT_EQ(run.Text("hint", 12, 1, 40), Padded("", 40));  // the 41st blank wrapped into it
  EXPECT_FALSE(AllBlank(run.Text("hint", 9, 1, 40)));      // the board around it
  for (int row = 10; row <= 12; ++row) {
    EXPECT_FALSE(AllBlank(run.Text("board", row, 1, 40))) << "row " << row;
    EXPECT_EQ(run.Text("board", row, 1, 40).find("During"), std::string::npos) << "row " << row;
  }
}

// ---- The Daily Double --------------------------------------------------------------------

TEST(DailyDouble, BannerPauseThenPanelThenTheAnswerAsForAnyCell) {
  const ScriptRun run = RunScriptFile("daily_double.qxs");
  ASSERT_TRUE(SummaryStartsWith(run, kF4End)) << run.summary << run.errors;

  EXPECT_EQ(Cursor(run, "on_daily_double"), std::make_pair(4, 6));
  EXPECT_EQ(run.StateNumber("on_daily_double", "board.dailyDoubleColumn"), 6);
  EXPECT_EQ(run.StateNumber("on_daily_double", "board.dailyDoubleRow"), 4);

  // The banner first; the cell is marked on the board but its flag is not set yet.
  EXPECT_EQ(run.StateText("banner", "bannerText"), "   THE      DAILY    DOUBLE ! ");
  EXPECT_EQ(run.StateNumber("banner", "usedCells[4][6]"), 0);
  // The panel comes 18 ticks after the banner.
  EXPECT_EQ(run.StateNumber("pause_16t", "panel.lineCount"), 6);  // the setup's last panel
  EXPECT_EQ(run.StateNumber("pause_20t", "panel.lineCount"), 8);

  // The X typed during the pause did not skip the panel.
  const char* const kLines[] = {
      " The 'last correct questioner', may  ", " wager all of their earnings (or up to ",
      " $500 whichever is greater).",           "",
      " They are the only ones allowed to ",    " answer this question.",
      "",                                        "  <any key will display the answer>   ",
  };
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(run.Text("panel", 3 + i, 1, 40), Padded(kLines[i], 40)) << "row " << 3 + i;
  }

  // Then the cell's answer and the buzz-in, as for any cell.
  EXPECT_EQ(run.StateText("answer", "bannerText"), run.StateText("answer", "board.answers[6][4]"));
  EXPECT_EQ(run.StateNumber("answer", "usedCells[4][6]"), 1);
  EXPECT_EQ(run.Text("answer", 24, 1, 40), ValueRow("MUSIC", 400));
  EXPECT_EQ(Cursor(run, "after"), std::make_pair(5, 6));
  // Moving up onto the used Daily Double cell lands on the open cell above it.
  EXPECT_EQ(Cursor(run, "up_over_used"), std::make_pair(3, 6));
}

// ---- The game clock ----------------------------------------------------------------------

class GameClock : public testing::TestWithParam<const char*> {};

TEST_P(GameClock, RunsOutElevenWholeMinutesAfterItStarted) {
  const ScriptRun run = RunScriptFile("clock.qxs", std::string("--time ") + GetParam());
  ASSERT_TRUE(SummaryStartsWith(run, kQuitEnd)) << run.summary << run.errors;

  EXPECT_EQ(run.StateNumber("started", "clockOn"), 1);
  EXPECT_EQ(run.StateNumber("started", "clockMinutes"), 10);
  // At 0 minutes left the turn is still played; 11 whole minutes end the round.
  EXPECT_EQ(UsedCellCount(run, "turn2"), 1);
  EXPECT_EQ(UsedCellCount(run, "turn3"), 2);
  EXPECT_EQ(run.StateText("turn3", "bannerText"), run.StateText("turn3", "board.answers[1][2]"));
  EXPECT_EQ(UsedCellCount(run, "over"), 3);
  EXPECT_EQ(run.StateText("over", "bannerText"), kEndBanner);
  ExpectGameOverMenu(run, "over");
}

INSTANTIATE_TEST_SUITE_P(StartTimes, GameClock, testing::Values("09:00", "23:55"));

TEST(GameClockInHelp, RunsOnInTheHelpMenuAndIsLookedAtOnlyWhenTheNextTurnBegins) {
  const ScriptRun run = RunScriptText(
      "clock_help",
      "# Three teams: A ALPHA, B BETA, C GAMMA; clock 10 minutes; no sound.\n"
      "key 3 a a l p h a enter space b b e t a enter space c g a m m a enter space y 1 0 n\n"
      "key enter\nsnap board\nkey f1\nwait 12m\nkey esc\nsnap back\nstate back\n"
      "key enter a space\nstate over\nsnap over\nkey q\n");
  ASSERT_TRUE(SummaryStartsWith(run, kQuitEnd)) << run.summary << run.errors;
  // Twelve minutes in the menu: back on the board, whose key wait goes on.
  EXPECT_EQ(run.RawFile("back.png"), run.RawFile("board.png"));
  EXPECT_EQ(UsedCellCount(run, "back"), 0);
  // That turn is played to its end; the next one finds the time up.
  EXPECT_EQ(UsedCellCount(run, "over"), 1);
  EXPECT_EQ(run.StateText("over", "bannerText"), kEndBanner);
  ExpectGameOverMenu(run, "over");
}

// ---- Sounds ------------------------------------------------------------------------------

int CountSequence(const std::vector<gametest::SoundLogEntry>& log,
                  const std::vector<std::pair<int, double>>& tones) {
  int found = 0;
  for (std::size_t i = 0; i + tones.size() <= log.size(); ++i) {
    bool match = true;
    for (std::size_t k = 0; k < tones.size() && match; ++k) {
      match = log[i + k].kind == "tone" && log[i + k].frequencyHz == tones[k].first &&
              std::abs(log[i + k].lengthTicks - tones[k].second) < 0.01;
    }
    found += match;
  }
  return found;
}

TEST(Sounds, CursorClickTeamBuzzAndTheSoundSwitch) {
  const ScriptRun run = RunScriptFile("sound.qxs");
  ASSERT_TRUE(SummaryStartsWith(run, kF4End)) << run.summary << run.errors;
  const auto log = run.SoundLog();
  ASSERT_FALSE(log.empty());

  // Two of the three moves click: the middle one was made with the sound switched off.
  EXPECT_EQ(CountSequence(log, {{500, 0.1}, {60, 0.1}, {100, 0.1}, {50, 0.1}}), 2);
  EXPECT_EQ(CountSequence(log, {{300, 6}, {600, 7}}), 1);  // team 2 pressed first
  EXPECT_EQ(CountSequence(log, {{900, 13}}), 0);           // team 1's buzz
  EXPECT_EQ(CountSequence(log, {{900, 5}, {600, 3}, {300, 5}}), 0);  // team 3's
  EXPECT_EQ(CountSequence(log, {{130, 0.8}, {131, 0.8}}), 1);        // the round start
}

}  // namespace
