// Opening the classroom to phones, and the words that tell the teacher how it went.
#include "hosts/classroom/open_room.h"

namespace hosts::classroom {

// Picks the address first and starts the server only when phones could reach one, then words the
// outcome for the join screen and the terminal. whyNoPhones carries the result between the steps:
// while it is empty the room is open, and otherwise the function returns early with the reason and
// without filling room.join.
RoomOpening OpenRoom(Server& server, const ServerOptions& options,
                     const std::vector<InterfaceAddress>& interfaces) {
  RoomOpening room;
  const AddressChoice choice = ChooseClassroomAddress(interfaces);
  if (choice.address.empty()) {
    room.whyNoPhones =
        "this computer is on no network that phones can reach (no Wi-Fi or cable network is "
        "connected)";
    room.whatToDo = "Connect it to the classroom's Wi-Fi or network, then start the game again.";
  } else {
    // Start's answer is taken as the reason for failure, with an empty string meaning success.
    room.whyNoPhones = server.Start(options);
  }
  if (!room.whyNoPhones.empty()) {
    room.terminalLines.push_back("phones cannot join: " + room.whyNoPhones);
    if (!room.whatToDo.empty()) room.terminalLines.push_back(room.whatToDo);
    room.terminalLines.push_back("the game goes on without phones");
    return room;
  }

  // The port comes from the server after Start, not from the options, so the page shows the one
  // the server reports.
  const std::string page = PageAddress(choice.address, server.Port());
  room.join = JoinScreenText{page, server.RoomCode(), ModeratorLink(page, server.ModeratorKey())};
  room.terminalLines.push_back("phones as buzzers: open " + page + " and enter the room code " +
                               server.RoomCode());
  room.terminalLines.push_back("the moderator's phone (teacher only, keep it private): open " +
                               room.join.moderator);
  // These are already ranked best first and free of repeated addresses, so they are listed in the
  // order given.
  if (!choice.others.empty()) {
    std::string others;
    for (const InterfaceAddress& other : choice.others) {
      others += (others.empty() ? "" : ", ") + PageAddress(other.address, server.Port()) + " (" +
                other.interfaceName + ")";
    }
    room.terminalLines.push_back("if phones cannot reach " + page +
                                 ", this computer's other addresses are " + others);
  }
  return room;
}

}  // namespace hosts::classroom
