// The real server on the loopback address, with phones as WebSocket clients: joining with the
// right and a wrong room code, picking a team, buzzing into the press queue, "first!" for the
// named team, messages that close the connection, a flood, the 64-phone limit and the pages.
// Every wait is bounded.
#include <gtest/gtest.h>

#include <utility>  // before Asio, whose coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/server.h"
#include "tests/hosts/classroom/phone_client.h"

namespace classroom {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;
using classroom_test::kWait;
using classroom_test::Phone;

const char kCode[] = "4711";

// One HTTP GET: status and body.
std::pair<int, std::string> Fetch(unsigned short port, const std::string& target) {
  net::io_context io;
  beast::tcp_stream stream(io);
  stream.expires_after(kWait);
  beast::error_code error;
  http::response<http::string_body> response;
  beast::flat_buffer buffer;
  http::request<http::empty_body> request(http::verb::get, target, 11);
  request.set(http::field::host, "127.0.0.1");
  stream.async_connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port),
                       [&](beast::error_code e) {
                         if (e) return;
                         http::async_write(stream, request, [&](beast::error_code e2, std::size_t) {
                           if (e2) return;
                           http::async_read(stream, buffer, response,
                                            [&](beast::error_code e3, std::size_t) { error = e3; });
                         });
                       });
  io.run_for(kWait);
  return {static_cast<int>(response.result_int()), response.body()};
}

class ServerTest : public testing::Test {
 protected:
  void SetUp() override {
    presses_.SetWake([this] {
      std::lock_guard<std::mutex> hold(lock_);
      woken_.notify_all();
    });
  }

  std::string StartOn(const std::string& address) {
    ServerOptions options;
    options.port = 0;
    options.addresses = {address};
    options.roomCode = kCode;
    return server_.Start(options);
  }

  void Start() { ASSERT_EQ(StartOn("127.0.0.1"), ""); }

  std::unique_ptr<Phone> NewPhone() {
    return std::make_unique<Phone>("127.0.0.1", server_.Port());
  }

  // A phone joined to `team` (after the teams offer).
  std::unique_ptr<Phone> Joined(int team) {
    auto phone = NewPhone();
    EXPECT_EQ(phone->Connect(kCode), 101);
    auto offer = phone->ReadSkippingPings();
    EXPECT_TRUE(offer && offer->find("\"kind\":\"teams\"") != std::string::npos);
    EXPECT_TRUE(phone->Send("team " + std::to_string(team)));
    auto joined = phone->ReadSkippingPings();
    EXPECT_TRUE(joined && joined->find("\"kind\":\"joined\",\"team\":" + std::to_string(team)) !=
                              std::string::npos)
        << joined.value_or("(nothing)");
    return phone;
  }

  // The next press the game would take, waiting at most a few seconds.
  std::optional<int> NextPress(std::chrono::milliseconds wait = kWait) {
    std::unique_lock<std::mutex> hold(lock_);
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
      if (auto team = presses_.Take()) return team;
      if (woken_.wait_until(hold, until) == std::cv_status::timeout) return presses_.Take();
    }
  }

  // The phone counts once the server's thread has counted them.
  bool PhonesBecome(int team, int count, int looks = 300) {
    for (int i = 0; i < looks; ++i) {
      if (server_.PhonesPerTeam()[team] == count) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  PressQueue presses_;
  Server server_{presses_};
  std::mutex lock_;
  std::condition_variable woken_;
};

TEST_F(ServerTest, RightCodeJoinsATeamWrongCodeIsRefusedThenHeldBack) {
  Start();
  EXPECT_EQ(server_.RoomCode(), kCode);
  auto phone = Joined(2);
  EXPECT_TRUE(PhonesBecome(2, 1));

  for (int i = 0; i < 5; ++i) EXPECT_EQ(NewPhone()->Connect("0000"), 403) << i;
  // Too many wrong codes from this address: even the right one waits now.
  EXPECT_EQ(NewPhone()->Connect(kCode), 429);
  EXPECT_EQ(NewPhone()->Connect(""), 429);
}

TEST_F(ServerTest, APhoneOnATeamThatDoesNotPlayAfterAllPicksAgain) {
  Start();
  auto phone = Joined(3);
  EXPECT_TRUE(PhonesBecome(3, 1));
  server_.SetTeamCount(2);
  auto offer = phone->ReadSkippingPings();
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->find("\"team\":3"), std::string::npos) << *offer;
  EXPECT_TRUE(PhonesBecome(0, 1));
  EXPECT_EQ(server_.PhonesPerTeam()[3], 0);
}

