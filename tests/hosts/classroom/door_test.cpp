// The room's door on the real server, with phones from several loopback addresses (127.0.0.x
// stands in for a device each): wrong codes from many addresses, half-sent requests while a
// phone joins, a silent phone's place freed, the Origin of an upgrade, a flooding phone, and
// the phones one address may hold. The limits are the defaults except for times, which are
// made short so that every test takes seconds. Every wait is bounded.
#include <gtest/gtest.h>

#include <utility>  // before Asio, whose coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hosts/classroom/entry_limits.h"
#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/room_rules.h"
#include "hosts/classroom/server.h"
#include "tests/hosts/classroom/phone_client.h"

namespace hosts::classroom {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;
using classroom_test::Phone;

const char kCode[] = "471100";
const char kModeratorKey[] = "ABCDEFGHJKLMNPQR";

class DoorTest : public testing::Test {
 protected:
  void Start(const EntryLimits& limits = EntryLimits()) {
    ServerOptions options;
    options.port = 0;
    options.addresses = {"127.0.0.1"};
    options.roomCode = kCode;
    options.moderatorKey = kModeratorKey;
    options.limits = limits;
    ASSERT_EQ(server_.Start(options), "");
    server_.SetTeam(1, "ALPHA");
  }

  // A phone on its own loopback address 127.0.0.`device`.
  std::unique_ptr<Phone> From(int device) {
    return std::make_unique<Phone>("127.0.0.1", server_.Port(), "127.0.0." + std::to_string(device));
  }

  // How a join with `code` from 127.0.0.`device` ends: "joined" (the phone kept in `kept`), the
  // close frame's code and reason ("4001 code"), or the HTTP status of a refused handshake.
  std::string Join(int device, const std::string& code,
                   std::vector<std::unique_ptr<Phone>>* kept = nullptr, const std::string& origin = "") {
    auto phone = From(device);
    if (!origin.empty()) phone->SetOrigin(origin);
    const int status = phone->Connect(code);
    if (status != 101) return "HTTP " + std::to_string(status);
    const auto first = phone->ReadSkippingPings();
    if (!first) return phone->CloseReason();
    if (first->find("\"teams\"") == std::string::npos) return "unexpected " + *first;
    if (kept) kept->push_back(std::move(phone));
    return "joined";
  }

  bool PhonesBecome(int team, int count) {
    return classroom_test::PhonesBecome(server_, team, count, 800);
  }

  PressQueue presses_;
  Server server_{presses_};
};

TEST_F(DoorTest, ARandomCodeHasSixDigits) {
  PressQueue presses;
  Server server(presses);
  ServerOptions options;
  options.port = 0;
  options.addresses = {"127.0.0.1"};
  ASSERT_EQ(server.Start(options), "");
  EXPECT_EQ(server.RoomCode().size(), static_cast<std::size_t>(kRoomCodeDigits));
}

TEST_F(DoorTest, WrongCodesFromManyAddressesSpendOneBudgetThatComesBackSoon) {
  EntryLimits limits;
  limits.codes.budget = 10;
  limits.codes.refillMs = 3000;
  Start(limits);
  std::vector<std::unique_ptr<Phone>> joined;
  ASSERT_EQ(Join(2, kCode, &joined), "joined");
  ASSERT_TRUE(joined.back()->Send("team 1"));
  ASSERT_TRUE(joined.back()->ReadKind("joined"));

  // One wrong code from each of many addresses: the room's budget holds them all (and gives
  // back one every few seconds, however slow this run is).
  const auto start = std::chrono::steady_clock::now();
  int checked = 0, held = 0;
  for (int device = 10; device < 40; ++device) {
    const std::string end = Join(device, "000000");
    if (end == "4001 code") ++checked;
    if (end.rfind("4002 wait ", 0) == 0) ++held;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int refills = static_cast<int>(seconds * 1000 / limits.codes.refillMs) + 1;
  EXPECT_GE(checked, 10);
  EXPECT_LE(checked, 10 + refills);
  EXPECT_EQ(checked + held, 30);
  // Once it is spent, the right code waits too, from an address that never guessed, for a few
  // seconds at most.
  int device = 40;
  while (Join(device, "000000") == "4001 code" && device < 60) ++device;
  const std::string wait = Join(100, kCode);
  EXPECT_TRUE(wait == "4002 wait 1" || wait == "4002 wait 2" || wait == "4002 wait 3") << wait;
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(limits.codes.refillMs) + 200));
  EXPECT_EQ(Join(100, kCode, &joined), "joined");
  // The phone that joined before stays joined.
  server_.TeamNamed(1);
  EXPECT_TRUE(joined.front()->ReadKind("first"));
}

