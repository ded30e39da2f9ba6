// The classroom server: HTTP and WebSocket on one port, IPv4 and IPv6, on a thread of its own.
// It serves only its own built-in pages; a phone joins with the room code, picks a playing
// team and sends presses, which the fair order hands to the press queue for the game's host.
// The game's thread tells it the teams and which team was named; nothing else of the game is
// reachable from the network, and nothing is kept once it stops.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "hosts/classroom/press_queue.h"

namespace classroom {

inline constexpr unsigned short kDefaultPort = 8700;

struct ServerOptions {
  unsigned short port = kDefaultPort;  // 0: any free port (tests)
  // Where to listen: every IPv4 and IPv6 address by default; tests use the loopback only.
  std::vector<std::string> addresses = {"0.0.0.0", "::"};
  std::string roomCode;  // empty: a new random one
};

class Server {
 public:
  explicit Server(PressQueue& presses);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Starts listening and the server's thread. Returns "" on success, or the one line that says
  // why there are no phones this time (the port is taken, no network).
  std::string Start(const ServerOptions& options);
  // Closes every connection and forgets everything; also done by the destructor.
  void Stop();
  bool Running() const;

  const std::string& RoomCode() const;
  unsigned short Port() const;

  // From the game's thread. How many teams play (0: not known yet, every number is offered).
  void SetTeamCount(int count);
  // Team `team` (1-3) has its key and name: its phones can buzz from now on.
  void SetTeam(int team, const std::string& key, const std::string& name);
  // The game named `team`: its phones show it.
  void TeamNamed(int team);

  // Phones joined per team ([0]: connected, no team picked yet). Safe from any thread.
  std::array<int, 4> PhonesPerTeam() const;

  // The server's own state, on its thread (its connections reach into it).
  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
  PressQueue& presses_;
};

}  // namespace classroom
