// The real server on the loopback address, with phones as WebSocket clients: joining with the
// right and a wrong room code, picking a team, buzzing into the press queue, "first!" for the
// named team, messages that close the connection, a flood, the 64-phone limit and the pages;
// the moderator's phone joining with its key, following the clue and the presses, and keeping
// the score every phone shows. Every wait is bounded.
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

#include "board/source/boardsource.h"
#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/protocol.h"
#include "hosts/classroom/room_rules.h"
#include "hosts/classroom/server.h"
#include "tests/hosts/classroom/phone_client.h"

namespace hosts::classroom {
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
const char kModeratorKey[] = "ABCDEFGHJKLMNPQR";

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
    options.moderatorKey = kModeratorKey;
    // These phones all come from 127.0.0.1: the caps per address are door_test's.
    options.limits.phonesPerAddress = options.limits.phonesPerDevice = kMaxPhones;
    options.limits.pendingPerAddress = options.limits.pendingPerDevice = 128;
    return server_.Start(options);
  }

  void Start() { ASSERT_EQ(StartOn("127.0.0.1"), ""); }

  std::unique_ptr<Phone> NewPhone() {
    return std::make_unique<Phone>("127.0.0.1", server_.Port());
  }

  // A join the server refuses: the handshake is taken, then a close frame says why
  // ("CODE REASON"; "no handshake" when it was not taken at all).
  std::string Refusal(const std::string& target) {
    auto phone = NewPhone();
    const int status = phone->ConnectTo(target);
    if (status != 101) return "no handshake (" + std::to_string(status) + ")";
    return phone->CloseFrame();
  }

  // A phone joined to `team` (after the teams offer).
  std::unique_ptr<Phone> Joined(int team) {
    auto phone = NewPhone();
    EXPECT_EQ(phone->Connect(kCode), 101);
    auto offer = phone->ReadSkippingPings();
    EXPECT_TRUE(offer && offer->rfind(TeamsMessage({}).substr(0, 16), 0) == 0);
    EXPECT_TRUE(phone->Send("team " + std::to_string(team)));
    auto joined = phone->ReadSkippingPings();
    EXPECT_TRUE(joined && joined->rfind("{\"kind\":\"joined\",\"team\":" + std::to_string(team), 0) == 0)
        << joined.value_or("(nothing)");
    // The buzz-in's state follows at once.
    auto buzzIn = phone->ReadSkippingPings();
    EXPECT_TRUE(buzzIn == BuzzinMessage(true) || buzzIn == BuzzinMessage(false))
        << buzzIn.value_or("(nothing)");
    return phone;
  }

  // The game waits for the buzz-in (or no longer).
  void BuzzIn(bool open) {
    game::GameEvent event;
    event.kind = open ? game::GameEvent::Kind::BuzzInOpen : game::GameEvent::Kind::BuzzInClosed;
    server_.Heard(event);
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
  bool PhonesBecome(int team, int count) {
    return classroom_test::PhonesBecome(server_, team, count, 300);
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

  for (int i = 0; i < 5; ++i) EXPECT_EQ(Refusal("/ws?code=0000"), "4001 code") << i;
  // Too many wrong codes from this address: even the right one waits now.
  EXPECT_EQ(Refusal(std::string("/ws?code=") + kCode), "4002 wait 10");
  EXPECT_EQ(Refusal("/ws?code="), "4002 wait 10");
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
  EXPECT_EQ(phone->ReadSkippingPings(), TeamsMessage({{1, ""}, {2, ""}, {3, ""}}));
  server_.SetTeamCount(2);
  EXPECT_EQ(phone->ReadSkippingPings(), TeamsMessage({{1, ""}, {2, ""}}));
  server_.SetTeam(1, "OWLS");
  EXPECT_EQ(phone->ReadSkippingPings(), TeamsMessage({{1, "OWLS"}, {2, ""}}));
  // Team 3 does not play: the phone is offered the teams again, and joins none.
  ASSERT_TRUE(phone->Send("team 3"));
  EXPECT_EQ(phone->ReadSkippingPings(), TeamsMessage({{1, "OWLS"}, {2, ""}}));
  EXPECT_TRUE(PhonesBecome(0, 1));
}

TEST_F(ServerTest, APressCountsOnlyWhileTheBuzzInIsOpenAndTheNamedTeamIsToldFirst) {
  Start();
  server_.SetTeam(1, "ALPHA");
  server_.SetTeam(2, "BETA");
  auto alpha = Joined(1);
  auto beta = Joined(2);
  // Before the buzz-in a press is refused, and no key comes of it.
  ASSERT_TRUE(beta->Send("buzz 900.0"));
  EXPECT_EQ(beta->ReadSkippingPings(), RefusedMessage(kWhyClosed));
  BuzzIn(true);
  EXPECT_EQ(alpha->ReadSkippingPings(), BuzzinMessage(true));
  EXPECT_EQ(beta->ReadSkippingPings(), BuzzinMessage(true));
  ASSERT_TRUE(beta->Send("buzz 1000.0"));
  EXPECT_EQ(beta->ReadSkippingPings(), SentMessage());
  EXPECT_EQ(NextPress(), 2);
  server_.TeamNamed(2);
  EXPECT_EQ(beta->ReadSkippingPings(), FirstMessage());
  // Only the named team's phones hear it: ALPHA's next message is its own press's receipt.
  ASSERT_TRUE(alpha->Send("buzz 5.5"));
  EXPECT_EQ(alpha->ReadSkippingPings(), SentMessage());
  EXPECT_EQ(NextPress(), 1);
  // The buzz-in closes: every team phone is told, and a press is refused again.
  BuzzIn(false);
  EXPECT_EQ(alpha->ReadSkippingPings(), BuzzinMessage(false));
  ASSERT_TRUE(alpha->Send("buzz 6.5"));
  EXPECT_EQ(alpha->ReadSkippingPings(), RefusedMessage(kWhyClosed));
  EXPECT_FALSE(NextPress(300ms));
}

TEST_F(ServerTest, ATeamWithoutItsKeyCannotBuzzAndAPhoneWithoutATeamNeither) {
  Start();
  BuzzIn(true);
  auto phone = Joined(3);
  ASSERT_TRUE(phone->Send("buzz 1.0"));
  EXPECT_EQ(phone->ReadSkippingPings(), SentMessage());
  auto loose = NewPhone();
  ASSERT_EQ(loose->Connect(kCode), 101);
  ASSERT_TRUE(loose->Send("buzz 1.0"));
  server_.SetTeam(1, "ALPHA");
  auto alpha = Joined(1);
  ASSERT_TRUE(alpha->Send("buzz 2.0"));
  EXPECT_EQ(NextPress(), 1) << "the only press that counts is team 1's";
  EXPECT_FALSE(presses_.Take());
}

TEST_F(ServerTest, OnePhoneOneTeamAndATokenBringsADroppedPhoneBack) {
  Start();
  server_.SetTeamCount(3);
  server_.SetTeam(1, "ALPHA");
  server_.SetTeam(2, "BETA");
  BuzzIn(true);
  std::string token;
  {
    auto phone = NewPhone();
    ASSERT_EQ(phone->Connect(kCode), 101);
    ASSERT_TRUE(phone->ReadSkippingPings());
    ASSERT_TRUE(phone->Send("team 1"));
    const auto joined = phone->ReadSkippingPings();
    ASSERT_TRUE(joined);
    const std::string prefix = JoinedMessage(1, "ALPHA", "");
    ASSERT_EQ(joined->rfind(prefix.substr(0, prefix.size() - 3), 0), 0u) << *joined;
    token = joined->substr(prefix.size() - 2, joined->size() - prefix.size());
    EXPECT_EQ(token.size(), 22u) << *joined;
    EXPECT_EQ(*joined, JoinedMessage(1, "ALPHA", token));
    EXPECT_EQ(phone->ReadSkippingPings(), BuzzinMessage(true));
    // A second team on the same connection is refused; its presses stay team 1's.
    for (const char* pick : {"team 2", "team 1", "team 3"}) {
      ASSERT_TRUE(phone->Send(pick));
      EXPECT_EQ(phone->ReadSkippingPings(), RefusedMessage(kWhyTeam)) << pick;
    }
    ASSERT_TRUE(phone->Send("buzz 1.0"));
    EXPECT_EQ(phone->ReadSkippingPings(), SentMessage());
    EXPECT_EQ(NextPress(), 1);
    EXPECT_TRUE(PhonesBecome(1, 1));
  }
  // The phone dropped. Its token brings it back to its team, even with a code that is no
  // longer right, and without a team pick; a token of nobody's is a wrong code.
  ASSERT_TRUE(PhonesBecome(1, 0));
  auto back = NewPhone();
  ASSERT_EQ(back->ConnectTo("/ws?code=9999&rejoin=" + token), 101);
  EXPECT_EQ(back->ReadSkippingPings(), JoinedMessage(1, "ALPHA", token));
  EXPECT_EQ(back->ReadSkippingPings(), BuzzinMessage(true));
  EXPECT_TRUE(PhonesBecome(1, 1));
  std::string forged = token;
  forged[5] = forged[5] == 'A' ? 'B' : 'A';
  EXPECT_EQ(Refusal("/ws?code=9999&rejoin=" + forged), "4001 code");
  EXPECT_EQ(Refusal("/ws?code=9999&rejoin="), "4001 code");
  // A fresh join with the code picks any team (the old connection keeps its own).
  auto fresh = Joined(2);
  EXPECT_TRUE(PhonesBecome(2, 1));
  // A new server knows no token of the last one.
  server_.Stop();
  Start();
  EXPECT_EQ(Refusal("/ws?code=9999&rejoin=" + token), "4001 code");
}

TEST_F(ServerTest, AFloodIsThrottled) {
  Start();
  server_.SetTeam(1, "ALPHA");
  BuzzIn(true);
  auto phone = Joined(1);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(phone->Send("buzz " + std::to_string(i) + ".0"));
  int taken = 0;
  // Every press is handed on within the longest hold; half a second is plenty.
  while (NextPress(taken == 0 ? std::chrono::milliseconds(kWait) : 500ms)) ++taken;
  EXPECT_GE(taken, 1);
  EXPECT_LE(taken, 5) << "a burst of 20 presses gives only a few";
  // The presses past the burst were refused as too fast.
  EXPECT_TRUE(phone->ReadUntil(std::string(KindName(ServerKind::Refused)), std::string(kWhyBusy)));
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
    cut = classroom_test::PhonesBecome(server_, 1, 0, 20);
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
  EXPECT_EQ(Refusal(std::string("/ws?code=") + kCode), "4003 full");
  EXPECT_EQ(Refusal(std::string("/ws?code=") + kCode), "4003 full");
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
  EXPECT_EQ(phone->CloseFrame(), "4004 ended");
  EXPECT_FALSE(server_.Running());
  EXPECT_EQ(server_.PhonesPerTeam()[1], 0);
}

TEST_F(ServerTest, IPv6Loopback) {
  const std::string line = StartOn("::1");
  if (!line.empty()) GTEST_SKIP() << "no IPv6 loopback here: " << line;
  server_.SetTeam(1, "ALPHA");
  BuzzIn(true);
  Phone phone("::1", server_.Port());
  ASSERT_EQ(phone.Connect(kCode), 101);
  ASSERT_TRUE(phone.ReadSkippingPings());
  ASSERT_TRUE(phone.Send("team 1"));
  ASSERT_TRUE(phone.ReadSkippingPings());
  ASSERT_TRUE(phone.Send("buzz 3.0"));
  EXPECT_EQ(NextPress(), 1);
}

// ---- The moderator's phone ----------------------------------------------------------------

game::GameEvent Event(game::GameEvent::Kind kind) {
  game::GameEvent event;
  event.kind = kind;
  return event;
}

game::GameEvent CellOpened(int column, int row, int value, bool dailyDouble,
                           const std::string& banner, const std::string& category) {
  game::GameEvent event = Event(game::GameEvent::Kind::CellOpened);
  event.column = column;
  event.row = row;
  event.value = value;
  event.dailyDouble = dailyDouble;
  event.text = banner;
  event.category = category;
  return event;
}

game::GameEvent RoundStart(const std::string& board) {
  game::GameEvent event = Event(game::GameEvent::Kind::RoundStart);
  event.board = board;
  return event;
}

class ModeratorTest : public ServerTest {
 protected:
  // Two teams set up, as the game's setup tells them.
  void SetUpTeams() {
    server_.SetTeamCount(2);
    server_.SetTeam(1, "ALPHA");
    server_.SetTeam(2, "BETA");
  }

  // A team phone joined while a moderator keeps the scores (they come after the teams).
  std::unique_ptr<Phone> JoinedWhileScoring(int team) {
    auto phone = NewPhone();
    EXPECT_EQ(phone->Connect(kCode), 101);
    EXPECT_TRUE(phone->Send("team " + std::to_string(team)));
    EXPECT_TRUE(phone->ReadKind("joined"));
    return phone;
  }

  std::unique_ptr<Phone> Moderator() {
    auto moderator = NewPhone();
    EXPECT_EQ(moderator->ConnectModerator(kModeratorKey), 101);
    return moderator;
  }

  // The scores once the server's thread has them, looked at a few times a second.
  std::vector<TeamScore> ScoresBecome(const std::vector<long>& wanted) {
    std::vector<TeamScore> scores;
    for (int i = 0; i < 300; ++i) {
      scores = server_.Scores();
      std::vector<long> now;
      for (const TeamScore& s : scores) now.push_back(s.score);
      if (now == wanted) break;
      std::this_thread::sleep_for(10ms);
    }
    return scores;
  }
};

TEST_F(ModeratorTest, TheKeyJoinsWrongKeysAreRefusedThenHeldBack) {
  Start();
  EXPECT_EQ(server_.ModeratorKey(), kModeratorKey);
  auto moderator = NewPhone();
  EXPECT_EQ(moderator->ConnectModerator(kModeratorKey), 101);
  const auto state = moderator->ReadKind("state");
  ASSERT_TRUE(state);
  EXPECT_NE(state->find("\"board\":\"\""), std::string::npos) << *state;
  EXPECT_EQ(NewPhone()->ConnectModerator("abcdefghjklmnpqr"), 101) << "small letters do";
  // The room code is no moderator's key; a phone with the room code is no moderator.
  EXPECT_EQ(Refusal(std::string("/M/") + kCode), "4001 code");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Refusal("/M/ABCDEFGHJKLMNPQS"), "4001 code") << i;
  // Too many wrong keys from this address: even the right one waits now.
  EXPECT_EQ(Refusal(std::string("/M/") + kModeratorKey), "4002 wait 10");
  EXPECT_EQ(Refusal("/M/"), "4002 wait 10");
  // Team phones still join with the room code: the two limits are apart.
  EXPECT_EQ(NewPhone()->Connect(kCode), 101);
}