TEST_F(DoorTest, OneAddressHasAFewFreeTries) {
  Start();
  for (int i = 0; i < CodeLimits().freeTries; ++i) EXPECT_EQ(Join(2, "000000"), "4001 code") << i;
  EXPECT_EQ(Join(2, kCode), "4002 wait 10");
  EXPECT_EQ(Join(3, kCode), "joined") << "another address is not held back";
}

TEST_F(DoorTest, HalfSentRequestsDoNotStopAPhoneJoining) {
  EntryLimits limits;
  limits.headerTimeoutMs = 3000;
  struct Case {
    const char* what;
    int addresses;
    int each;
  };
  // More requests than the server reads at once for everybody, each sent but for its last line.
  const std::vector<Case> cases = {{"from one address", 1, 130}, {"from twenty addresses", 20, 8}};
  for (const Case& c : cases) {
    Start(limits);
    net::io_context io;
    std::vector<std::unique_ptr<tcp::socket>> slow;
    const std::string half = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int address = 0; address < c.addresses; ++address) {
      for (int i = 0; i < c.each; ++i) {
        auto socket = std::make_unique<tcp::socket>(io);
        boost::system::error_code error;
        socket->open(tcp::v4(), error);
        socket->bind(tcp::endpoint(net::ip::make_address("127.0.1." + std::to_string(address + 1)), 0), error);
        socket->connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), server_.Port()), error);
        if (!error) net::write(*socket, net::buffer(half), error);
        slow.push_back(std::move(socket));
      }
    }
    EXPECT_EQ(Join(3, kCode), "joined") << c.what;
    EXPECT_EQ(Join(4, kCode), "joined") << c.what;
    // And a half-sent request is cut after a short while: the server ends every one of them.
    for (auto& socket : slow) {
      boost::system::error_code error;
      char byte;
      struct timeval wait = {6, 0};  // a read that ends (the server closed), or a failure
      ::setsockopt(socket->native_handle(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      EXPECT_EQ(socket->read_some(net::buffer(&byte, 1), error), 0u) << c.what;
      EXPECT_TRUE(error == net::error::eof || error == net::error::connection_reset)
          << c.what << ": " << error.message();
    }
  }
}

