// The room: everything the server knows of the game and its phones, without the network. Which
// teams play and their names, each phone's team, whether the buzz-in is open, the presses held
// in the fair order, the moderator's clue card and scorebook, and the rejoin tokens. The
// transport tells it what comes in (a phone joined, said something, left; the game's events)
// and carries what it says out through RoomLinks. Every call is on one thread (the server's);
// times are milliseconds on the server's steady clock.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/events.h"
#include "app/gamestate.h"
#include "hosts/classroom/fair_order.h"
#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/protocol.h"
#include "hosts/classroom/room_rules.h"
#include "hosts/classroom/scorebook.h"

namespace hosts::classroom {

// The phones' connections, as the room reaches them.
class RoomLinks {
 public:
  virtual ~RoomLinks() = default;
  virtual void Send(int phone, const std::string& message) = 0;
  // Ends the phone's connection with a close frame saying why; the transport tells PhoneLeft.
  virtual void Close(int phone, CloseWhy why) = 0;
};

class Room {
 public:
  Room(RoomLinks& links, PressQueue& presses) : links_(links), presses_(presses) {}

  // ---- The phones (the transport checked the room code or the moderator's key) ----
  // A team phone joined; with a rejoin token of ours it is back on its team at once.
  void TeamPhoneJoined(int phone, std::string_view rejoinToken = "");
  // A moderator's phone joined; one past kMaxModerators replaces the one that joined first.
  void ModeratorJoined(int phone);
  void PhoneLeft(int phone);
  // Whether `token` would rejoin a phone to its team (a dropped phone needs no room code).
  bool RejoinsATeam(std::string_view token) const;
  // What a phone said. False when it is not allowed: the transport closes the connection.
  bool PhoneSays(int phone, std::string_view text, double nowMs);

  // ---- Time ----
  // Hands on the presses whose hold is over; when the next one is due (nullopt: none held).
  std::optional<double> ReleasePresses(double nowMs);
  // The clock's pings, once a second: every phone while its clock settles, then every other.
  void Ping(double nowMs);

  // ---- The game ----
  // How many teams play (0: not known yet, every number is offered).
  void SetTeamCount(int count);
  // Team `team` has its key and name: its phones can buzz from now on.
  void SetTeam(int team, const std::string& name);
  void Heard(const game::GameEvent& event);

  // ---- What the host sees ----
  std::array<int, game::kMaxTeams + 1> PhonesPerTeam() const;  // [0]: no team picked yet
  int TeamPhones() const { return static_cast<int>(phones_.size()); }
  bool Moderator(int phone) const { return moderators_.count(phone) != 0; }
  std::vector<TeamScore> Scores() const;
  bool BuzzInOpen() const { return buzzInOpen_; }
  // Called after every change of the scores or the teams' names (with them).
  std::function<void(const std::vector<TeamScore>&)> scoresChanged;

 private:
  // A phone's presses: a few a second, a short burst; past that they are refused as too fast.
  static constexpr double kBuzzesPerSecond = 5, kBuzzBurst = 3;
  struct TeamPhone {
    int team = 0;
    int pongs = 0;
    Throttle buzzes{kBuzzesPerSecond, kBuzzBurst};
  };
  bool TeamOffered(int team) const { return team >= 1 && team <= (teamCount_ > 0 ? teamCount_ : game::kMaxTeams); }
  bool TeamSays(int phone, TeamPhone& state, std::string_view text, double nowMs);
  bool ModeratorSaysThis(int phone, std::string_view text);
  void Join(int phone, TeamPhone& state, int team, std::string token);
  void TellTeamPhones(const std::string& message);
  void TellModerators(const std::string& message);
  std::string TeamsNow() const;
  std::vector<TeamScore> ScoresNow() const;
  ModeratorView ViewNow() const;
  // After a change: the moderators see it, and with `scores` every phone and the host too.
  void Publish(bool scores);
  void TeamNamed(int team);
  void SetBuzzIn(bool open);

  RoomLinks& links_;
  PressQueue& presses_;

  std::map<int, TeamPhone> phones_;  // by connection
  std::map<int, int> moderators_;    // by connection: the first joined first
  RejoinTokens tokens_;
  PressOrder order_;
  int pingRound_ = 0;

  int teamCount_ = 0;
  std::array<bool, game::kMaxTeams + 1> teamSet_{};
  std::array<std::string, game::kMaxTeams + 1> teamName_;
  bool buzzInOpen_ = false;

  Scorebook scorebook_;
  std::string boardName_;
  bool doubleValues_ = false;
  ModeratorView::Clue clue_;
  bool raceOpen_ = false;
  std::vector<std::pair<int, double>> race_;  // each team's first press: team, made (ms)
  int named_ = 0;
  bool over_ = false;
  // The team phones show the scores once a moderator's phone has joined to keep them.
  bool scoring_ = false;
  std::vector<TeamScore> lastScores_;
};

// A banner of three lines of ten as one line of words: a line's words never run into the next.
std::string BannerWords(std::string_view banner);

}  // namespace hosts::classroom
