// The setup dialogs played through with scripted keys on the test host: what each panel shows
// and where, which keys count, and what the game state holds afterwards.
#include "setup/setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gamestate.h"
#include "tests/support/text_page.h"
#include "tests/support/fake_host.h"

namespace {

using testing_support::AttrAt;
using testing_support::CharAt;
using testing_support::OutOfKeys;
using testing_support::RowFrom;
using testing_support::TextAt;

const std::string kAllFreeKeys = "ABCDEFGIJLNOQRSTUVWXYZ/\\";

// The test host, and on top of it: a copy of the text page each time the program waits for the
// clock, and keys typed while it waits.
class SetupHost : public testing_support::FakeHost {
 public:
  std::vector<std::string> screensAtTimerWaits;
  std::vector<std::string> typedDuringTimerWaits;

  void Idle(pc::IdleReason reason, pc::Cycles until) override {
    if (reason == pc::IdleReason::Timer) {
      screensAtTimerWaits.emplace_back(reinterpret_cast<const char*>(pc::VideoMemory()), 4000);
      for (const std::string& key : typedDuringTimerWaits) Press(key);
      typedDuringTimerWaits.clear();
    }
    FakeHost::Idle(reason, until);
  }
};

class SetupTest : public testing::Test {
 protected:
  void SetUp() override {
    game::game = game::GameState{};
    pc::PowerOn(host);
    pc::M().speaker.onScheduled = [this](const pc::SoundEntry& entry) {
      if (entry.kind == pc::SoundKind::Beep) ++beeps;
    };
  }

  // Runs the setup on the given keys to its end.
  void Run(const std::string& keys) {
    host.Keys(keys);
    game::RunSetup();
    EXPECT_TRUE(host.keys.empty()) << "keys left over";
  }

  // Runs the setup until it waits for a key that the test does not give.
  void RunUntilWaiting(const std::string& keys) {
    host.Keys(keys);
    EXPECT_THROW(game::RunSetup(), OutOfKeys);
  }

  // The panel's lines, each at row R + i, column C + 2, in black on light grey.
  static void ExpectPanelLines(int row, int column, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int r = row + 1 + static_cast<int>(i);
      SCOPED_TRACE(testing::Message() << "panel line " << i + 1);
      EXPECT_EQ(TextAt(r, column + 2, static_cast<int>(lines[i].size())), lines[i]);
      for (int k = 0; k < static_cast<int>(lines[i].size()); ++k) {
        EXPECT_EQ(AttrAt(r, column + 2 + k), 0x70);
      }
    }
  }

  // The double frame on rows R and R + N + 1, columns C and C + W + 1, in 7 on 0, with its
  // black shadow below and to the left.
  static void ExpectPanelFrame(int row, int column, int lineCount, int width) {
    const int bottom = row + lineCount + 1;
    const int right = column + width + 1;
    EXPECT_EQ(CharAt(row, column), 201);
    EXPECT_EQ(CharAt(row, right), 187);
    EXPECT_EQ(CharAt(bottom, column), 200);
    EXPECT_EQ(CharAt(bottom, right), 188);
    EXPECT_EQ(CharAt(row, column + 1), 205);
    EXPECT_EQ(CharAt(bottom, right - 1), 205);
    for (int r = row + 1; r < bottom; ++r) {
      EXPECT_EQ(CharAt(r, column), 186) << r;
      EXPECT_EQ(CharAt(r, right), 186) << r;
      // The interior's first and last columns are not covered by the lines.
      EXPECT_EQ(CharAt(r, column + 1), ' ') << r;
      EXPECT_EQ(AttrAt(r, column + 1), 7) << r;
      EXPECT_EQ(CharAt(r, right - 1), ' ') << r;
      EXPECT_EQ(AttrAt(r, right - 1), 7) << r;
      EXPECT_EQ(CharAt(r, column - 2), 176) << r;
      EXPECT_EQ(AttrAt(r, column - 1), 0) << r;
    }
    EXPECT_EQ(AttrAt(row, column), 7);
    EXPECT_EQ(CharAt(bottom, column - 1), 176);
    if (bottom + 1 <= 25) {
      EXPECT_EQ(CharAt(bottom + 1, column - 2), 176);
      EXPECT_EQ(CharAt(bottom + 1, right - 2), 176);
      EXPECT_EQ(AttrAt(bottom + 1, right - 2), 0);
      EXPECT_EQ(CharAt(bottom + 1, right - 1), ' ');
    }
  }

