// The moderator's scorebook: each team's score, the clue being played (its value, or the wagers
// of a Daily Double or the Final), Right and Wrong for a team, a score set by hand, and Undo of
// the latest changes, one after another. Plain data, no clock and no network: the server keeps
// one on its own thread.
#pragma once
#include <array>
#include <cstddef>
#include <deque>
#include <string>

#include "app/gamestate.h"

namespace hosts::classroom {

class Scorebook {
 public:
  static constexpr int kTeams = game::kMaxTeams;
  // Scores and wagers stay within this, either way.
  static constexpr long kMaxScore = 999'999;
  // Undo reaches back this many changes.
  static constexpr std::size_t kUndoDepth = 64;

  enum class ClueKind { None, Plain, DailyDouble, Final };

  // A new game: every score 0, nothing to undo, no clue.
  void Reset();

  // A clue is being played: a plain one worth `value`, or a Daily Double (the most a team may
  // wager is its score, or `roundTopValue` when that is more). Every team may be scored once.
  void OpenClue(int value, bool dailyDouble, int roundTopValue);
  // The Final: each team wagers up to its score (nothing when it has nothing).
  void OpenFinal();
  // No clue in play (the board, the round's start, the game over).
  void CloseClue();

  // Team `team` (1-kTeams) wagers `amount` on the Daily Double or the Final. "" when taken, else why
  // not (no wager on this clue, beyond the team's limit).
  std::string Wager(int team, long amount);
  // Team `team` answered right (adds the value or its wager) or wrong (takes it). "" when
  // done, else why not (no clue, already scored on this clue, no wager yet).
  std::string Right(int team);
  std::string Wrong(int team);
  // The moderator sets team `team`'s score by hand (a correction). "" or why not.
  std::string SetScore(int team, long score);
  // A new game with the same teams (Play again): every score 0, in one step Undo takes back.
  void NewGame();
  // Takes back the latest change still kept; false when there is none.
  bool Undo();

  long Score(int team) const { return Valid(team) ? scores_[team] : 0; }
  // The team's wager on this clue (-1: none yet).
  long WagerOf(int team) const { return Valid(team) ? wagers_[team] : -1; }
  // The most team `team` may wager on this clue (0 when the clue takes no wager).
  long MaxWager(int team) const;
  // Whether team `team` was scored Right or Wrong on this clue (so it cannot be again).
  bool Scored(int team) const { return Valid(team) && scored_[team]; }
  ClueKind Clue() const { return clue_; }
  int Value() const { return value_; }
  std::size_t UndoSteps() const { return undo_.size(); }

 private:
  struct Change {
    int team;  // 0: every team's score (a new game)
    std::array<long, kTeams + 1> before;
    long clueNumber;   // the clue it was made on
    bool scoredClue;   // a Right or Wrong: undoing it lets the team be scored again
  };
  static constexpr std::array<long, kTeams + 1> NoWagers() {
    std::array<long, kTeams + 1> none{};
    none.fill(-1);
    return none;
  }
  static bool Valid(int team) { return team >= 1 && team <= kTeams; }
  std::string Answer(int team, int sign);
  void Remember(const Change& change);

  std::array<long, kTeams + 1> scores_{};
  std::array<long, kTeams + 1> wagers_ = NoWagers();
  std::array<bool, kTeams + 1> scored_{};
  ClueKind clue_ = ClueKind::None;
  int value_ = 0;
  int roundTopValue_ = 0;
  long clueNumber_ = 0;
  std::deque<Change> undo_;
};

}  // namespace hosts::classroom
