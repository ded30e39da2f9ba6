// Opening the room to phones through the real server on the loopback addresses: the address
// shown and the others listed, and every way phones cannot join (no network; the port held by
// another program on IPv4, IPv6 or both) said on the screen and the terminal with no address,
// after which the game is the keyboard game.
#include "hosts/classroom/open_room.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>  // before Asio, whose coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <vector>

#include "app/program.h"
#include "hosts/script/headless_host.h"
#include "hosts/script/screen_text.h"
#include "pc/machine.h"
#include "tests/hosts/classroom/interface_entry.h"

namespace hosts::classroom {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

const char kCode[] = "1357";

using classroom_test::Up;

// Interfaces as a classroom computer lists them. The addresses are only shown, never used: the
// server of these tests listens on the loopback addresses alone.
const std::vector<InterfaceAddress> kClassroomComputer = {
    Up("lo", "127.0.0.1"), Up("docker0", "172.17.0.1"), Up("eth0", "192.0.2.10"),
    Up("wlan0", "192.168.1.23"), Up("wlan0", "fe80::1"), Up("lo", "::1")};
const std::vector<InterfaceAddress> kNoNetwork = {Up("lo", "127.0.0.1"), Up("lo", "::1"),
                                                  Up("docker0", "172.17.0.1")};

// Another program listening on loopback addresses.
class PortHolder {
 public:
  // Listens on `address` at `port` (0: a free one); the port, or 0 when it cannot.
  unsigned short Hold(const std::string& address, unsigned short port) {
    auto acceptor = std::make_unique<tcp::acceptor>(io_);
    boost::system::error_code error;
    const tcp::endpoint endpoint(net::ip::make_address(address), port);
    acceptor->open(endpoint.protocol(), error);
    if (!error && endpoint.address().is_v6()) acceptor->set_option(net::ip::v6_only(true), error);
    if (!error) acceptor->bind(endpoint, error);
    if (!error) acceptor->listen(8, error);
    if (error) return 0;
    held_.push_back(std::move(acceptor));
    return held_.back()->local_endpoint().port();
  }