TEST_F(ServerTest, OnlyPlayingTeamsAreOfferedWithTheirNames) {
  Start();
  auto phone = NewPhone();
  ASSERT_EQ(phone->Connect(kCode), 101);
  EXPECT_EQ(phone->ReadSkippingPings(),
            "{\"kind\":\"teams\",\"teams\":[{\"team\":1,\"name\":\"\"},{\"team\":2,\"name\":\"\"},"
            "{\"team\":3,\"name\":\"\"}]}");
  server_.SetTeamCount(2);
  EXPECT_EQ(phone->ReadSkippingPings(),
            "{\"kind\":\"teams\",\"teams\":[{\"team\":1,\"name\":\"\"},{\"team\":2,\"name\":\"\"}]}");
  server_.SetTeam(1, "Q", "OWLS");
  EXPECT_EQ(phone->ReadSkippingPings(),
            "{\"kind\":\"teams\",\"teams\":[{\"team\":1,\"name\":\"OWLS\"},{\"team\":2,\"name\":\"\"}]}");
  // Team 3 does not play: the phone is offered the teams again, and joins none.
  ASSERT_TRUE(phone->Send("team 3"));
  auto again = phone->ReadSkippingPings();
  ASSERT_TRUE(again);
  EXPECT_NE(again->find("\"kind\":\"teams\""), std::string::npos);
  EXPECT_TRUE(PhonesBecome(0, 1));
}

TEST_F(ServerTest, APressBecomesTheTeamsPressAndTheNamedTeamIsToldFirst) {
  Start();
  server_.SetTeam(1, "A", "ALPHA");
  server_.SetTeam(2, "B", "BETA");
  auto alpha = Joined(1);
  auto beta = Joined(2);
  ASSERT_TRUE(beta->Send("buzz 1000.0"));
  EXPECT_EQ(beta->ReadSkippingPings(), "{\"kind\":\"sent\"}");
  EXPECT_EQ(NextPress(), 2);
  server_.TeamNamed(2);
  EXPECT_EQ(beta->ReadSkippingPings(), "{\"kind\":\"first\"}");
  // Only the named team's phones hear it: ALPHA's next message is its own press's receipt.
  ASSERT_TRUE(alpha->Send("buzz 5.5"));
  EXPECT_EQ(alpha->ReadSkippingPings(), "{\"kind\":\"sent\"}");
  EXPECT_EQ(NextPress(), 1);
}

TEST_F(ServerTest, ATeamWithoutItsKeyCannotBuzzAndAPhoneWithoutATeamNeither) {
  Start();
  auto phone = Joined(3);
  ASSERT_TRUE(phone->Send("buzz 1.0"));
  EXPECT_EQ(phone->ReadSkippingPings(), "{\"kind\":\"sent\"}");
  auto loose = NewPhone();
  ASSERT_EQ(loose->Connect(kCode), 101);
  ASSERT_TRUE(loose->Send("buzz 1.0"));
  server_.SetTeam(1, "A", "ALPHA");
  auto alpha = Joined(1);
  ASSERT_TRUE(alpha->Send("buzz 2.0"));
  EXPECT_EQ(NextPress(), 1) << "the only press that counts is team 1's";
  EXPECT_FALSE(presses_.Take());
}

TEST_F(ServerTest, AFloodIsThrottled) {
  Start();
  server_.SetTeam(1, "A", "ALPHA");
  auto phone = Joined(1);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(phone->Send("buzz " + std::to_string(i) + ".0"));
  int taken = 0;
  // Every press is handed on within the longest hold; half a second is plenty.
  while (NextPress(taken == 0 ? std::chrono::milliseconds(kWait) : 500ms)) ++taken;
  EXPECT_GE(taken, 1);
  EXPECT_LE(taken, 5) << "a burst of 20 presses gives only a few";
}