  SetupHost host;
  int beeps = 0;
};

// ---- What the panels show ------------------------------------------------------------------

TEST_F(SetupTest, StartScreenAndTeamsPanel) {
  RunUntilWaiting("");

  // The notice lines start at their columns and fit on their rows.
  EXPECT_EQ(CharAt(3, 19), ' ');
  EXPECT_NE(CharAt(3, 20), ' ');
  EXPECT_EQ(CharAt(5, 18), ' ');
  EXPECT_NE(CharAt(5, 19), ' ');
  EXPECT_EQ(RowFrom(3, 20).find("QUIBBLEX"), 0u);
  EXPECT_EQ(RowFrom(4, 1), "");
  EXPECT_EQ(RowFrom(6, 1), "");

  ExpectPanelFrame(12, 16, 11, 45);
  const std::string blank(43, ' ');
  ExpectPanelLines(12, 16,
                   {blank,
                    "         ----- SET UP TEAMS -----          ",
                    blank,
                    " Vaverevor Quibblex can be played with up  ",
                    " to 3 teams. Set a captain from each team  ",
                    " team by the keyboard. In a moment each    ",
                    " captain will select which key they will   ",
                    " type when a member of their team knows    ",
                    " the correct question.                     ",
                    blank,
                    "  How many teams will play? (1-3)          "});
  // The panel waits with Caps Lock on and the other locks off.
  EXPECT_EQ(pc::LockState() & 0xF0, pc::lockbit::CapsLock);
}

TEST_F(SetupTest, TeamKeyScreen) {
  RunUntilWaiting("1");
  EXPECT_EQ(RowFrom(5, 30), "CHOOSING 'TEAM KEYS'");
  EXPECT_EQ(RowFrom(6, 30), "--------------------");
  EXPECT_EQ(RowFrom(10, 15), "Team number  1 , choose a key to press from this list:");
  EXPECT_EQ(RowFrom(12, 28), kAllFreeKeys);
  EXPECT_EQ(RowFrom(14, 20), "when your team knows the correct question.");
  EXPECT_EQ(CharAt(14, 62), ' ');
  EXPECT_EQ(RowFrom(12, 1).size(), 27u + 24u);  // nothing else on the list's row
  EXPECT_EQ(RowFrom(3, 1), "");                 // the start screen is gone
  EXPECT_EQ(CharAt(12, 16), ' ');               // and so is the panel
}

struct KeyListCase {
  std::string keys;
  std::string teamLine;
  std::string freeKeys;
};

class SetupKeyListTest : public SetupTest, public testing::WithParamInterface<KeyListCase> {};

TEST_P(SetupKeyListTest, EachTeamSeesTheKeysStillFree) {
  RunUntilWaiting(GetParam().keys);
  EXPECT_EQ(RowFrom(10, 15), GetParam().teamLine);
  EXPECT_EQ(RowFrom(12, 28), GetParam().freeKeys);
}

INSTANTIATE_TEST_SUITE_P(
    Teams, SetupKeyListTest,
    testing::Values(
        KeyListCase{"3", "Team number  1 , choose a key to press from this list:", kAllFreeKeys},
        KeyListCase{"3 c enter space",
                    "Team number  2 , choose a key to press from this list:",
                    "ABDEFGIJLNOQRSTUVWXYZ/\\"},
        KeyListCase{"3 c enter space \\ enter space",
                    "Team number  3 , choose a key to press from this list:",
                    "ABDEFGIJLNOQRSTUVWXYZ/"},
        KeyListCase{"3 a enter space z enter space",
                    "Team number  3 , choose a key to press from this list:",
                    "BCDEFGIJLNOQRSTUVWXY/\\"}));

TEST_F(SetupTest, NamePanelAndConfirmation) {
  RunUntilWaiting("1 q x y z enter");
  ExpectPanelFrame(5, 20, 3, 38);
  EXPECT_EQ(TextAt(7, 22, 25), " Type in your team name=>");
  EXPECT_EQ(TextAt(6, 22, 36), std::string(36, ' '));
  EXPECT_EQ(TextAt(8, 22, 36), std::string(36, ' '));
  EXPECT_EQ(TextAt(7, 47, 4), "XYZ ");
  EXPECT_EQ(AttrAt(7, 47), 7);
  EXPECT_EQ(RowFrom(15, 10), "XYZ has chosen << Q >> as their TEAM KEY.");
  EXPECT_EQ(RowFrom(24, 30), "Any key continues.");
}

