// The classroom network of the desktop game, when the build has it.
#include "hosts/desktop/classroom_start.h"

#include "hosts/shared/gamelisteners.h"

#include <iostream>

#include "app/program.h"

#ifdef QUIBBLEX_CLASSROOM
#include "app/events.h"
#include "hosts/classroom/answer_book.h"
#include "hosts/classroom/game_bridge.h"
#include "hosts/classroom/join_screen.h"
#include "hosts/classroom/local_address.h"
#include "hosts/classroom/server.h"
#include "pc/machine.h"

int RunQuibblexWithClassroom(pc::SdlHost& host, const GameOptions& gameOptions) {
  classroom::PressQueue presses;
  classroom::Server server(presses);
  classroom::GameBridge bridge(server, presses);
  presses.SetWake([] { pc::SdlHost::WakeFromAnyThread(); });
  classroom::ServerOptions options;
  options.port = static_cast<unsigned short>(gameOptions.classroomPort);
  options.teacherBoardFiles = classroom::TeacherBoardFilesOf(
      {gameOptions.boardsFolder, !gameOptions.boardsFolder.empty(), gameOptions.boardFiles});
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
  return status;
}

#else

int RunQuibblexWithClassroom(pc::SdlHost& host, const GameOptions&) {
  std::cerr << "quibblex: no phones this time: this build of the game has no classroom network"
            << std::endl;
  return RunQuibblex(host);
}

#endif
