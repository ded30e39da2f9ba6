// The room's rules: who may join which team, when a press counts, and what the moderator keeps.
#include "hosts/classroom/room.h"

#include <algorithm>
#include <cmath>

namespace hosts::classroom {

namespace {

// A phone's clock is pinged every second until it has this many answers, then every other
// second: about thirty exchanges a minute keep its estimate sharp while idle phones wake the
// server less than once a second each.
constexpr int kSettlingPings = 10, kSettledPingRounds = 2;

// Strips blanks at the two ends only; those between words stay. A text of nothing but blanks gives
// "".
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Reads the banner as rows of ten characters and joins its words with single blanks. Each row
// starts as if after a blank, so a word that fills a row to its end does not run into the next
// one. For the same reason "ABCDEFGHIJKL" comes out as "ABCDEFGHIJ KL".
std::string BannerWords(std::string_view banner) {
  constexpr std::size_t kLineLength = 10;
  std::string words;
  for (std::size_t line = 0; line < banner.size(); line += kLineLength) {
    bool blank = true;
    for (char c : banner.substr(line, kLineLength)) {
      if (c == ' ') {
        blank = true;
        continue;
      }
      if (blank && !words.empty()) words += ' ';
      blank = false;
      words += c;
    }
  }
  return words;
}

// ---- The phones ----------------------------------------------------------------------------

void Room::TeamPhoneJoined(int phone, std::string_view rejoinToken) {
  TeamPhone& state = phones_[phone];
  // The token counts only while its team is still offered; otherwise the phone gets the list of
  // teams like a new one.
  if (const auto team = tokens_.TeamOf(rejoinToken); team && TeamOffered(*team)) {
    // The phone keeps the token it came with, so the same one serves after the next drop.
    Join(phone, state, *team, std::string(rejoinToken));
    return;
  }
  links_.Send(phone, TeamsNow());
  if (scoring_) links_.Send(phone, ScoresMessage(ScoresNow()));
}

void Room::ModeratorJoined(int phone) {
  // One more than the most: the moderator's phone that joined first makes room.
  if (static_cast<int>(moderators_.size()) >= kMaxModerators) {
    const int first = moderators_.begin()->first;
    // Erased before the close, so that nothing more is sent to it, and a PhoneLeft that follows
    // finds nothing left to remove.
    moderators_.erase(moderators_.begin());
    links_.Close(first, kCloseReplaced);
  }
  moderators_[phone] = phone;
  links_.Send(phone, StateMessage(ViewNow()));
  // The first moderator turns scoring on, and PhoneLeft does not turn it off: the team phones go
  // on getting scores when the moderator's phone drops.
  if (!scoring_) {
    scoring_ = true;
    TellTeamPhones(ScoresMessage(ScoresNow()));
  }
}

// Serves both sorts of phone, since erasing an id that a map does not hold does nothing. The
// tokens are left alone, which is what lets a dropped phone rejoin its team.
void Room::PhoneLeft(int phone) {
  phones_.erase(phone);
  moderators_.erase(phone);
  order_.Forget(phone);
}

bool Room::RejoinsATeam(std::string_view token) const { return tokens_.TeamOf(token).has_value(); }

// False means that the connection should end: the phone is unknown or its text does not parse. A
// well-formed message that the rules refuse still gives true.
bool Room::PhoneSays(int phone, std::string_view text, double nowMs) {
  if (moderators_.count(phone) != 0) return ModeratorSaysThis(phone, text);
  const auto found = phones_.find(phone);
  if (found == phones_.end()) return false;
  return TeamSays(phone, found->second, text, nowMs);
}

// Tells the phone the present state of the buzz-in as well, because SetBuzzIn speaks only when
// that state changes: a phone that rejoins in the middle of an open buzz-in would otherwise not
// know of it.
void Room::Join(int phone, TeamPhone& state, int team, std::string token) {
  state.team = team;
  links_.Send(phone, JoinedMessage(team, teamName_[team], token));
  links_.Send(phone, BuzzinMessage(buzzInOpen_));
  if (scoring_) links_.Send(phone, ScoresMessage(ScoresNow()));
}

bool Room::TeamSays(int phone, TeamPhone& state, std::string_view text, double nowMs) {
  const auto message = ParsePhoneMessage(text);
  if (!message) return false;
  switch (message->kind) {
    case PhoneMessage::Kind::Team:
      // One phone, one team: another team is a fresh join.
      if (state.team != 0) {
        links_.Send(phone, RefusedMessage(kWhyTeam));
      } else if (!TeamOffered(message->team)) {
        // The phone picked from a list that no longer holds, so it gets the current one instead of
        // a refusal.
        links_.Send(phone, TeamsNow());
      } else {
        Join(phone, state, message->team, tokens_.Issue(message->team));
      }
      return true;
    case PhoneMessage::Kind::Buzz:
      if (state.team == 0) return true;
      // Checked before `buzzes.Take`, so presses made while the buzz-in is closed do not count
      // towards "busy".
      if (!buzzInOpen_) {
        links_.Send(phone, RefusedMessage(kWhyClosed));
      } else if (!state.buzzes.Take(nowMs)) {
        links_.Send(phone, RefusedMessage(kWhyBusy));
      } else {
        // The press is only held here. It reaches the game later, through ReleasePresses, so
        // "sent" tells the phone that its press was taken, not that it was first.
        order_.Add(phone, state.team, message->phoneMs, nowMs);
        links_.Send(phone, SentMessage());
      }
      return true;
    case PhoneMessage::Kind::Pong:
      // Only the answer to a ping this phone was sent counts, timed by the server's own clock.
      if (order_.Clock(phone).Answered(message->serverMs, message->phoneMs, nowMs)) ++state.pongs;
      return true;
  }
  return false;
}

bool Room::ModeratorSaysThis(int phone, std::string_view text) {
  // The moderator only scores: anything else closes its connection as a phone's would.
  const auto message = ParseModeratorMessage(text);
  if (!message) return false;
  // Stays empty when the step was accepted; otherwise it holds the reason in words for the
  // moderator.
  std::string refused;
  switch (message->kind) {
    case ModeratorMessage::Kind::Right:
    case ModeratorMessage::Kind::Wrong:
    case ModeratorMessage::Kind::Wager:
    case ModeratorMessage::Kind::Score:
      // The parser admits every number up to kMaxTeams; this narrows it to the teams of this game.
      // With a count of zero or below, no team passes.
      if (message->team > std::max(teamCount_, 0)) {
        refused = "team " + std::to_string(message->team) + " does not play";
        break;
      }
      if (message->kind == ModeratorMessage::Kind::Right) refused = scorebook_.Right(message->team);
      if (message->kind == ModeratorMessage::Kind::Wrong) refused = scorebook_.Wrong(message->team);
      if (message->kind == ModeratorMessage::Kind::Wager) {
        refused = scorebook_.Wager(message->team, message->amount);
      }
      if (message->kind == ModeratorMessage::Kind::Score) {
        refused = scorebook_.SetScore(message->team, message->amount);
      }
      break;
    case ModeratorMessage::Kind::Undo:
      if (!scorebook_.Undo()) refused = "nothing to undo";
      break;
    case ModeratorMessage::Kind::NewGame:
      scorebook_.NewGame();
      break;
  }
  // A refused step goes back to the phone that asked and to nobody else; nothing is published.
  if (!refused.empty()) {
    links_.Send(phone, NoteMessage(refused));
    return true;
  }
  // A wager changes no score, so only the moderators' view is sent again.
  Publish(message->kind != ModeratorMessage::Kind::Wager);
  return true;
}

// ---- Time ----------------------------------------------------------------------------------

std::optional<double> Room::ReleasePresses(double nowMs) {
  for (const HeldPress& press : order_.Release(nowMs)) {
    // Only a press of a playing team while the game waits for the buzz-in reaches the game.
    if (!buzzInOpen_ || !teamSet_[press.team] || !TeamOffered(press.team)) continue;
    presses_.Put(press.team);
    // The order of the race for the moderator: each team's first press after the clue showed.
    const bool known = std::any_of(race_.begin(), race_.end(),
                                   [&](const auto& entry) { return entry.first == press.team; });
    // Only the moderator's list leaves out a team's later presses; the game has been given them
    // above.
    if (raceOpen_ && !known) {
      // Presses are ranked by when they were made, not by when they were released. If team 1's
      // press made at 1040 is listed and team 2's made at 1010 comes out after it, the sort puts
      // team 2 in front.
      race_.emplace_back(press.team, press.madeMs);
      std::stable_sort(race_.begin(), race_.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
      Publish(false);
    }
  }
  return order_.NextReleaseMs();
}

void Room::Ping(double nowMs) {
  // The stamp as the phone reads it, to a tenth of a millisecond: the answer must echo it.
  const double sentMs = std::round(nowMs * 10) / 10;
  const std::string message = PingMessage(sentMs);
  ++pingRound_;
  // The ids are gathered first and sent to after the loop, as elsewhere in this class: a Send that
  // led to PhoneLeft would otherwise erase from `phones_` while it is being walked.
  std::vector<int> due;
  for (const auto& [phone, state] : phones_) {
    // A phone with 9 answers is pinged in every round, one with 10 only in rounds 2, 4, 6 and so
    // on. Answers are counted, not pings, so a silent phone stays in the fast group.
    if (state.pongs < kSettlingPings || pingRound_ % kSettledPingRounds == 0) due.push_back(phone);
  }
  for (int phone : due) {
    // The clock learns the stamp before the ping leaves, so the answer cannot come in ahead of it.
    order_.Clock(phone).Pinged(sentMs);
    links_.Send(phone, message);
  }
}

// ---- The game ------------------------------------------------------------------------------

void Room::SetTeamCount(int count) {
  teamCount_ = count;
  // A phone on a team that does not play after all picks again.
  for (auto& [phone, state] : phones_) {
    if (!TeamOffered(state.team)) state.team = 0;
  }
  // Goes to all team phones, so those just taken off their team see what they can pick now.
  TellTeamPhones(TeamsNow());
  Publish(true);
}

void Room::SetTeam(int team, const std::string& name) {
  // The number is used as an index below, so it is checked first.
  if (team < 1 || team > game::kMaxTeams) return;
  teamSet_[team] = true;
  teamName_[team] = name;
  TellTeamPhones(TeamsNow());
  Publish(true);
}

void Room::TeamNamed(int team) {
  std::vector<int> told;
  for (const auto& [phone, state] : phones_) {
    // Phones that have not picked yet also carry team 0. Without the second test, naming team 0
    // would tell each of them that it was first.
    if (state.team == team && team != 0) told.push_back(phone);
  }
  for (int phone : told) links_.Send(phone, FirstMessage());
  named_ = team;
  Publish(false);
}

void Room::SetBuzzIn(bool open) {
  // Heard also closes the buzz-in at each new setup, often when it is closed already; the phones
  // hear only of real changes.
  if (open == buzzInOpen_) return;
  buzzInOpen_ = open;
  std::vector<int> told;
  for (const auto& [phone, state] : phones_) {
    if (state.team != 0) told.push_back(phone);
  }
  const std::string message = BuzzinMessage(open);
  for (int phone : told) links_.Send(phone, message);
}

// Turns the game's events into the room's state. A case that breaks goes on to the shared end,
// which closes the race, clears the named team and publishes the scores; a case that returns skips
// that and keeps the race. A new event has to choose between the two.
void Room::Heard(const game::GameEvent& event) {
  switch (event.kind) {
    case game::GameEvent::Kind::TeamKeyAsked:
      // A new setup: a new game, a new scorebook.
      if (event.team != 1) return;
      scorebook_.Reset();
      boardName_.clear();
      clue_ = ModeratorView::Clue{};
      over_ = false;
      // Until a TeamSet event comes for a team again, ReleasePresses drops its presses.
      teamSet_.fill(false);
      SetBuzzIn(false);
      break;
    case game::GameEvent::Kind::TeamSet:
      return SetTeam(event.team, event.name);
    case game::GameEvent::Kind::RoundStart:
      boardName_ = event.board;
      doubleValues_ = event.doubleValues;
      clue_ = ModeratorView::Clue{};
      over_ = false;
      scorebook_.CloseClue();
      break;
    case game::GameEvent::Kind::CellOpened:
      clue_.kind = event.dailyDouble ? "dd" : "plain";
      clue_.category = Trimmed(event.category);
      clue_.value = event.value;
      clue_.clue = BannerWords(event.text);
      clue_.response = event.response;
      scorebook_.OpenClue(event.value, event.dailyDouble, doubleValues_ ? 1000 : 500);
      break;
    case game::GameEvent::Kind::AnswerShown:
      // From here ReleasePresses lists the presses for the moderator. The old race is cleared so
      // that the last clue's presses do not mix with these.
      raceOpen_ = true;
      race_.clear();
      named_ = 0;
      return Publish(false);
    case game::GameEvent::Kind::BuzzInOpen:
      return SetBuzzIn(true);
    case game::GameEvent::Kind::BuzzInClosed:
      return SetBuzzIn(false);
    case game::GameEvent::Kind::TeamNamed:
      return TeamNamed(event.team);
    case game::GameEvent::Kind::Final:
      clue_ = ModeratorView::Clue{};
      clue_.kind = "final";
      clue_.category = "FINAL";
      clue_.clue = BannerWords(event.text);
      clue_.response = event.response;
      scorebook_.OpenFinal();
      break;
    case game::GameEvent::Kind::GameOver:
      // The clue goes, but the scorebook is not reset here, so the final scores stay in view until
      // the next setup.
      clue_ = ModeratorView::Clue{};
      over_ = true;
      scorebook_.CloseClue();
      break;
  }
  raceOpen_ = false;
  race_.clear();
  named_ = 0;
  Publish(true);
}

// ---- What is told --------------------------------------------------------------------------

std::array<int, game::kMaxTeams + 1> Room::PhonesPerTeam() const {
  std::array<int, game::kMaxTeams + 1> counts{};
  // Slot 0 counts the phones that are on no team.
  for (const auto& [phone, state] : phones_) ++counts[state.team];
  return counts;
}

std::vector<TeamScore> Room::Scores() const { return ScoresNow(); }

void Room::TellTeamPhones(const std::string& message) {
  std::vector<int> ids;
  for (const auto& [phone, state] : phones_) ids.push_back(phone);
  for (int phone : ids) links_.Send(phone, message);
}

void Room::TellModerators(const std::string& message) {
  std::vector<int> ids;
  for (const auto& [phone, id] : moderators_) ids.push_back(phone);
  for (int phone : ids) links_.Send(phone, message);
}

std::string Room::TeamsNow() const {
  std::vector<TeamEntry> teams;
  for (int team = 1; team <= game::kMaxTeams; ++team) {
    if (TeamOffered(team)) teams.push_back({team, teamName_[team]});
  }
  return TeamsMessage(teams);
}

std::vector<TeamScore> Room::ScoresNow() const {
  std::vector<TeamScore> scores;
  // The second bound keeps the index within the teams that can exist, whatever count was set; a
  // count below 1 gives an empty list.
  for (int team = 1; team <= teamCount_ && team <= game::kMaxTeams; ++team) {
    scores.push_back({team, teamName_[team], scorebook_.Score(team)});
  }
  return scores;
}

ModeratorView Room::ViewNow() const {
  ModeratorView view;
  view.board = boardName_;
  view.doubleValues = doubleValues_;
  view.clue = clue_;
  view.named = named_;
  // `race_` is kept sorted by time, so its front is the earliest press and no gap is negative:
  // 1010 and 1040 give 0 and 30.
  for (const auto& [team, madeMs] : race_) view.order.push_back({team, madeMs - race_.front().second});
  for (int team = 1; team <= teamCount_ && team <= game::kMaxTeams; ++team) {
    view.teams.push_back({team, teamName_[team], scorebook_.Score(team), scorebook_.WagerOf(team),
                          scorebook_.MaxWager(team), scorebook_.Scored(team)});
  }
  view.undoSteps = scorebook_.UndoSteps();
  view.over = over_;
  return view;
}

// Sends the moderators a new view on each call; `scores` says whether the host and the team phones
// are to hear of the scores too.
void Room::Publish(bool scores) {
  // The host's copy first, so that whoever hears of a change from a phone finds it there too.
  if (scores) {
    const std::vector<TeamScore> now = ScoresNow();
    // Names are compared as well as scores, so naming a team also reaches the host.
    const bool same =
        now.size() == lastScores_.size() &&
        std::equal(now.begin(), now.end(), lastScores_.begin(), [](const auto& a, const auto& b) {
          return a.team == b.team && a.name == b.name && a.score == b.score;
        });
    if (!same) {
      // Stored before the call, so that a callback leading back here with the same scores is not
      // called again.
      lastScores_ = now;
      if (scoresChanged) scoresChanged(now);
    }
  }
  TellModerators(StateMessage(ViewNow()));
  // Team phones get no scores until a moderator has joined.
  if (scores && scoring_) TellTeamPhones(ScoresMessage(ScoresNow()));
}

}  // namespace hosts::classroom