TEST_F(SetupTest, ClockPanel) {
  RunUntilWaiting("1 a enter space");
  ExpectPanelFrame(12, 16, 9, 45);
  const std::string blank(43, ' ');
  ExpectPanelLines(12, 16,
                   {blank,
                    "      ----- SETTING THE CLOCK -----        ",
                    blank,
                    " The time left in VAVEREVOR QUIBBLEX can   ",
                    " be displayed on the screen, if you wish.  ",
                    blank,
                    " Do you want the time remaining in the     ",
                    " game to be displayed? (Y/N)               ",
                    blank});
  for (int row = 1; row <= 25; ++row) {  // the confirmation is gone
    EXPECT_EQ(RowFrom(row, 1).find("has chosen"), std::string::npos) << row;
  }
}

TEST_F(SetupTest, MinutesPanelEchoesTheTensDigit) {
  RunUntilWaiting("1 a enter space y 4");
  ExpectPanelFrame(10, 16, 6, 45);
  const std::string blank(43, ' ');
  ExpectPanelLines(10, 16,
                   {blank,
                    "      ----- SETTING THE CLOCK -----        ",
                    blank,
                    " How many minutes should be put on the     "});
  // Line 5 with the digit two columns behind "(10-99 minutes)", in light grey on black.
  EXPECT_EQ(TextAt(15, 18, 43), " clock? (10-99 minutes)  4                 ");
  EXPECT_EQ(AttrAt(15, 43), 7);
  EXPECT_EQ(AttrAt(15, 42), 0x70);
  EXPECT_EQ(AttrAt(15, 44), 0x70);
  EXPECT_EQ(TextAt(16, 18, 43), blank);
}

TEST_F(SetupTest, MinutesPanelShowsBothDigitsDuringThePause) {
  Run("1 a enter space y 4 7 n");
  ASSERT_EQ(host.screensAtTimerWaits.size(), 1u);
  const std::string& screen = host.screensAtTimerWaits[0];
  const auto cell = [&screen](int row, int column) {
    return screen.substr(2 * ((row - 1) * 80 + column - 1), 2);
  };
  EXPECT_EQ(cell(15, 43), "4\x07");
  EXPECT_EQ(cell(15, 44), "7\x07");
  EXPECT_EQ(game::game.clockMinutes, 47);
}

TEST_F(SetupTest, SoundPanelStaysOnTheScreen) {
  Run("1 a enter space n y");
  EXPECT_EQ(RowFrom(12, 1).size(), 16u + 41u + 1u);
  ExpectPanelFrame(12, 16, 6, 41);
  // The lines were emptied as they were printed; the screen keeps them.
  EXPECT_EQ(TextAt(13, 18, 39), std::string(39, ' '));
  EXPECT_EQ(TextAt(14, 18, 39), "      ----- SOUND EFFECTS -----        ");
  EXPECT_EQ(TextAt(16, 18, 39), "     Do you want sound effects to be   ");
  EXPECT_EQ(TextAt(17, 18, 39), "          used  (Y/N) ?                ");
  EXPECT_EQ(AttrAt(17, 18), 0x70);
}

// ---- Which keys count ----------------------------------------------------------------------

struct TeamCountCase {
  std::string key;
  int teams;
};

class SetupTeamCountTest : public SetupTest, public testing::WithParamInterface<TeamCountCase> {};

TEST_P(SetupTeamCountTest, NumberOfTeamsFromTheKey) {
  const TeamCountCase& c = GetParam();
  std::string keys = c.key;
  const char* teamKeys[] = {"d", "e", "f"};
  for (int t = 0; t < c.teams; ++t) keys += std::string(" ") + teamKeys[t] + " enter space";
  Run(keys + " n n");

  EXPECT_EQ(game::game.teamCount, c.teams);
  const std::string all = std::string("DEF").substr(0, c.teams);
  EXPECT_EQ(game::game.allTeamKeys, all);
  for (int t = 1; t <= 3; ++t) {
    EXPECT_EQ(game::game.teamKey[t], t <= c.teams ? all.substr(t - 1, 1) : "") << "team " << t;
    EXPECT_EQ(game::game.teamName[t], "") << "team " << t;
  }
  EXPECT_EQ(game::game.soundSwitch, "OFF");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SetupTeamCountTest,
    testing::Values(TeamCountCase{"1", 1}, TeamCountCase{"2", 2}, TeamCountCase{"3", 3},
                    TeamCountCase{"0", 3}, TeamCountCase{"4", 3}, TeamCountCase{"9", 3},
                    TeamCountCase{"a", 3}, TeamCountCase{"enter", 3},
                    TeamCountCase{"kp2", 3},  // arrives as the down arrow: no digit
                    TeamCountCase{"f2", 3}));

