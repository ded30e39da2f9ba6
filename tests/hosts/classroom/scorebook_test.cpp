// The moderator's scorebook: a table of steps (open a clue, wager, Right, Wrong, a score set by
// hand, Undo) with the scores after each and the reason a step is refused.
#include "hosts/classroom/scorebook.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace hosts::classroom {
namespace {

// The scores are compared after a refused step too, so its row repeats the scores of the row
// before: a refusal must change nothing.
struct Step {
  std::string action;  // "plain V", "dd V", "final", "close", "right T", "wrong T", "wager T N",
                       // "score T N", "undo", "reset"
  std::array<long, 3> scores;  // after the step
  std::string refused = "";    // the reason the step was refused; "" when done
};

// Plays `steps` on a fresh scorebook; every step's scores and refusal must be as written.
void Play(const std::string& name, const std::vector<Step>& steps) {
  Scorebook book;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const std::string& a = step.action;
    std::string refused;
    long n = 0;
    int team = 0;
    char word[16] = {};
    // The first number lands in `team` and the second in `n`, whatever they mean: "wager 2 600"
    // reads 3 items, "plain 300" reads 2 with the clue's value in `team`, and "undo" reads 1. The
    // width of 15 leaves room in `word` for the closing zero.
    const int read = std::sscanf(a.c_str(), "%15s %d %ld", word, &team, &n);
    const std::string verb = word;
    if (verb == "plain" || verb == "dd") {
      // `team` holds the clue's value here; 500 is the round's top value, which bounds a Daily
      // Double wager when the team's score is lower.
      book.OpenClue(team, verb == "dd", 500);
    } else if (verb == "final") {
      book.OpenFinal();
    } else if (verb == "close") {
      book.CloseClue();
    } else if (verb == "right") {
      refused = book.Right(team);
    } else if (verb == "wrong") {
      refused = book.Wrong(team);
    } else if (verb == "wager" && read == 3) {
      refused = book.Wager(team, n);
    } else if (verb == "score" && read == 3) {
      refused = book.SetScore(team, n);
    } else if (verb == "undo") {
      refused = book.Undo() ? "" : "nothing to undo";
    } else if (verb == "reset") {
      book.Reset();
    } else {
      // FAIL returns from Play only, so the calling test goes on with its next table.
      FAIL() << name << ": bad step " << a;
    }
    const std::string where = name + ", step " + std::to_string(i + 1) + " (" + a + ")";
    EXPECT_EQ(refused, step.refused) << where;
    EXPECT_EQ((std::array<long, 3>{book.Score(1), book.Score(2), book.Score(3)}), step.scores)
        << where;
  }
}

TEST(Scorebook, RightWrongAndUndoOnPlainClues) {
  Play("the first team wrong, the second right",
       {{"plain 300", {0, 0, 0}},
        {"wrong 2", {0, -300, 0}},
        {"right 3", {0, -300, 300}},
        {"right 3", {0, -300, 300}, "already scored on this clue"},  // a double tap
        {"plain 100", {0, -300, 300}},
        {"right 2", {0, -200, 300}}});
  // Opening a clue takes no undo step, so the undos walk back over the scorings alone, across
  // clues: from 600 to 200, then to 0 by taking back the 200 of the first clue.
  Play("undo several levels, and the team may be scored again on the same clue",
       {{"plain 200", {0, 0, 0}},
        {"right 1", {200, 0, 0}},
        {"plain 400", {200, 0, 0}},
        {"wrong 1", {-200, 0, 0}},
        {"right 2", {-200, 400, 0}},
        {"undo", {-200, 0, 0}},
        {"undo", {200, 0, 0}},
        {"right 1", {600, 0, 0}},  // the Wrong was taken back: team 1 answers again
        {"undo", {200, 0, 0}},
        {"undo", {0, 0, 0}},
        {"undo", {0, 0, 0}, "nothing to undo"}});
  // The undo takes back the 100 while the 200 clue stays open, so the next Right adds 200 and not
  // 100.
  Play("undoing a change of an earlier clue does not reopen it",
       {{"plain 100", {0, 0, 0}},
        {"right 1", {100, 0, 0}},
        {"plain 200", {100, 0, 0}},
        {"undo", {0, 0, 0}},
        {"right 1", {200, 0, 0}}});
  // A team out of range is refused as such even with no clue open, so the team is checked before
  // the clue.
  Play("no clue open: nothing to score",
       {{"right 1", {0, 0, 0}, "no clue is open"},
        {"plain 100", {0, 0, 0}},
        {"close", {0, 0, 0}},
        {"wrong 2", {0, 0, 0}, "no clue is open"},
        {"right 4", {0, 0, 0}, "no such team"},
        {"wager 1 100", {0, 0, 0}, "no wager on this clue"}});
}