TEST_F(ModeratorTest, ARandomKeyIsNewAtEveryStartAndLong) {
  ServerOptions options;
  options.port = 0;
  options.addresses = {"127.0.0.1"};
  ASSERT_EQ(server_.Start(options), "");
  const std::string first = server_.ModeratorKey();
  EXPECT_EQ(first.size(), 16u);
  EXPECT_EQ(first.find(server_.RoomCode()), std::string::npos);
  EXPECT_EQ(NewPhone()->ConnectModerator(first), 101);
  server_.Stop();
  ASSERT_EQ(server_.Start(options), "");
  EXPECT_NE(server_.ModeratorKey(), first);
  EXPECT_EQ(ModeratorLink("http://192.0.2.1:8700", "KEY"), "http://192.0.2.1:8700/M/KEY");
}

TEST_F(ModeratorTest, TheClueTheResponseAndTheRaceOfThePresses) {
  Start();
  server_.SetTeamCount(3);
  server_.SetTeam(1, "ALPHA");
  server_.SetTeam(2, "BETA");
  server_.SetTeam(3, "GAMMA");
  auto beta = Joined(2);
  auto gamma = Joined(3);
  auto moderator = Moderator();
  server_.Heard(RoundStart("Sample"));
  EXPECT_TRUE(moderator->ReadUntil("state", "\"board\":\"Sample\",\"round\":\"single\""));
  // SPACE for 200 on the built-in board: the clue as words, the response as the game told it.
  game::GameEvent cell = CellOpened(1, 2, 200, false, boardsource::LayOutBanner("THE STAR WE ORBIT"),
                              "SPACE     ");
  cell.response = "What is the Sun?";
  server_.Heard(cell);
  auto state = moderator->ReadUntil("state", "\"kind\":\"plain\"");
  ASSERT_TRUE(state);
  EXPECT_NE(state->find("\"category\":\"SPACE\",\"value\":200,\"clue\":\"THE STAR WE ORBIT\","
                        "\"response\":\"What is the Sun?\""),
            std::string::npos)
      << *state;

  // The clue shows; GAMMA presses, BETA a moment later: the moderator sees both, in that order,
  // with the gap between them; then the team the game named.
  game::GameEvent shown = Event(game::GameEvent::Kind::AnswerShown);
  server_.Heard(shown);
  BuzzIn(true);
  ASSERT_TRUE(moderator->ReadUntil("state", "\"order\":[]"));
  ASSERT_TRUE(gamma->Send("buzz 10.0"));
  EXPECT_EQ(NextPress(), 3);
  std::this_thread::sleep_for(60ms);
  ASSERT_TRUE(beta->Send("buzz 20.0"));
  EXPECT_EQ(NextPress(), 2);
  const std::string twoPresses = "\"order\":[{\"team\":3,\"gapMs\":0},{\"team\":2,\"gapMs\":";
  state = moderator->ReadUntil("state", twoPresses);
  ASSERT_TRUE(state);
  const auto order = state->find(twoPresses);
  ASSERT_NE(order, std::string::npos) << *state;
  const int gapMs = std::stoi(state->substr(state->find("\"gapMs\":", order + 30) + 8));
  EXPECT_GE(gapMs, 40);
  EXPECT_LT(gapMs, 2000);
  server_.TeamNamed(3);
  EXPECT_TRUE(moderator->ReadUntil("state", "\"named\":3"));
}