TEST_F(DoorTest, ASilentPhoneLosesItsPlaceOneThatAnswersKeepsIt) {
  EntryLimits limits;
  limits.silentPhoneMs = 2500;
  Start(limits);
  struct Case {
    const char* what;
    bool moderator;
    bool answers;  // reads, answers the clock's pings (and the WebSocket's own pings)
    std::unique_ptr<Phone> phone;
  };
  std::vector<Case> cases;
  cases.push_back({"team phone that answers", false, true, From(2)});
  cases.push_back({"silent team phone", false, false, From(3)});
  cases.push_back({"moderator's phone that answers", true, true, From(4)});
  cases.push_back({"silent moderator's phone", true, false, From(5)});
  for (Case& c : cases) {
    if (c.moderator) {
      ASSERT_EQ(c.phone->ConnectModerator(kModeratorKey), 101) << c.what;
    } else {
      ASSERT_EQ(c.phone->Connect(kCode), 101) << c.what;
      ASSERT_TRUE(c.phone->Send("team 1")) << c.what;
    }
  }
  EXPECT_TRUE(PhonesBecome(1, 2));
  // Well past the silence allowed, the answering phones read and answer all along.
  for (const auto until = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < until;) {
    // Something for the moderator's phone to read (it hears of every change): its WebSocket
    // answers the server's own pings while it reads. A few times a second is plenty.
    server_.TeamNamed(1);
    std::this_thread::sleep_for(100ms);
    for (Case& c : cases) {
      if (!c.answers) continue;
      const auto message = c.phone->Read();
      ASSERT_TRUE(message) << c.what << " was closed";
      const auto at = message->find("\"t\":");
      if (message->find("\"ping\"") != std::string::npos && at != std::string::npos) {
        ASSERT_TRUE(c.phone->Send("pong " + message->substr(at + 4, message->find('}') - at - 4) + " 1"));
      }
    }
  }
  for (Case& c : cases) {
    if (!c.answers) {
      EXPECT_TRUE(c.phone->ClosedByServer()) << c.what;
    }
  }
  EXPECT_TRUE(PhonesBecome(1, 1)) << "the silent team phone's place is free";
}

TEST_F(DoorTest, OnlyTheServersOwnPageMayOpenAPhonesConnection) {
  Start();
  const std::string own = "http://127.0.0.1:" + std::to_string(server_.Port());
  struct Case {
    std::string origin;
    std::string end;
  };
  const std::vector<Case> cases = {
      {"", "joined"},  // no Origin: not a page in a browser (see origin_check.h)
      {own, "joined"},
      {"http://evil.example", "HTTP 403"},
      {"http://127.0.0.1:1", "HTTP 403"},
      {"https://127.0.0.1:" + std::to_string(server_.Port()), "HTTP 403"},
      {"null", "HTTP 403"},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<Phone>> joined;
    EXPECT_EQ(Join(2, kCode, &joined, c.origin), c.end) << c.origin;
  }
  auto moderator = From(3);
  moderator->SetOrigin("http://evil.example");
  EXPECT_EQ(moderator->ConnectModerator(kModeratorKey), 403);
}

TEST_F(DoorTest, AFloodingPhoneIsClosedAfterAShortBurstAFastThumbIsNot) {
  Start();
  std::vector<std::unique_ptr<Phone>> phones;
  ASSERT_EQ(Join(2, kCode, &phones), "joined");
  ASSERT_EQ(Join(3, kCode, &phones), "joined");
  // A hundred messages at once: closed for the flood.
  Phone& flood = *phones[0];
  for (int i = 0; i < 100 && flood.Send("pong 1 1"); ++i) {
  }
  EXPECT_TRUE(flood.ClosedByServer());
  EXPECT_EQ(flood.CloseReason().substr(0, 5), "1008 ");
  // Ten taps a second for three seconds: every one taken, the phone kept.
  Phone& thumb = *phones[1];
  ASSERT_TRUE(thumb.Send("team 1"));
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(thumb.Send("buzz " + std::to_string(i) + ".0")) << i;
    std::this_thread::sleep_for(100ms);
  }
  server_.TeamNamed(1);
  EXPECT_TRUE(thumb.ReadKind("first"));
}

TEST_F(DoorTest, OneAddressHoldsAFewPhonesTheRoomTheRest) {
  Start();
  std::vector<std::unique_ptr<Phone>> phones;
  const int perAddress = EntryLimits().phonesPerAddress;
  for (int i = 0; i < perAddress; ++i) ASSERT_EQ(Join(2, kCode, &phones), "joined") << i;
  EXPECT_EQ(Join(2, kCode), "4003 full");
  EXPECT_EQ(Join(3, kCode, &phones), "joined");
  phones.front().reset();
  ASSERT_TRUE(PhonesBecome(0, perAddress));
  EXPECT_EQ(Join(2, kCode, &phones), "joined") << "a place freed is free again";
}

}  // namespace
}  // namespace hosts::classroom