TEST_F(ServerTest, WhatIsNotASmallKnownMessageClosesTheConnection) {
  Start();
  struct Case {
    const char* what;
    std::string text;
    bool binary;
  };
  const std::vector<Case> cases = {
      {"unknown kind", "score 1 500", false},
      {"bad number", "buzz 12abc", false},
      {"too big", std::string(4096, 'x'), false},
      {"just over the cap", "buzz " + std::string(60, '1'), false},
      {"binary frame", "team 1", true},
  };
  for (const Case& c : cases) {
    auto phone = NewPhone();
    ASSERT_EQ(phone->Connect(kCode), 101) << c.what;
    ASSERT_TRUE(phone->ReadSkippingPings()) << c.what;
    phone->Send(c.text, c.binary);
    EXPECT_TRUE(phone->ClosedByServer()) << c.what;
  }
  EXPECT_TRUE(PhonesBecome(0, 0));
}

TEST_F(ServerTest, APhoneThatStopsReadingIsCutOff) {
  Start();
  auto phone = Joined(1);
  EXPECT_TRUE(PhonesBecome(1, 1));
  // The phone reads nothing more while the server has more and more to tell it.
  bool cut = false;
  for (int round = 0; round < 40 && !cut; ++round) {
    for (int i = 0; i < 5000; ++i) server_.TeamNamed(1);
    cut = PhonesBecome(1, 0, 20);
  }
  EXPECT_TRUE(cut);
  // The others are not held up by it.
  auto other = Joined(2);
  EXPECT_TRUE(PhonesBecome(2, 1));
}

TEST_F(ServerTest, SixtyFourPhonesAndNoMore) {
  Start();
  std::vector<std::unique_ptr<Phone>> phones;
  for (int i = 0; i < 64; ++i) {
    phones.push_back(NewPhone());
    ASSERT_EQ(phones.back()->Connect(kCode), 101) << i;
  }
  EXPECT_TRUE(PhonesBecome(0, 64));
  EXPECT_EQ(NewPhone()->Connect(kCode), 503);
  EXPECT_EQ(NewPhone()->Connect(kCode), 503);
  phones.pop_back();
  // A place is free again once the server sees the phone gone.
  ASSERT_TRUE(PhonesBecome(0, 63));
  EXPECT_EQ(NewPhone()->Connect(kCode), 101);
}

TEST_F(ServerTest, OnlyItsOwnPage) {
  Start();
  const auto [status, body] = Fetch(server_.Port(), "/");
  EXPECT_EQ(status, 200);
  EXPECT_NE(body.find("<title>QUIBBLEX buzzer</title>"), std::string::npos);
  EXPECT_EQ(Fetch(server_.Port(), "/?code=4711").first, 200);
  for (const char* target : {"/index.html", "/../../etc/passwd", "/ws", "/team_page.html"}) {
    EXPECT_EQ(Fetch(server_.Port(), target).first, 404) << target;
  }
}

TEST_F(ServerTest, APortTakenIsOneClearLine) {
  Start();
  PressQueue other;
  Server second(other);
  ServerOptions options;
  options.port = server_.Port();
  options.addresses = {"127.0.0.1"};
  const std::string line = second.Start(options);
  EXPECT_NE(line.find("port " + std::to_string(server_.Port()) + " is taken"), std::string::npos)
      << line;
  EXPECT_FALSE(second.Running());
}

TEST_F(ServerTest, StoppingClosesEveryPhoneAndForgetsThem) {
  Start();
  auto phone = Joined(1);
  server_.Stop();
  EXPECT_TRUE(phone->ClosedByServer());
  EXPECT_FALSE(server_.Running());
  EXPECT_EQ(server_.PhonesPerTeam()[1], 0);
}

TEST_F(ServerTest, IPv6Loopback) {
  const std::string line = StartOn("::1");
  if (!line.empty()) GTEST_SKIP() << "no IPv6 loopback here: " << line;
  server_.SetTeam(1, "A", "ALPHA");
  Phone phone("::1", server_.Port());
  ASSERT_EQ(phone.Connect(kCode), 101);
  ASSERT_TRUE(phone.ReadSkippingPings());
  ASSERT_TRUE(phone.Send("team 1"));
  ASSERT_TRUE(phone.ReadSkippingPings());
  ASSERT_TRUE(phone.Send("buzz 3.0"));
  EXPECT_EQ(NextPress(), 1);
}

}  // namespace
}  // namespace classroom