TEST_F(ModeratorTest, RightWrongUndoAndACorrectionReachEveryPhoneAndTheHost) {
  Start();
  std::mutex changedLock;
  int changed = 0;
  server_.OnScoresChanged([&] {
    std::lock_guard<std::mutex> hold(changedLock);
    ++changed;
  });
  SetUpTeams();
  auto alpha = Joined(1);
  auto moderator = Moderator();
  // The team phones show the scores from the moment a moderator keeps them.
  EXPECT_TRUE(alpha->ReadUntil("scores", "{\"team\":1,\"name\":\"ALPHA\",\"score\":0}"));
  const auto scores = ScoresBecome({0, 0});
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores[1].team, 2);
  EXPECT_EQ(scores[1].name, "BETA");

  server_.Heard(RoundStart("Sample"));
  server_.Heard(CellOpened(2, 3, 300, false, boardsource::LayOutBanner("FLIGHTLESS BIRD OF ANTARCTICA"),
                            "BIRDS     "));
  ASSERT_TRUE(moderator->ReadUntil("state", "\"value\":300"));
  struct Step {
    std::string message;
    std::vector<long> scores;
  };
  for (const Step& step : std::vector<Step>{{"wrong 1", {-300, 0}},
                                            {"right 2", {-300, 300}},
                                            {"undo", {-300, 0}},
                                            {"right 2", {-300, 300}},
                                            {"score 1 1500", {1500, 300}},
                                            {"undo", {-300, 300}},
                                            {"undo", {-300, 0}}}) {
    ASSERT_TRUE(moderator->Send(step.message)) << step.message;
    const std::string wanted = "{\"team\":1,\"name\":\"ALPHA\",\"score\":" +
                               std::to_string(step.scores[0]) + "},{\"team\":2,\"name\":\"BETA\"," +
                               "\"score\":" + std::to_string(step.scores[1]) + "}";
    EXPECT_TRUE(alpha->ReadUntil("scores", wanted)) << step.message;
    // Every change is one new state on the moderator's phone.
    const auto state = moderator->ReadKind("state");
    ASSERT_TRUE(state) << step.message;
    for (int team : {1, 2}) {
      const std::string score = std::string("\"name\":\"") + (team == 1 ? "ALPHA" : "BETA") +
                                "\",\"score\":" + std::to_string(step.scores[team - 1]) + ",";
      EXPECT_NE(state->find(score), std::string::npos) << step.message << ": " << *state;
    }
    std::vector<long> now;
    for (const TeamScore& s : ScoresBecome(step.scores)) now.push_back(s.score);
    EXPECT_EQ(now, step.scores) << step.message;
  }
  // A second Right for the same team on the same clue (a double tap) is refused with a note.
  ASSERT_TRUE(moderator->Send("wrong 1"));
  EXPECT_TRUE(moderator->ReadUntil("note", "already scored on this clue"));
  // A team that does not play cannot be scored.
  ASSERT_TRUE(moderator->Send("score 3 100"));
  EXPECT_TRUE(moderator->ReadUntil("note", "team 3 does not play"));
  {
    std::lock_guard<std::mutex> hold(changedLock);
    EXPECT_GE(changed, 8);
  }
  // The Daily Double takes the wager the moderator gives.
  server_.Heard(CellOpened(6, 4, 400, true, "  FRENCH    FRY    COUNTRY   ", "FOOD      "));
  ASSERT_TRUE(moderator->ReadUntil("state", "\"kind\":\"dd\""));
  ASSERT_TRUE(moderator->Send("right 2"));
  EXPECT_TRUE(moderator->ReadUntil("note", "give the wager first"));
  ASSERT_TRUE(moderator->Send("wager 2 500"));
  ASSERT_TRUE(moderator->Send("right 2"));
  EXPECT_TRUE(alpha->ReadUntil("scores", "{\"team\":2,\"name\":\"BETA\",\"score\":500}"));
  // Stopping forgets the scores.
  server_.Stop();
  EXPECT_TRUE(server_.Scores().empty());
}

