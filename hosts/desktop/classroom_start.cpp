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

}  // namespace

int RunQuibblexWithClassroom(pc::SdlHost& host, const GameOptions& gameOptions) {

  classroom::PressQueue presses;
  classroom::Server server(presses);
  classroom::GameBridge bridge(server, presses);
  presses.SetWake([] { pc::SdlHost::WakeFromAnyThread(); });
  classroom::ServerOptions options;
  options.port = static_cast<unsigned short>(gameOptions.classroomPort);
  const std::string failure = server.Start(options);
  if (!failure.empty()) {
    std::cerr << "quibblex: " << failure << std::endl;
    return RunQuibblex(host);
  }
  std::string address = classroom::LocalNetworkAddress();
  if (address.empty()) address = "127.0.0.1";
  const std::string page = classroom::PageAddress(address, server.Port());
  const classroom::JoinScreenText join{page, server.RoomCode(),
                                       classroom::ModeratorLink(page, server.ModeratorKey())};
  std::cerr << "quibblex: phones as buzzers: open " << join.page << " and enter the room code "
            << join.code << std::endl;
  std::cerr << "quibblex: the moderator's phone (teacher only, keep it private): open "
            << join.moderator << std::endl;
  host.SetWindowTitle("QUIBBLEX - phones: " + join.page + " - room code " + join.code);
  host.SetExtraInput([&bridge] { bridge.DeliverPresses(pc::M().keyboard); });
  pc::AddGameEventListener(&bridge);
  // The scorebook's teams and scores (each team at 0 from its setup on), in the side bars.
  server.OnScoresChanged([&host, &server] { ShowScoresInSideBars(host, server.Scores()); });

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
  pc::RemoveGameEventListener(&bridge);
  host.SetExtraInput(nullptr);
  server.Stop();
  server.OnScoresChanged(nullptr);
  host.SetSideBarLines({});
  return status;
}

#else

int RunQuibblexWithClassroom(pc::SdlHost& host, const GameOptions&) {
  std::cerr << "quibblex: no phones this time: this build of the game has no classroom network"
            << std::endl;
  return RunQuibblex(host);
}

#endif
