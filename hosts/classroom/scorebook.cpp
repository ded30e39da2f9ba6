// Scores, wagers and the undo of the moderator's changes.
#include "hosts/classroom/scorebook.h"

#include <algorithm>

namespace hosts::classroom {

// Keeps the scores through a cycle of opening a clue, taking wagers where it needs them, and
// scoring each team at most once. Refused calls return a reason and change nothing. Score changes
// first save the whole score table, which Undo pops newest first. The clue number goes up whenever
// a clue opens or closes, so Undo can tell whether a change belongs to the clue now in play.
void Scorebook::Reset() { *this = Scorebook{}; }

void Scorebook::OpenClue(int value, bool dailyDouble, int roundTopValue) {
  clue_ = dailyDouble ? ClueKind::DailyDouble : ClueKind::Plain;
  value_ = value;
  roundTopValue_ = roundTopValue;
  ++clueNumber_;
  wagers_.fill(-1);
  scored_.fill(false);
}

void Scorebook::OpenFinal() {
  clue_ = ClueKind::Final;
  value_ = 0;
  ++clueNumber_;
  wagers_.fill(-1);
  scored_.fill(false);
}

void Scorebook::CloseClue() {
  clue_ = ClueKind::None;
  value_ = 0;
  ++clueNumber_;
  wagers_.fill(-1);
  scored_.fill(false);
}

long Scorebook::MaxWager(int team) const {
  if (!Valid(team)) return 0;
  // A negative score counts as 0: at -200 a team may wager nothing in the Final, but up to
  // roundTopValue_ on a Daily Double.
  const long score = std::max(0L, scores_[team]);
  if (clue_ == ClueKind::DailyDouble) return std::max(score, static_cast<long>(roundTopValue_));
  if (clue_ == ClueKind::Final) return score;
  return 0;
}

std::string Scorebook::Wager(int team, long amount) {
  if (!Valid(team)) return "no such team";
  if (clue_ != ClueKind::DailyDouble && clue_ != ClueKind::Final) return "no wager on this clue";
  if (scored_[team]) return "already scored on this clue";
  if (amount < 0 || amount > MaxWager(team)) {
    return "the wager must be 0 to " + std::to_string(MaxWager(team));
  }
  wagers_[team] = amount;
  return "";
}

std::string Scorebook::Right(int team) { return Answer(team, +1); }
std::string Scorebook::Wrong(int team) { return Answer(team, -1); }

std::string Scorebook::Answer(int team, int sign) {
  if (!Valid(team)) return "no such team";
  if (clue_ == ClueKind::None) return "no clue is open";
  if (scored_[team]) return "already scored on this clue";
  long amount = value_;
  if (clue_ != ClueKind::Plain) {
    // -1 marks a missing wager, so a wager of 0 is valid and scores the team without moving its
    // score.
    if (wagers_[team] < 0) return "give the wager first";
    amount = wagers_[team];
  }
  // Saved before the score moves, because the clamp cannot be reversed by arithmetic: 999,900 plus
  // 400 stops at 999,999, and Undo must return to 999,900.
  Remember({team, scores_, clueNumber_, true});
  scores_[team] = std::clamp(scores_[team] + sign * amount, -kMaxScore, kMaxScore);
  scored_[team] = true;
  return "";
}

std::string Scorebook::SetScore(int team, long score) {
  if (!Valid(team)) return "no such team";
  if (score < -kMaxScore || score > kMaxScore) {
    return "a score is at most " + std::to_string(kMaxScore) + " either way";
  }
  Remember({team, scores_, clueNumber_, false});
  scores_[team] = score;
  return "";
}

void Scorebook::NewGame() {
  Remember({0, scores_, clueNumber_, false});
  scores_.fill(0);
}

bool Scorebook::Undo() {
  if (undo_.empty()) return false;
  const Change change = undo_.back();
  undo_.pop_back();
  if (change.team == 0) {
    scores_ = change.before;
    return true;
  }
  scores_[change.team] = change.before[change.team];
  // On a later clue the flag stays as it is, since it now speaks of that clue. The wager is kept,
  // so the team can be scored again at once.
  if (change.scoredClue && change.clueNumber == clueNumber_) scored_[change.team] = false;
  return true;
}

void Scorebook::Remember(const Change& change) {
  undo_.push_back(change);
  if (undo_.size() > kUndoDepth) undo_.pop_front();
}

}  // namespace hosts::classroom