TEST_F(ModeratorTest, NewGameAtTheGameOverSetsEveryScoreToZeroInOneUndoStep) {
  Start();
  SetUpTeams();
  auto alpha = Joined(1);
  auto moderator = Moderator();
  server_.Heard(RoundStart("Sample"));
  server_.Heard(CellOpened(1, 1, 100, false, "", "SPACE"));
  ASSERT_TRUE(moderator->Send("right 1"));
  ASSERT_TRUE(moderator->Send("score 2 700"));
  ASSERT_EQ(ScoresBecome({100, 700}).size(), 2u);
  server_.Heard(Event(game::GameEvent::Kind::GameOver));
  EXPECT_TRUE(moderator->ReadUntil("state", "\"over\":true"));
  ASSERT_TRUE(moderator->Send("new"));
  EXPECT_TRUE(alpha->ReadUntil("scores", ScoresMessage({{1, "ALPHA", 0}, {2, "BETA", 0}})));
  std::vector<long> now;
  for (const TeamScore& s : ScoresBecome({0, 0})) now.push_back(s.score);
  EXPECT_EQ(now, (std::vector<long>{0, 0}));
  ASSERT_TRUE(moderator->Send("undo"));
  now.clear();
  for (const TeamScore& s : ScoresBecome({100, 700})) now.push_back(s.score);
  EXPECT_EQ(now, (std::vector<long>{100, 700}));
  // Play again: the next round's state is no longer over.
  server_.Heard(RoundStart("Sample"));
  EXPECT_TRUE(moderator->ReadUntil("state", "\"over\":false"));
}

