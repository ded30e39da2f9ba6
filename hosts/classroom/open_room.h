// Opening the classroom to phones: the address phones can reach, the server started beside the
// game, and what the teacher is told on the join screen and the terminal; or, when phones
// cannot join (no network, the port taken, any other reason), why, and no address at all.
#pragma once
#include <string>
#include <vector>

#include "hosts/classroom/join_screen.h"
#include "hosts/classroom/local_address.h"
#include "hosts/classroom/server.h"

namespace hosts::classroom {

struct RoomOpening {
  // "" when phones can join; else why not, one sentence in small letters ("this computer is on
  // no network that phones can reach ..."), and what the teacher can do about it ("" if nothing).
  std::string whyNoPhones;
  std::string whatToDo;
  // The join screen's address, room code and moderator's link (empty when phones cannot join).
  JoinScreenText join{"", ""};
  // For the terminal, one line each (without the program's name): the address and code, the
  // moderator's link, the computer's other addresses; or why phones cannot join.
  std::vector<std::string> terminalLines;
};

// Chooses the address among `interfaces` (see ChooseClassroomAddress) and, when there is one,
// starts `server` with `options`. The server is left stopped when phones cannot join.
RoomOpening OpenRoom(Server& server, const ServerOptions& options,
                     const std::vector<InterfaceAddress>& interfaces);

}  // namespace hosts::classroom
