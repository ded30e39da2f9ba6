// A game with phones for the browser tests of the phone pages and for their pictures: the real
// classroom server on the loopback address and the game on the headless host, steered one line
// at a time from standard input.
//
//   team_page_host ROOM_CODE [--join ADDRESS]
//
// It prints "port N" and "moderator KEY" (the moderator's link is /M/KEY) once the server
// listens, then "ready" each time it waits for the next
// command. With --join the join screen comes first, showing ADDRESS as the page to open and
// the phones as they join (counted live by the server); "keys enter" goes on to the setup.
// Commands:
//   keys NAMES   keys for the game, named as the scripted runner names them ("3 a a l p h a enter")
//   phones       waits (10 s at most) for a phone's press and hands it to the game as its team's key
//   drop         cuts every phone's connection without a word, as a lost network does
//   picture FILE [WIDTHxHEIGHT]
//                writes the screen as a PNG picture; with a window size, the picture as the desktop
//                window of that size shows it, with the moderator's scores in its side bars
//   end          (or the end of the input) ends the run
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/events.h"
#include "app/gamestate.h"
#include "app/program.h"
#include "hosts/classroom/game_bridge.h"
#include "hosts/classroom/join_screen.h"
#include "hosts/classroom/server.h"
#include "hosts/script/headless_host.h"
#include "hosts/script/snapshot.h"
#include "hosts/shared/render.h"
#include "hosts/shared/scaling.h"
#include "hosts/shared/sidebars.h"
#include "pc/machine.h"

namespace {

using namespace std::chrono_literals;

// Standard input's lines, read on a thread of their own so that the join screen can look for
// them between its looks at the phones.
class CommandLines {
 public:
  CommandLines() {
    std::thread([this] {
      std::string line;
      while (std::getline(std::cin, line)) Put(line);
      Put("end");
    }).detach();
  }
  std::string Next() { return *Within(std::chrono::hours(24)); }
  std::optional<std::string> Within(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> hold(lock_);
    if (!came_.wait_for(hold, wait, [this] { return !lines_.empty(); })) return std::nullopt;
    std::string line = lines_.front();
    lines_.pop_front();
    return line;
  }

 private:
  void Put(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.push_back(line);
    came_.notify_all();
  }
  std::mutex lock_;
  std::condition_variable came_;
  std::deque<std::string> lines_;
};

// "picture FILE [WIDTHxHEIGHT]": the screen, alone or in a window with the scores the
// moderator keeps in its side bars.
void WritePicture(const std::string& arguments, const std::vector<hosts::classroom::TeamScore>& teams) {
  std::istringstream words(arguments);
  std::string file, size;
  words >> file >> size;
  hosts::Frame frame;
  hosts::RenderFrame(pc::M().video, true, frame);
  int width = 0, height = 0;
  char by = 0;
  if (!size.empty() && (std::istringstream(size) >> width >> by >> height) && by == 'x' &&
      width > 0 && height > 0) {
    hosts::Frame window{width, height, std::vector<std::uint32_t>(std::size_t(width) * height, 0)};
    const hosts::SharpScale scale = hosts::SharpScaling(width, height, frame.width, frame.height);
    const hosts::ScreenRect& r = scale.rect;
    hosts::ScaleSharp(frame.pixels.data(), frame.width, frame.height, scale.factorX, scale.factorY,
                   window.pixels.data() + std::size_t(r.y) * width + r.x, r.width, r.height,
                   width);
    std::vector<hosts::TeamScoreText> scores;
    for (const hosts::classroom::TeamScore& team : teams) {
      scores.push_back({team.team, team.name, team.score});
    }
    hosts::DrawPlacedLines(hosts::PlaceSideBarLines(width, height, r, hosts::TeamScoreLines(scores)),
                        {0, 0, width, height}, window.pixels.data(), width);
    frame = std::move(window);
  }
  std::string error;
  if (!hosts::script::WritePng(file, frame, error)) std::cout << "picture failed: " << error << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  std::string joinAddress;
  if (argc == 4 && std::string(argv[2]) == "--join") joinAddress = argv[3];
  if (argc != 2 && joinAddress.empty()) {
    std::cerr << "usage: team_page_host ROOM_CODE [--join ADDRESS]" << std::endl;
    return 2;
  }
  hosts::classroom::PressQueue presses;
  hosts::classroom::Server server(presses);
  hosts::classroom::GameBridge bridge(server, presses);
  game::SetGameEventListener(&bridge);
  std::mutex lock;
  std::condition_variable woken;
  presses.SetWake([&] {
    std::lock_guard<std::mutex> hold(lock);
    woken.notify_all();
  });

  hosts::classroom::ServerOptions options;
  options.port = 0;
  options.addresses = {"127.0.0.1"};
  options.roomCode = argv[1];
  const std::string failure = server.Start(options);
  if (!failure.empty()) {
    std::cerr << "team_page_host: " << failure << std::endl;
    return 1;
  }
  std::cout << "port " << server.Port() << std::endl;
  std::cout << "moderator " << server.ModeratorKey() << std::endl;
  CommandLines commands;

  hosts::script::HeadlessHost host;
  bool ended = false;
  host.onCommandsUsedUp = [&](hosts::script::HeadlessHost& h) {
    if (ended) return;
    std::cout << "ready" << std::endl;
    const std::string line = commands.Next();
    const std::string command = line.substr(0, line.find(' '));
    const std::string rest = line.size() > command.size() ? line.substr(command.size() + 1) : "";
    if (command == "end") {
      ended = true;
    } else if (command == "keys") {
      h.Key(rest);
    } else if (command == "phones") {
      h.At([&] {
        std::unique_lock<std::mutex> hold(lock);
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (bridge.DeliverPresses(pc::M().keyboard) == 0) {
          if (woken.wait_until(hold, until) == std::cv_status::timeout) {
            std::cout << "no press came" << std::endl;
            return;
          }
        }
      });
      h.Wait(pc::SecondsToCycles(0.5));  // the game takes the key and names the team
    } else if (command == "drop") {
      server.CutPhones();
      h.At([] {});
    } else if (command == "picture") {
      WritePicture(rest, server.Scores());
      h.At([] {});
    } else {
      std::cout << "unknown command: " << line << std::endl;
      h.At([] {});
    }
  };

  const auto result = host.Run([&](pc::Host& h) {
    if (!joinAddress.empty()) {
      // The join screen looks at the phones a few times a second (virtual time); between its
      // looks the commands are taken as they come (real time).
      std::optional<std::string> pendingPicture;
      bool first = true;
      hosts::classroom::ShowJoinScreen(h, {joinAddress, server.RoomCode()}, [&] {
        if (pendingPicture) {
          WritePicture(*pendingPicture, {});
          pendingPicture.reset();
          std::cout << "ready" << std::endl;
        }
        if (first) std::cout << "ready" << std::endl;
        first = false;
        if (const auto line = commands.Within(50ms)) {
          if (*line == "keys enter") {
            pc::M().keyboard.KeyDown(pc::KeyId::Enter);
            pc::M().keyboard.KeyUp(pc::KeyId::Enter);
          } else if (line->rfind("picture ", 0) == 0) {
            pendingPicture = line->substr(8);  // at the next look: the counts drawn by then
          } else {
            std::cout << "unknown command on the join screen: " << *line << std::endl;
            std::cout << "ready" << std::endl;
          }
        }
        return server.PhonesPerTeam();
      });
    }
    return game::RunQuibblex(h);
  });
  game::SetGameEventListener(nullptr);
  server.Stop();
  std::cout << "end " << static_cast<int>(result.outcome) << std::endl;
  return 0;
}