TEST_F(ModeratorTest, EachPhoneOnlyWhatItsRoleAllows) {
  Start();
  SetUpTeams();
  auto moderator = Moderator();
  ASSERT_TRUE(moderator->ReadKind("state"));
  server_.Heard(CellOpened(1, 1, 100, false, "", "SPACE"));
  // A team phone that sends the moderator's messages is closed, and nothing is scored.
  for (const char* message : {"right 1", "score 1 5000", "undo", "wager 1 100"}) {
    auto phone = JoinedWhileScoring(1);
    ASSERT_TRUE(phone->Send(message));
    EXPECT_TRUE(phone->ClosedByServer()) << message;
  }
  EXPECT_EQ(server_.Scores()[0].score, 0);
  // The moderator's phone cannot buzz, pick a team or send anything else.
  for (const std::string& message : std::vector<std::string>{
           "buzz 1.0", "team 1", "pong 1.0 2.0", "right 1 100", std::string(100, 'x')}) {
    auto other = Moderator();
    ASSERT_TRUE(other->Send(message));
    EXPECT_TRUE(other->ClosedByServer()) << message;
  }
  EXPECT_FALSE(NextPress(300ms)) << "no key was pressed";
}

TEST_F(ModeratorTest, AFifthModeratorsPhoneReplacesTheFirst) {
  Start();
  std::vector<std::unique_ptr<Phone>> moderators;
  for (int i = 0; i < 4; ++i) {
    moderators.push_back(Moderator());
    ASSERT_TRUE(moderators.back()->ReadKind("state")) << i;
  }
  auto fifth = Moderator();
  ASSERT_TRUE(fifth->ReadKind("state"));
  EXPECT_EQ(moderators.front()->CloseFrame(), "4005 replaced");
  // The others are still told of every change.
  server_.Heard(RoundStart("Sample"));
  for (std::size_t i = 1; i < moderators.size(); ++i) {
    EXPECT_TRUE(moderators[i]->ReadUntil("state", "Sample")) << i;
  }
  EXPECT_TRUE(fifth->ReadUntil("state", "Sample"));
}

TEST_F(ModeratorTest, TheModeratorsPageIsBuiltIn) {
  Start();
  auto [status, body] = Fetch(server_.Port(), std::string("/M/") + kModeratorKey);
  EXPECT_EQ(status, 200);
  EXPECT_NE(body.find("<title>QUIBBLEX moderator</title>"), std::string::npos);
  EXPECT_EQ(body.find(kModeratorKey), std::string::npos) << "the page holds no key";
  EXPECT_EQ(Fetch(server_.Port(), "/M/" + std::string(40, 'A')).first, 404);
  EXPECT_EQ(Fetch(server_.Port(), "/moderator").first, 404);
}

}  // namespace
}  // namespace hosts::classroom
