// The classroom server: the transport (HTTP and WebSocket on one port, IPv4 and IPv6, on a
// thread of its own) around the room (hosts/classroom/room.h), which holds every rule of who
// may say what. It serves only its own built-in pages; a phone joins with the room code, picks
// a playing team and presses while the buzz-in is open; the fair order hands the presses to
// the press queue for the game's host. The teacher's phone joins with the moderator's key
// instead: it follows the game (the clue, the expected response, the order of the presses) and
// keeps the score, which every phone shows. The game's thread only posts to it: the teams and
// the game's events; nothing else of the game is reachable from the network, and nothing is
// kept once it stops.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/events.h"
#include "app/gamestate.h"
#include "hosts/classroom/entry_limits.h"
#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/protocol.h"

namespace hosts::classroom {

inline constexpr unsigned short kDefaultPort = 8700;

struct ServerOptions {
  unsigned short port = kDefaultPort;  // 0: any free port (tests)
  // Where to listen: every IPv4 and IPv6 address by default; tests use the loopback only.
  std::vector<std::string> addresses = {"0.0.0.0", "::"};
  std::string roomCode;  // empty: a new random one
  std::string moderatorKey;  // empty: a new random one (see MakeModeratorKey)
  // The limits at the door: wrong codes, pending requests and phones per address and device,
  // how long a request may take to arrive and a phone may stay silent.
  EntryLimits limits;
};

// The moderator's link: "PAGE/M/KEY" for a page address "http://ADDRESS:PORT".
std::string ModeratorLink(const std::string& page, const std::string& key);

class Server {
 public:
  explicit Server(PressQueue& presses);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Starts listening on every address of the options and the server's thread. Returns "" on
  // success, or why phones cannot join (e.g. "port 8700 is taken by another program on IPv4
  // (another copy of QUIBBLEX?)"), with nothing listening: one address family taken is enough.
  // Only a family this computer does not have at all is left out.
  std::string Start(const ServerOptions& options);
  // Closes every connection (the phones hear that the game has ended) and forgets everything;
  // also done by the destructor.
  void Stop();
  // Cuts every phone's connection without a word, as a lost network does (tests); the server
  // goes on, and the phones may rejoin.
  void CutPhones();
  bool Running() const;

  const std::string& RoomCode() const;
  const std::string& ModeratorKey() const;
  unsigned short Port() const;

  // From the game's thread. How many teams play (0: not known yet, every number is offered).
  void SetTeamCount(int count);
  // Team `team` (1-kMaxTeams) has its key and name: its phones can buzz from now on (as its TeamSet
  // event tells; for a server started afresh).
  void SetTeam(int team, const std::string& name);
  // The game named `team`: its phones show it (as its TeamNamed event tells).
  void TeamNamed(int team);
  // Any of the game's events (the teams set, the buzz-in open and closed, the team named, and
  // for the moderator's phone the round, the clue opened and shown, the Final, the game over;
  // a new setup starts a new scorebook). A copy is posted.
  void Heard(const game::GameEvent& event);

  // The playing teams' names and scores (none before setup says how many play). Safe from any
  // thread: a copy kept under a lock, updated by the server's thread after every change.
  std::vector<TeamScore> Scores() const;
  // `changed` is called on the SERVER'S THREAD after the scores or the teams' names changed
  // (keep it short: e.g. wake the host's idle point, then read Scores() on the game's thread).
  // May be set at any time; an empty function stops the calls.
  void OnScoresChanged(std::function<void()> changed);

  // Phones joined per team ([0]: connected, no team picked yet). Safe from any thread.
  std::array<int, game::kMaxTeams + 1> PhonesPerTeam() const;

  // The server's own state, on its thread (its connections reach into it).
  struct Impl;
  // The scores as the other threads see them.
  struct SharedScores;

 private:
  std::shared_ptr<SharedScores> shared_;
  std::shared_ptr<Impl> impl_;
  PressQueue& presses_;
};

}  // namespace hosts::classroom