TEST(Scorebook, WagersOfTheDailyDoubleAndTheFinal) {
  // Team 1 has 800, more than 500, so its limit is 800; team 2 has 0 and may go up to 500. A
  // scored team's wager is locked until the undo, and a wager of 0 then counts as given: Right is
  // accepted and adds nothing.
  Play("a Daily Double: up to the score, or the round's top value when that is more",
       {{"score 1 800", {800, 0, 0}},
        {"dd 300", {800, 0, 0}},
        {"right 1", {800, 0, 0}, "give the wager first"},
        {"wager 1 900", {800, 0, 0}, "the wager must be 0 to 800"},
        {"wager 2 600", {800, 0, 0}, "the wager must be 0 to 500"},
        {"wager 2 500", {800, 0, 0}},
        {"wrong 2", {800, -500, 0}},
        {"wager 1 800", {800, -500, 0}},
        {"right 1", {1600, -500, 0}},
        {"wager 1 5", {1600, -500, 0}, "already scored on this clue"},
        {"undo", {800, -500, 0}},
        {"wager 1 0", {800, -500, 0}},
        {"right 1", {800, -500, 0}}});
  // The top value of 500 does not count here: a score of 0 or below allows a wager of 0 only. Team
  // 3 gave that 0, so its Right is accepted, while team 2's refused wager leaves it without one.
  Play("the Final: each team up to its own score, nothing without one",
       {{"score 1 1000", {1000, 0, 0}},
        {"score 3 -200", {1000, 0, -200}},
        {"final", {1000, 0, -200}},
        {"wager 1 1000", {1000, 0, -200}},
        {"wager 2 1", {1000, 0, -200}, "the wager must be 0 to 0"},
        {"wager 3 0", {1000, 0, -200}},
        {"wrong 1", {0, 0, -200}},
        {"right 3", {0, 0, -200}},
        {"right 2", {0, 0, -200}, "give the wager first"}});
}

TEST(Scorebook, CorrectionsAreKeptWithinBoundsAndUndone) {
  // The Wrong at the bound moves no score but still takes an undo step, so the first undo shows no
  // change and the second brings back 1500. Reset also clears the undo steps, which is why nothing
  // can be undone after it.
  Play("a score set by hand, undone, and the bounds",
       {{"score 2 1500", {0, 1500, 0}},
        {"score 2 -999999", {0, -999999, 0}},
        {"score 2 1000000", {0, -999999, 0}, "a score is at most 999999 either way"},
        {"plain 500", {0, -999999, 0}},
        {"wrong 2", {0, -999999, 0}},  // no further than the bound
        {"undo", {0, -999999, 0}},
        {"undo", {0, 1500, 0}},
        {"undo", {0, 0, 0}},
        {"score 1 40", {40, 0, 0}},
        {"reset", {0, 0, 0}},
        {"undo", {0, 0, 0}, "nothing to undo"}});
}

TEST(Scorebook, UndoReachesBackItsDepthAndNoFurther) {
  Scorebook book;
  // Each pass sets a different score, so the number left after all the undos tells which change
  // was the last one forgotten.
  for (std::size_t i = 1; i <= Scorebook::kUndoDepth + 10; ++i) {
    ASSERT_EQ(book.SetScore(1, static_cast<long>(i)), "");
  }
  EXPECT_EQ(book.UndoSteps(), Scorebook::kUndoDepth);
  while (book.Undo()) {
  }
  EXPECT_EQ(book.Score(1), 10);  // the oldest ten changes are forgotten
}

}  // namespace
}  // namespace hosts::classroom
