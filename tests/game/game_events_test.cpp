// The game's events as the scripted runner writes them: setup's teams, the round start, the cell
// opened, its answer, the team named, the Final and the game over, in the order they happen; and
// a run that writes them plays exactly as one that does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/script_run.h"

namespace {

using gametest::RunScriptFile;
using gametest::RunScriptText;
using gametest::ScriptRun;

// Checks the event log of a scripted run against the exact lines a known game should give. Each
// test plays a script with the events option on, and Events splits the log into tick and text.
// EventTexts then drops the ticks, so the expected lists need no timing. Only the first test looks
// at tick order, and the last plays one script with and without the option and compares what the
// two runs left behind.
struct EventLine {
  long tick = -1;
  std::string rest;  // the event's name and fields
};

// Cuts each line at its first blank, so later blanks, as in a quoted name, stay in the text: "12
// team-set team=1" gives tick 12 and "team-set team=1". A line that does not start with a number,
// even an empty one, makes std::stol throw, which fails the test.
std::vector<EventLine> Events(const ScriptRun& run) {
  std::istringstream in(run.RawFile("events.txt"));
  std::vector<EventLine> events;
  for (std::string line; std::getline(in, line);) {
    const auto blank = line.find(' ');
    events.push_back({std::stol(line.substr(0, blank)), line.substr(blank + 1)});
  }
  return events;
}

std::vector<std::string> EventTexts(const std::vector<EventLine>& events) {
  std::vector<std::string> texts;
  for (const EventLine& event : events) texts.push_back(event.rest);
  return texts;
}

// The file name must match the one Events reads and the one the last test expects to be absent.
const char kEventsOption[] = "--events '{dir}/events.txt'";

// Six lines, two per team. Tests skip them by this list's size, so a change to the setup keys must
// be matched here.
const std::vector<std::string> kThreeTeamsSetUp = {
    "team-key-asked team=1", "team-set team=1 key=\"A\" name=\"ALPHA\"",
    "team-key-asked team=2", "team-set team=2 key=\"B\" name=\"BETA\"",
    "team-key-asked team=3", "team-set team=3 key=\"C\" name=\"GAMMA\""};

// Takes the first list by value, so appending leaves the shared setup list as it was.
std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

TEST(GameEvents, DailyDoubleTurnFromSetupToTheTeamNamedWithRisingTicks) {
  const ScriptRun run = RunScriptFile("daily_double.qxs", kEventsOption);
  ASSERT_EQ(run.exitStatus, 0) << run.summary << run.errors;
  // The answers are indexed column first, then row: [6][4] is column 6, row 4, worth 400 in a
  // single round. Reading the text from the saved state keeps the board's wording out of the test.
  const std::string answer = run.StateText("answer", "board.answers[6][4]");
  const auto events = Events(run);
  EXPECT_EQ(EventTexts(events),
            Joined(kThreeTeamsSetUp,
                   {"round board=\"Sample\" values=single",
                    "cell column=6 row=4 value=400 daily-double=yes",
                    "answer column=6 row=4 text=\"" + answer + "\"", "buzz-in-open",
                    "buzz-in-closed", "team-named team=1 name=\"ALPHA\""}));
  // Starts at 1 because each event is compared with the one before. Equal ticks pass, since
  // several events may fall within one tick.
  for (std::size_t i = 1; i < events.size(); ++i) {
    EXPECT_LE(events[i - 1].tick, events[i].tick) << events[i].rest;
  }
}

// The first round is quit through F1, Q and Y before a cell is opened, so its round line is
// followed directly by the game-over. D then starts the double round, where row 1 is worth 200
// instead of 100.
TEST(GameEvents, DoubleRoundValuesAndAPlainCell) {
  const ScriptRun run = RunScriptText(
      "events_double", std::string(gametest::kSetupThreeTeams) +
                           "key enter\nkey f1 q y\nkey d enter\nkey enter\nkey b space\nkey f4\n",
      kEventsOption);
  ASSERT_EQ(run.exitStatus, 0) << run.summary << run.errors;
  const auto texts = EventTexts(Events(run));
  // Stops here on a wrong count, because the fixed indexes below would otherwise read past the
  // end.
  ASSERT_EQ(texts.size(), kThreeTeamsSetUp.size() + 8) << run.RawFile("events.txt");
  const std::vector<std::string> play(texts.begin() + kThreeTeamsSetUp.size(), texts.end());
  EXPECT_EQ(play[0], "round board=\"Sample\" values=single");
  EXPECT_EQ(play[1], "game-over");
  EXPECT_EQ(play[2], "round board=\"Sample\" values=double");
  EXPECT_EQ(play[3], "cell column=1 row=1 value=200 daily-double=no");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix. The
  // answer's text is left open, as the script saves no state to compare it with.
  EXPECT_EQ(play[4].rfind("answer column=1 row=1 text=\"", 0), 0u) << play[4];
  EXPECT_EQ(play[5], "buzz-in-open");
  EXPECT_EQ(play[6], "buzz-in-closed");
  EXPECT_EQ(play[7], "team-named team=2 name=\"BETA\"");
}

TEST(GameEvents, EveryFinalAndEveryGameOverMenu) {
  const ScriptRun run = RunScriptFile("final.qxs", kEventsOption);
  ASSERT_EQ(run.exitStatus, 0) << run.summary << run.errors;
  // One saved text serves for all four Finals, since both rounds play the Sample board.
  const std::string final = "final text=\"" + run.StateText("final_answer", "board.finalAnswer") +
                            "\"";
  const auto texts = EventTexts(Events(run));
  const std::vector<std::string> play(texts.begin() + kThreeTeamsSetUp.size(), texts.end());
  const std::string round = "round board=\"Sample\" values=single";
  // The second round goes straight to a Final with no game-over between: that Final is reached
  // from the help menu, the others from the game-over menu.
  EXPECT_EQ(play, (std::vector<std::string>{round, "game-over", final, "game-over", final,
                                            "game-over", round, final, "game-over", final,
                                            "game-over"}));
}

// A space or a key that is not a team's names no team; the buzz-in still opens and closes.
TEST(GameEvents, NoTeamNamedWhenTheSpaceEndsTheBuzzIn) {
  const ScriptRun run = RunScriptText(
      "events_space", std::string(gametest::kSetupThreeTeams) + "key enter\nkey enter\nkey space\nkey f4\n",
      kEventsOption);
  ASSERT_EQ(run.exitStatus, 0) << run.summary << run.errors;
  const auto texts = EventTexts(Events(run));
  for (const std::string& text : texts) {
    EXPECT_EQ(text.rfind("team-named", 0), std::string::npos) << text;
  }
  ASSERT_GE(texts.size(), 2u);
  // Comparing the last two lines also shows that nothing is written after the buzz-in closes, F4
  // included.
  EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
            (std::vector<std::string>{"buzz-in-open", "buzz-in-closed"}));
}

// Every file of the run (screens, states, the sound log) and its summary line are the same
// whether the events are written or not.
TEST(GameEvents, WritingThemChangesNothingElse) {
  const ScriptRun plain = RunScriptFile("daily_double.qxs");
  const ScriptRun heard = RunScriptFile("daily_double.qxs", kEventsOption);
  EXPECT_EQ(plain.summary, heard.summary);
  EXPECT_EQ(plain.exitStatus, heard.exitStatus);
  int compared = 0;
  // Walks the folder of the run without events, so the other run's additional events.txt is never
  // looked up.
  for (const auto& entry : std::filesystem::directory_iterator(plain.dir)) {
    const std::string name = entry.path().filename().string();
    if (name == "stderr.txt" || name == "stdout.txt") continue;
    EXPECT_EQ(plain.RawFile(name), heard.RawFile(name)) << name;
    ++compared;
  }
  // Guards against a loop that passes because it found next to nothing: at least six files must
  // have been compared.
  EXPECT_GT(compared, 5);
  EXPECT_FALSE(std::filesystem::exists(plain.dir / "events.txt"));
}

}  // namespace
