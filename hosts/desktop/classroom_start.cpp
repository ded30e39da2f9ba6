// The classroom network of the desktop game, when the build has it, and the teams' scores in
// the window's side bars.
#include "hosts/desktop/classroom_start.h"

#include "hosts/shared/gamelisteners.h"

#include <iostream>
#include <vector>

#include "app/program.h"

#ifdef QUIBBLEX_CLASSROOM
#include "app/events.h"
#include "hosts/classroom/game_bridge.h"
#include "hosts/classroom/join_screen.h"
#include "hosts/classroom/local_address.h"
#include "hosts/classroom/server.h"
#include "pc/machine.h"

namespace {

// The teams' names and scores in the side bars of the window. `scores`: items with a team (1-3),
// a name and a score, as the server's scorebook gives them; from any thread.
template <class Scores>
void ShowScoresInSideBars(pc::SdlHost& host, const Scores& scores) {
  std::vector<pc::TeamScoreText> teams;
  for (const auto& team : scores) {
    teams.push_back({team.team, team.name, static_cast<long>(team.score)});
  }
  host.SetSideBarLines(pc::TeamScoreLines(teams));
}

// The teams the setup makes, each at 0, until scores are kept: a setup (also at a replay)
// starts again at team 1.
class TeamsFromSetup : public GameEventListener {
 public:
  explicit TeamsFromSetup(pc::SdlHost& host) : host_(host) {}
  void OnGameEvent(const GameEvent& event) override {
    if (event.kind != GameEvent::Kind::TeamSet) return;
    if (event.team == 1) teams_.clear();
    teams_.push_back({event.team, event.name, 0});
    ShowScoresInSideBars(host_, teams_);
  }

 private:
  pc::SdlHost& host_;
  std::vector<pc::TeamScoreText> teams_;
};

}  // namespace

int RunQuibblexWithClassroom(pc::SdlHost& host, int port) {
  classroom::PressQueue presses;
  classroom::Server server(presses);
  classroom::GameBridge bridge(server, presses);
  presses.SetWake([] { pc::SdlHost::WakeFromAnyThread(); });
  classroom::ServerOptions options;
  options.port = static_cast<unsigned short>(port);
  const std::string failure = server.Start(options);
  if (!failure.empty()) {
    std::cerr << "quibblex: " << failure << std::endl;
    return RunQuibblex(host);
  }
  std::string address = classroom::LocalNetworkAddress();
  if (address.empty()) address = "127.0.0.1";
  const classroom::JoinScreenText join{classroom::PageAddress(address, server.Port()),
                                       server.RoomCode()};
  std::cerr << "quibblex: phones as buzzers: open " << join.page << " and enter the room code "
            << join.code << std::endl;
  host.SetWindowTitle("QUIBBLEX - phones: " + join.page + " - room code " + join.code);
  host.SetExtraInput([&bridge] { bridge.DeliverPresses(pc::M().keyboard); });
  pc::AddGameEventListener(&bridge);
  TeamsFromSetup teamsFromSetup(host);
  pc::AddGameEventListener(&teamsFromSetup);

  int status = 0;
  try {
    // Without a display no key can come to leave it: the game says what is missing instead.
    if (host.ColorGraphicsAvailable()) {
      classroom::ShowJoinScreen(host, join, [&server] { return server.PhonesPerTeam(); });
    }
    status = RunQuibblex(host);
  } catch (const pc::HostClosed&) {
    status = 0;  // the window was closed on the join screen
  }
  pc::RemoveGameEventListener(&teamsFromSetup);
  pc::RemoveGameEventListener(&bridge);
  host.SetExtraInput(nullptr);
  host.SetSideBarLines({});
  server.Stop();
  return status;
}

#else

int RunQuibblexWithClassroom(pc::SdlHost& host, int) {
  std::cerr << "quibblex: no phones this time: this build of the game has no classroom network"
            << std::endl;
  return RunQuibblex(host);
}

#endif