 private:
  net::io_context io_;
  std::vector<std::unique_ptr<tcp::acceptor>> held_;
};

bool Ipv6Loopback() {
  PortHolder probe;
  return probe.Hold("::1", 0) != 0;
}

// True when something accepts a connection on `address` at `port`.
bool Listening(const std::string& address, unsigned short port) {
  net::io_context io;
  tcp::socket socket(io);
  boost::system::error_code error;
  socket.connect(tcp::endpoint(net::ip::make_address(address), port), error);
  return !error;
}

ServerOptions LoopbackOptions(unsigned short port) {
  ServerOptions options;
  options.port = port;
  options.addresses = {"127.0.0.1", "::1"};
  options.roomCode = kCode;
  return options;
}

// The screen after the room opened, and the game's first screen after Enter.
struct Screens {
  std::vector<std::string> shown;
  std::vector<std::string> game;
};

Screens NoPhonesThenTheGame(const RoomOpening& room) {
  Screens screens;
  hosts::script::HeadlessHost host;
  host.At([&] { screens.shown = hosts::script::ScreenTextRows(pc::M().video); });
  host.Key("enter");
  host.At([&] { screens.game = hosts::script::ScreenTextRows(pc::M().video); });
  host.Run([&](pc::Host& h) {
    ShowNoPhonesScreen(h, room.whyNoPhones, room.whatToDo);
    return game::RunQuibblex(h);
  });
  return screens;
}

std::vector<std::string> KeyboardGameFirstScreen() {
  std::vector<std::string> rows;
  hosts::script::HeadlessHost host;
  host.At([&] { rows = hosts::script::ScreenTextRows(pc::M().video); });
  host.Run([](pc::Host& h) { return game::RunQuibblex(h); });
  return rows;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// What a teacher must see when phones cannot join: the heading, the reason, what to do, that
// the game goes on; no address and no QR code; then the game exactly as without phones.
void ExpectNoPhonesScreen(const RoomOpening& room, const std::vector<std::string>& mustShow) {
  const Screens screens = NoPhonesThenTheGame(room);
  const std::string shown = Joined(screens.shown);
  EXPECT_NE(shown.find("PHONES CANNOT JOIN"), std::string::npos) << shown;
  for (const std::string& text : mustShow) EXPECT_NE(shown.find(text), std::string::npos) << shown;
  EXPECT_NE(shown.find("The game goes on without phones"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Press Enter to set up the teams."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("http"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Room code"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\u2588"), std::string::npos) << "no QR code\n" << shown;
  EXPECT_EQ(screens.game, KeyboardGameFirstScreen()) << "the keyboard game follows";
}

// The reason in the frame, however long its words: the frame's right edge stays whole.
TEST(OpenRoom, ALongReasonStaysInItsFrame) {
  RoomOpening room;
  room.whyNoPhones = "cannot listen on " + std::string(70, 'x') + " port 8700: " +
                     std::string(20, 'y');
  const Screens screens = NoPhonesThenTheGame(room);
  const std::string shown = Joined(screens.shown);
  EXPECT_NE(shown.find(std::string(62, 'x')), std::string::npos) << shown;
  EXPECT_NE(shown.find(std::string(20, 'y')), std::string::npos) << shown;
  int edges = 0;
  for (const std::string& row : screens.shown) {
    const std::size_t left = row.find("\u2551");  // ║
    if (left == std::string::npos) continue;
    ++edges;
    const std::size_t right = row.find("\u2551", left + 1);
    ASSERT_NE(right, std::string::npos) << row;
    EXPECT_EQ(row.find_first_not_of(' ', right + 3), std::string::npos) << row;
  }
  EXPECT_GE(edges, 6) << shown;
}

TEST(OpenRoom, ThePrivateNetworkShownTheOthersOnTheTerminal) {
  PressQueue presses;
  Server server(presses);
  const RoomOpening room = OpenRoom(server, LoopbackOptions(0), kClassroomComputer);
  ASSERT_EQ(room.whyNoPhones, "");
  ASSERT_TRUE(server.Running());
  const std::string port = std::to_string(server.Port());
  EXPECT_EQ(room.join.page, "http://192.168.1.23:" + port);
  EXPECT_EQ(room.join.code, kCode);
  EXPECT_EQ(room.join.moderator, ModeratorLink(room.join.page, server.ModeratorKey()));
  const std::vector<std::string> lines = {
      "phones as buzzers: open http://192.168.1.23:" + port + " and enter the room code 1357",
      "the moderator's phone (teacher only, keep it private): open " + room.join.moderator,
      "if phones cannot reach http://192.168.1.23:" + port +
          ", this computer's other addresses are http://192.0.2.10:" + port + " (eth0)"};
  EXPECT_EQ(room.terminalLines, lines);
}

TEST(OpenRoom, NoNetworkNoServerAndTheScreenSaysWhy) {
  PressQueue presses;
  Server server(presses);
  const RoomOpening room = OpenRoom(server, LoopbackOptions(0), kNoNetwork);
  EXPECT_FALSE(server.Running()) << "nothing listens when no phone can reach it";
  EXPECT_EQ(room.join.page, "");
  EXPECT_EQ(room.join.code, "");
  const std::vector<std::string> lines = {
      "phones cannot join: this computer is on no network that phones can reach (no Wi-Fi or "
      "cable network is connected)",
      "Connect it to the classroom's Wi-Fi or network, then start the game again.",
      "the game goes on without phones"};
  EXPECT_EQ(room.terminalLines, lines);
  ExpectNoPhonesScreen(room, {"This computer is on no network that phones can reach",
                              "Connect it to the classroom's Wi-Fi or network"});
}

// The port held by another program on one address family or both: the server listens on
// neither (phones of the held family would reach the other program), and the screen says so.
TEST(OpenRoom, APortTakenOnAnyFamilyIsNoPhones) {
  if (!Ipv6Loopback()) GTEST_SKIP() << "this computer has no IPv6 loopback";
  struct Case {
    std::vector<std::string> held;
    std::string free;  // the loopback address of the family not held, if any
    std::string families;
  };
  const std::vector<Case> cases = {
      {{"127.0.0.1"}, "::1", "IPv4"},
      {{"::1"}, "127.0.0.1", "IPv6"},
      {{"127.0.0.1", "::1"}, "", "IPv4 and IPv6"},
  };
  for (const Case& c : cases) {
    PortHolder other;
    unsigned short port = 0;
    for (int attempt = 0; attempt < 20 && port == 0; ++attempt) {
      port = other.Hold(c.held[0], 0);
      if (c.held.size() > 1 && other.Hold(c.held[1], port) != port) port = 0;
    }
    ASSERT_NE(port, 0) << c.families;
    PressQueue presses;
    Server server(presses);
    const RoomOpening room = OpenRoom(server, LoopbackOptions(port), kClassroomComputer);
    const std::string why = "port " + std::to_string(port) + " is taken by another program on " +
                            c.families + " (another copy of QUIBBLEX?)";
    EXPECT_EQ(room.whyNoPhones, why);
    EXPECT_FALSE(server.Running()) << c.families;
    if (!c.free.empty()) {
      EXPECT_FALSE(Listening(c.free, port)) << "nothing listens on " << c.free;
    }
    EXPECT_EQ(room.join.page, "") << c.families;
    const std::vector<std::string> lines = {"phones cannot join: " + why,
                                            "the game goes on without phones"};
    EXPECT_EQ(room.terminalLines, lines);
    ExpectNoPhonesScreen(room, {"Port " + std::to_string(port) + " is taken by another program on " +
                                c.families});
  }
}

TEST(OpenRoom, AnyOtherReasonIsSaidToo) {
  PressQueue presses;
  Server server(presses);
  ServerOptions options = LoopbackOptions(0);
  options.addresses = {"127.0.0.1", "localhost"};
  const RoomOpening room = OpenRoom(server, options, kClassroomComputer);
  EXPECT_EQ(room.whyNoPhones, "'localhost' is not an address");
  EXPECT_FALSE(server.Running());
  ExpectNoPhonesScreen(room, {"'localhost' is not an address."});
}

}  // namespace
}  // namespace hosts::classroom