struct TeamKeyCase {
  std::string keys;      // from the first team-key prompt on
  std::string teamKeys;  // allTeamKeys afterwards
};

class SetupTeamKeyTest : public SetupTest, public testing::WithParamInterface<TeamKeyCase> {};

TEST_P(SetupTeamKeyTest, OnlyFreeKeysAreTaken) {
  Run("2 " + GetParam().keys + " n n");
  EXPECT_EQ(game::game.allTeamKeys, GetParam().teamKeys);
  EXPECT_EQ(game::game.teamKey[1], GetParam().teamKeys.substr(0, 1));
  EXPECT_EQ(game::game.teamKey[2], GetParam().teamKeys.substr(1, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SetupTeamKeyTest,
    testing::Values(
        // Letters the board reads as cursor keys are not on offer, in either case.
        TeamKeyCase{"h shift+k m shift+p q enter space b enter space", "QB"},
        // A small letter counts as its capital; keys without a character are ignored.
        TeamKeyCase{"up f1 enter space 1 shift+q enter space / enter space", "Q/"},
        // A key taken by the first team is not on offer to the second.
        TeamKeyCase{"a enter space a shift+a \\ enter space", "A\\"}));

struct NameCase {
  std::string keys;  // from the panel's closing key on, with the key that ends the name
  std::string name;
};

class SetupNameTest : public SetupTest, public testing::WithParamInterface<NameCase> {};

TEST_P(SetupNameTest, NameFromTheKeysTyped) {
  // Then: the any-key wait, and "n" at the clock question and "n" at the sound question, which
  // shows that the name took exactly the keys it should.
  Run("1 a " + GetParam().keys + " space n n");
  EXPECT_EQ(game::game.teamName[1], GetParam().name);
  EXPECT_EQ(game::game.clockOn, 0);
  EXPECT_EQ(game::game.soundSwitch, "OFF");
}

INSTANTIATE_TEST_SUITE_P(
    Names, SetupNameTest,
    testing::Values(
        NameCase{"enter", ""},
        NameCase{"r e d enter", "RED"},
        NameCase{"a b c d e f g h enter", "ABCDEFGH"},
        // After the eighth key one more key ends the name and is not used.
        NameCase{"a b c d e f g h i", "ABCDEFGH"},
        NameCase{"a b c d e f g h y", "ABCDEFGH"},
        // No editing keys: Backspace and Esc are characters, a key without one brings two.
        NameCase{"a backspace b enter", "A\bB"},
        NameCase{"esc shift+x f1 enter", std::string("\x1bx\0;", 4)},
        NameCase{"space 1 space enter", " 1 "}));

TEST_F(SetupTest, EmptyNameConfirmation) {
  RunUntilWaiting("1 a enter");
  EXPECT_EQ(RowFrom(15, 10), " has chosen << A >> as their TEAM KEY.");
  EXPECT_EQ(CharAt(15, 10), ' ');
  EXPECT_EQ(CharAt(15, 11), 'h');
}

TEST_F(SetupTest, LongNameIsEchoedAsItGrows) {
  RunUntilWaiting("1 a a b c d e f g h");
  EXPECT_EQ(TextAt(7, 47, 8), "ABCDEFGH");
  EXPECT_EQ(CharAt(7, 59), 186);  // the panel's right edge is not overwritten
}

struct MinutesCase {
  std::string keys;  // from the first minutes panel on
  int minutes;
  int beeps;
};

class SetupMinutesTest : public SetupTest, public testing::WithParamInterface<MinutesCase> {};

TEST_P(SetupMinutesTest, MinutesFromTwoKeys) {
  Run("1 a enter space y " + GetParam().keys + " n");
  EXPECT_EQ(game::game.clockOn, 1);
  EXPECT_EQ(game::game.clockMinutes, GetParam().minutes);
  EXPECT_EQ(beeps, GetParam().beeps);
  EXPECT_EQ(game::game.soundSwitch, "OFF");
  EXPECT_EQ(host.screensAtTimerWaits.size(), static_cast<std::size_t>(GetParam().beeps + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Minutes, SetupMinutesTest,
    testing::Values(MinutesCase{"1 0", 10, 0}, MinutesCase{"9 9", 99, 0},
                    MinutesCase{"0 9 1 2", 12, 1}, MinutesCase{"a 5 3 0", 30, 1},
                    MinutesCase{"0 0 enter enter 0 9 6 0", 60, 3},
                    MinutesCase{"5 shift+a", 50, 0}));  // a units key that is no digit counts 0

TEST_F(SetupTest, WrongMinutesAskOnlyForTheMinutesAgain) {
  RunUntilWaiting("1 a enter space y 0 9");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(TextAt(14, 18, 43), " How many minutes should be put on the     ");
  EXPECT_EQ(TextAt(15, 18, 43), " clock? (10-99 minutes)                    ");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowFrom(row, 1).find("Do you want"), std::string::npos) << row;
  }
  EXPECT_EQ(game::game.clockOn, 1);
}

struct SoundCase {
  std::string clockKey;
  std::string soundKey;
  std::string soundSwitch;
};

class SetupAnswersTest : public SetupTest, public testing::WithParamInterface<SoundCase> {};

TEST_P(SetupAnswersTest, OnlyCapitalAnswersCount) {
  Run("1 a enter space " + GetParam().clockKey + " " + GetParam().soundKey);
  EXPECT_EQ(game::game.clockOn, 0);
  EXPECT_EQ(game::game.soundSwitch, GetParam().soundSwitch);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SetupAnswersTest,
    testing::Values(SoundCase{"n", "n", "OFF"}, SoundCase{"n", "shift+n", "ON"},
                    SoundCase{"n", "y", "ON"}, SoundCase{"n", "enter", "ON"},
                    // A small y does not turn the clock on.
                    SoundCase{"shift+y", "n", "OFF"}, SoundCase{"enter", "n", "OFF"}));

TEST_F(SetupTest, KeyTypedAheadAnswersTheNextPanelAtOnce) {
  host.typedDuringTimerWaits = {"n"};
  host.Keys("1 a enter space y 1 5");
  const int keysGiven = static_cast<int>(host.keys.size());
  game::RunSetup();
  EXPECT_EQ(game::game.soundSwitch, "OFF");
  EXPECT_EQ(host.idleForKeyCalls, keysGiven);  // the sound panel never waited
}

TEST_F(SetupTest, AllAnswersTypedAheadGoThroughWithoutWaiting) {
  // A key gets its character when it is typed: Caps Lock is on already, as after a panel.
  pc::SetLockState(pc::lockbit::CapsLock);
  for (const char* key : {"2", "b", "enter", "space", "c", "x", "enter", "space", "y", "2", "0", "n"}) {
    testing_support::FakeHost::Press(key);
  }
  game::RunSetup();
  EXPECT_EQ(host.idleForKeyCalls, 0);
  EXPECT_EQ(game::game.allTeamKeys, "BC");
  EXPECT_EQ(game::game.teamName[2], "X");
  EXPECT_EQ(game::game.clockMinutes, 20);
  EXPECT_EQ(game::game.soundSwitch, "OFF");
}

// ---- The game state afterwards -------------------------------------------------------------

TEST_F(SetupTest, FillsExactlyTheSetupFields) {
  Run("2 a x y enter space b enter space y 4 5 shift+n");

  EXPECT_EQ(game::game.teamCount, 2);
  EXPECT_EQ(game::game.teamKey, (std::array<std::string, 4>{"", "A", "B", ""}));
  EXPECT_EQ(game::game.allTeamKeys, "AB");
  EXPECT_EQ(game::game.teamName, (std::array<std::string, 4>{"", "XY", "", ""}));
  EXPECT_EQ(game::game.clockOn, 1);
  EXPECT_EQ(game::game.clockMinutes, 45);
  EXPECT_EQ(game::game.soundSwitch, "ON");

  // The last key read, and the panel of the last question with its lines emptied.
  EXPECT_EQ(game::game.keyPress.text, "n");
  EXPECT_EQ(game::game.panel.row, 12);
  EXPECT_EQ(game::game.panel.column, 16);
  EXPECT_EQ(game::game.panel.lineCount, 6);
  EXPECT_EQ(game::game.panel.width, 41);
  for (const std::string& line : game::game.panel.lines) EXPECT_EQ(line, "");

  // Everything else keeps its start value.
  const game::GameState fresh{};
  EXPECT_EQ(game::game.clockStart, fresh.clockStart);
  EXPECT_EQ(game::game.doubleBoard, "");
  EXPECT_EQ(game::game.fontLoaded, "");
  EXPECT_EQ(game::game.cursorRow, 0);
  EXPECT_EQ(game::game.cursorColumn, 0);
  EXPECT_EQ(game::game.usedCells, fresh.usedCells);
  EXPECT_EQ(game::game.board.answers, fresh.board.answers);
  EXPECT_EQ(game::game.board.categoryNames, fresh.board.categoryNames);
  EXPECT_EQ(game::game.board.finalAnswer, "");
  EXPECT_EQ(game::game.board.dailyDoubleColumn, 0);
  EXPECT_EQ(game::game.board.dailyDoubleRow, 0);
  EXPECT_EQ(game::game.chosenBoard, 0);
  EXPECT_EQ(game::game.bannerText, "");
  EXPECT_EQ(game::game.screenSave, fresh.screenSave);
  EXPECT_EQ(pc::M().video.mode, pc::VideoMode::Text80);
}

TEST_F(SetupTest, WithoutTheClockItsMinutesStayZero) {
  Run("1 a enter space n n");
  EXPECT_EQ(game::game.clockOn, 0);
  EXPECT_EQ(game::game.clockMinutes, 0);
}

// ---- The panel and the prompts on their own ------------------------------------------------

TEST_F(SetupTest, PanelForcesTheLocksAroundItsKey) {
  pc::SetLockState(pc::lockbit::Insert | pc::lockbit::NumLock | pc::lockbit::ScrollLock);
  game::game.panel.row = 2, game::game.panel.column = 3, game::game.panel.lineCount = 1,
  game::game.panel.width = 6;
  game::game.panel.lines[1] = "WXYZ";
  game::game.panel.lines[2] = "not shown";
  host.Keys("kp8");
  game::ShowTextPanel();
  // Num Lock was off when the key came: the keypad gave the up arrow.
  EXPECT_EQ(game::game.keyPress.text, std::string("\0H", 2));
  EXPECT_EQ(game::game.keyPress.firstCode, 0);
  EXPECT_EQ(game::game.keyPress.lastCode, 72);
  EXPECT_EQ(pc::LockState(), pc::lockbit::CapsLock);
  EXPECT_EQ(TextAt(3, 5, 4), "WXYZ");
  EXPECT_EQ(game::game.panel.lines[1], "");
  EXPECT_EQ(game::game.panel.lines[2], "not shown");
  EXPECT_EQ(TextAt(4, 5, 4), std::string(4, static_cast<char>(205)));
}

TEST_F(SetupTest, ShowTextLinesPrintsUnframedOnAClearedScreen) {
  testing_support::FillDisplay('x', 0x1E);
  game::game.panel.row = 3, game::game.panel.column = 5, game::game.panel.lineCount = 2;
  game::game.panel.lines[1] = "FIRST";
  game::game.panel.lines[2] = "SECOND";
  game::game.panel.lines[3] = "THIRD";
  host.Keys("f1");
  game::ShowTextLines();
  EXPECT_EQ(RowFrom(3, 1), "");
  EXPECT_EQ(RowFrom(4, 1), "    FIRST");
  EXPECT_EQ(RowFrom(5, 1), "    SECOND");
  EXPECT_EQ(RowFrom(6, 1), "");
  EXPECT_EQ(game::game.panel.lines[1], "FIRST");  // the lines are kept
  EXPECT_EQ(game::game.keyPress.lastCode, 59);
}

TEST_F(SetupTest, WaitAnyKeyTakesAnyKey) {
  host.Keys("f10");
  game::WaitAnyKey();
  EXPECT_EQ(RowFrom(24, 30), "Any key continues.");
  EXPECT_EQ(pc::M().video.cursorRow, 24);  // no line end
  EXPECT_EQ(game::game.keyPress.lastCode, 68);
}

TEST_F(SetupTest, WaitForSpaceDropsKeysTypedBeforeAndAllButTheSpaceBar) {
  testing_support::FakeHost::Press("space");  // typed before the prompt: thrown away
  host.Keys("a enter up space");
  game::WaitForSpace();
  EXPECT_TRUE(host.keys.empty());
  EXPECT_EQ(RowFrom(24, 11), "<SPACE> CONTINUES...");
  EXPECT_EQ(pc::M().video.cursorRow, 24);
  EXPECT_FALSE(pc::KeyWaiting());
}

}  // namespace
