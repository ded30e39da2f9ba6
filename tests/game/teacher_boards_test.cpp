// Teachers' boards in whole games played by the scripted runner with --boards: the chooser over
// the eight built-in boards and the extra ones (sorted by name, moving, clamping, PgUp and PgDn,
// rows past the last name blank), the bad files left out with their messages, and a round
// played on a teacher's board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/script_run.h"

namespace {

namespace fs = std::filesystem;
using gametest::Padded;
using gametest::RunScriptText;
using gametest::ScriptRun;

const char kSetup[] =
    "key 3 a a l p h a enter space b b e t a enter space c g a m m a enter space n n\n";
const char kF4End[] = "program ended (F4 on the board) with status 0";

// A folder of board files for one test, made fresh.
fs::path BoardsFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("quibblex-teacher-boards-" +
                                                       std::to_string(::getpid()) + "-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// The number of the line of `text` that holds `part`, counted from 1.
int LineOf(const std::string& text, const std::string& part) {
  const std::string before = text.substr(0, text.find(part));
  return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A playable board source; category k (1-6) is named `prefix` + k, its clues "CLUE c r".
std::string BoardSource(const std::string& name, const std::string& prefix,
                        const std::string& dailyDouble = "column 2, row 3") {
  std::string text = "# a teacher's board\nname: " + name + "\ndaily double: " + dailyDouble + "\n";
  for (int c = 1; c <= 6; ++c) {
    text += "\ncategory: " + prefix + std::to_string(c) + "\n";
    for (int r = 1; r <= 5; ++r) {
      text += std::to_string(r * 100) + ": clue " + std::to_string(c) + " " + std::to_string(r) +
              " | What is " + std::to_string(c * 10 + r) + "?\n";
    }
  }
  return text + "final: the last one | What is the end?\n";
}

const std::vector<std::string> kBuiltIn = {"Sample",  "El_Math",  "El_Sci",  "Sec_Math",
                                           "Sec_Sci", "Sec_Vocb", "US_Hist", "Wld_Geog"};

// The inside of the chooser's list: rows 13 to 22, columns 6 to 24.
void ExpectList(const ScriptRun& run, const std::string& snap, const std::vector<std::string>& names,
                int selected) {
  for (int i = 1; i <= 10; ++i) {
    const int entry = selected + i - 1;
    const std::string name = entry < static_cast<int>(names.size()) ? names[entry] : "";
    const std::string expected = i == 1 ? "  -\u25BA  " + Padded(name, 9) + "\u25C4-  "
                                        : Padded("      " + Padded(name, 9), 19);
    EXPECT_EQ(run.Text(snap, 12 + i, 6, 24), expected) << snap << " row " << 12 + i;
  }
}

TEST(TeacherBoards, ChooserListsThemAfterTheEightSortedByNameAndMovesOverTheWholeList) {
  const fs::path folder = BoardsFolder("chooser");
  // Eleven boards B01 to B11 written in reverse order, and "a_low", which sorts first whatever
  // the letter case.
  for (int n = 11; n >= 1; --n) {
    const std::string name = std::string("B") + (n < 10 ? "0" : "") + std::to_string(n);
    WriteFile(folder / (name + ".board"), BoardSource(name, "B" + std::to_string(n) + "T"));
  }
  WriteFile(folder / "zz.board", BoardSource("a_low", "LOW"));
  // Left out, each with its message: a fault, a name of a built-in board, an empty file.
  std::string faulty = BoardSource("Broken", "BR");
  faulty.replace(faulty.find("100: clue 4 1"), 13, "100: CAF\xC3\x89 4 1");
  WriteFile(folder / "broken.board", faulty);
  WriteFile(folder / "copy.board", BoardSource("sample", "CP"));
  WriteFile(folder / "empty.board", "");
  WriteFile(folder / "notes.txt", "not a board");

  std::vector<std::string> names = kBuiltIn;
  names.push_back("a_low");
  for (int n = 1; n <= 11; ++n) names.push_back(std::string("B") + (n < 10 ? "0" : "") + std::to_string(n));

  const ScriptRun run = RunScriptText("teacher_chooser", std::string(kSetup) +
                                                             "snap start\n"
                                                             "key pgdn\nsnap pgdn\n"
                                                             "key pgdn\nsnap pgdn_clamped\n"
                                                             "key down\nstate down_at_end\n"
                                                             "key pgup\nstate pgup\n"
                                                             "key up\nsnap at_a_low\n"
                                                             "key pgup\nstate pgup_clamped\n"
                                                             "key 2 2 2 2 2 2 2 2 2\n"
                                                             "key enter\nstate built\n"
                                                             "key f4\n",
                                      "--boards '" + folder.string() + "'");
  ASSERT_EQ(run.summary.rfind(kF4End, 0), 0u) << run.summary << run.errors;

  ExpectList(run, "start", names, 0);           // the eight, then a_low and B01
  ExpectList(run, "pgdn", names, 10);           // B02 to B11
  ExpectList(run, "pgdn_clamped", names, 19);   // 10 + 10 clamped: B11 alone, nine blank rows
  EXPECT_EQ(run.StateNumber("down_at_end", "chosenBoard"), 19);
  EXPECT_EQ(run.StateNumber("pgup", "chosenBoard"), 9);
  ExpectList(run, "at_a_low", names, 8);
  EXPECT_EQ(run.StateNumber("pgup_clamped", "chosenBoard"), 0);

  // Enter on B01 (index 9) builds it like a built-in board.
  EXPECT_EQ(run.StateNumber("built", "chosenBoard"), 9);
  EXPECT_EQ(run.StateText("built", "board.categoryNames[1]"), "B1T1      ");
  EXPECT_EQ(run.StateText("built", "board.answers[4][5]"),
            "          " " CLUE 4 5 " "          ");
  EXPECT_EQ(run.StateNumber("built", "board.dailyDoubleColumn"), 2);
  EXPECT_EQ(run.StateNumber("built", "board.dailyDoubleRow"), 3);

  // The files left out, each with file, line and reason; the game played on.
  const std::string dir = folder.string() + "/";
  EXPECT_NE(run.errors.find(dir + "broken.board:" + std::to_string(LineOf(faulty, "CAF")) +
                            ": in the clue, \"\xC3\x89\" has no big letter; "
                            "write it without the accent"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find(dir + "copy.board:2: the name \"sample\" is already used by a "
                            "built-in board; choose another name"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find(dir + "empty.board: the file is empty"), std::string::npos)
      << run.errors;
  EXPECT_EQ(run.errors.find("notes.txt"), std::string::npos) << run.errors;
  fs::remove_all(folder);
}

TEST(TeacherBoards, ARoundPlayedOnATeachersBoard) {
  const fs::path folder = BoardsFolder("round");
  // The Daily Double written row first: the words decide, so it is column 1, row 2, the second
  // cell the cursor opens.
  std::string volcano = BoardSource("Volcano", "LAVA", "row 2, column 1");
  volcano.replace(volcano.find("clue 1 1"), 8, "hot\trock");  // a tab counts as a blank
  WriteFile(folder / "Volcano.board", volcano);

  const ScriptRun run = RunScriptText("teacher_round", std::string(kSetup) +
                                                           "key pgdn enter\n"
                                                           "state board\n"
                                                           "key enter\nsnap first\nstate first\n"
                                                           "key b space\n"
                                                           "key enter\nwait 30t\nsnap panel\n"
                                                           "key y\nstate second\n"
                                                           "key a space\nstate after\n"
                                                           "key f4\n",
                                      "--boards '" + folder.string() + "'");
  ASSERT_EQ(run.summary.rfind(kF4End, 0), 0u) << run.summary << run.errors;
  EXPECT_EQ(run.errors, "");

  EXPECT_EQ(run.StateNumber("board", "chosenBoard"), 8);
  EXPECT_EQ(run.StateText("board", "board.categoryNames[6]"), "LAVA6     ");

  // The first cell: its clue in big letters, the category and value under it.
  EXPECT_EQ(run.StateText("first", "bannerText"), "          " " HOT ROCK " "          ");
  EXPECT_EQ(run.Text("first", 24, 1, 40),
            Padded(std::string(10, ' ') + Padded("LAVA1", 10) + " 100   ", 40));

  // The second cell is the Daily Double: its panel, then the answer.
  EXPECT_EQ(run.StateNumber("second", "board.dailyDoubleColumn"), 1);
  EXPECT_EQ(run.StateNumber("second", "board.dailyDoubleRow"), 2);
  EXPECT_EQ(run.Text("panel", 10, 1, 40), Padded("  <any key will display the answer>   ", 40));
  EXPECT_EQ(run.StateText("second", "bannerText"), "          " " CLUE 1 2 " "          ");
  EXPECT_EQ(run.StateNumber("after", "usedCells[1][1]"), 1);
  EXPECT_EQ(run.StateNumber("after", "usedCells[2][1]"), 1);
  fs::remove_all(folder);
}

}  // namespace
