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
#include "hosts/classroom/open_room.h"
#include "hosts/classroom/server.h"
#include "pc/machine.h"

namespace {

// The teams' names and scores in the side bars of the window. `scores`: items with a team (1-3),
// a name and a score, as the server's scorebook gives them; from any thread.
template <class Scores>
void ShowScoresInSideBars(hosts::desktop::SdlHost& host, const Scores& scores) {
  std::vector<hosts::TeamScoreText> teams;
  for (const auto& team : scores) {
    teams.push_back({team.team, team.name, static_cast<long>(team.score)});
  }
  host.SetSideBarLines(hosts::TeamScoreLines(teams));
}

// Phones cannot join: the window says why before the setup (a teacher who started the game
// from the desktop's menu sees no terminal), then the game runs as without --classroom.
int RunWithoutPhones(hosts::desktop::SdlHost& host, const hosts::classroom::RoomOpening& room) {
  try {
    if (host.ColorGraphicsAvailable()) {
      hosts::classroom::ShowNoPhonesScreen(host, room.whyNoPhones, room.whatToDo);
    }
  } catch (const pc::HostClosed&) {
    return 0;  // the window was closed on that screen
  }
  return game::RunQuibblex(host);
}

}  // namespace

int RunQuibblexWithClassroom(hosts::desktop::SdlHost& host, const game::GameOptions& gameOptions) {

  hosts::classroom::PressQueue presses;
  hosts::classroom::Server server(presses);
  hosts::classroom::GameBridge bridge(server, presses);
  presses.SetWake([] { hosts::desktop::SdlHost::WakeFromAnyThread(); });
  hosts::classroom::ServerOptions options;
  options.port = static_cast<unsigned short>(gameOptions.classroomPort);
  const hosts::classroom::RoomOpening room =
      hosts::classroom::OpenRoom(server, options, hosts::classroom::NetworkInterfaceAddresses());
  for (const std::string& line : room.terminalLines) std::cerr << "quibblex: " << line << std::endl;
  if (!room.whyNoPhones.empty()) return RunWithoutPhones(host, room);
  const hosts::classroom::JoinScreenText& join = room.join;
  host.SetWindowTitle("QUIBBLEX - phones: " + join.page + " - room code " + join.code);
  host.SetExtraInput([&bridge] { bridge.DeliverPresses(pc::M().keyboard); });
  hosts::AddGameEventListener(&bridge);
  // The scorebook's teams and scores (each team at 0 from its setup on), in the side bars.
  server.OnScoresChanged([&host, &server] { ShowScoresInSideBars(host, server.Scores()); });

  int status = 0;
  try {
    // Without a display no key can come to leave it: the game says what is missing instead.
    if (host.ColorGraphicsAvailable()) {
      hosts::classroom::ShowJoinScreen(host, join, [&server] { return server.PhonesPerTeam(); });
    }
    status = game::RunQuibblex(host);
  } catch (const pc::HostClosed&) {
    status = 0;  // the window was closed on the join screen
  }
  hosts::RemoveGameEventListener(&bridge);
  host.SetExtraInput(nullptr);
  server.Stop();
  server.OnScoresChanged(nullptr);
  host.SetSideBarLines({});
  return status;
}

#else

int RunQuibblexWithClassroom(hosts::desktop::SdlHost& host, const game::GameOptions&) {
  std::cerr << "quibblex: no phones this time: this build of the game has no classroom network"
            << std::endl;
  return game::RunQuibblex(host);
}

#endif
