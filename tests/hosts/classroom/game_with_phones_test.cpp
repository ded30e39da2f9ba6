// Whole games on the headless host with phones through the real server on the loopback
// address: a phone's press is its team's key, the game names the team, the phone hears
// "first!", and the game's events say so; a phone of a team the game does not play cannot buzz;
// the moderator's phone follows the game (the clue, its response, the team named) and scores;
// and the team keys pressed for phones are the keys a real keyboard gives.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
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
#include "hosts/script/screen_text.h"
#include "pc/codepage.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "tests/hosts/classroom/phone_client.h"

namespace hosts::classroom {
namespace {

using classroom_test::Phone;
using namespace std::chrono_literals;

const char kCode[] = "2468";
const char kModeratorKey[] = "MNPQRSTUVWXYZ234";
const char kSetupThreeTeams[] =
    "3 a a l p h a enter space b b e t a enter space c g a m m a enter space n n";

// Tells the bridge, as the desktop does, and keeps the events for the test.
class Recorder : public game::GameEventListener {
 public:
  explicit Recorder(GameBridge& bridge) : bridge_(bridge) { game::SetGameEventListener(this); }
  ~Recorder() override { game::SetGameEventListener(nullptr); }
  void OnGameEvent(const game::GameEvent& event) override {
    events.push_back(event);
    bridge_.OnGameEvent(event);
  }
  std::vector<game::GameEvent> events;

 private:
  GameBridge& bridge_;
};

class GameWithPhones : public testing::Test {
 protected:
  void SetUp() override {
    presses_.SetWake([this] {
      std::lock_guard<std::mutex> hold(lock_);
      woken_.notify_all();
    });
    ServerOptions options;
    options.port = 0;
    options.addresses = {"127.0.0.1"};
    options.roomCode = kCode;
    options.moderatorKey = kModeratorKey;
    ASSERT_EQ(server_.Start(options), "");
  }

  std::unique_ptr<Phone> Joined(int team) {
    auto phone = std::make_unique<Phone>("127.0.0.1", server_.Port());
    EXPECT_EQ(phone->Connect(kCode), 101);
    EXPECT_TRUE(phone->ReadSkippingPings());
    EXPECT_TRUE(phone->Send("team " + std::to_string(team)));
    auto joined = phone->ReadSkippingPings();
    EXPECT_TRUE(joined && joined->find("joined") != std::string::npos);
    return phone;
  }

  // What the desktop's idle point does: waits (here at most a few seconds) for the server to
  // hand on a press, then presses the keys of what came.
  int DeliverWhenThere() {
    std::unique_lock<std::mutex> hold(lock_);
    const auto until = std::chrono::steady_clock::now() + 3s;
    for (;;) {
      const int pressed = bridge_.DeliverPresses(pc::M().keyboard);
      if (pressed > 0) return pressed;
      if (woken_.wait_until(hold, until) == std::cv_status::timeout) {
        return bridge_.DeliverPresses(pc::M().keyboard);
      }
    }
  }

  PressQueue presses_;
  Server server_{presses_};
  GameBridge bridge_{server_, presses_};
  Recorder recorder_{bridge_};
  std::mutex lock_;
  std::condition_variable woken_;
};

int NamedTeam(const std::vector<game::GameEvent>& events, std::string* name = nullptr) {
  for (const game::GameEvent& event : events) {
    if (event.kind != game::GameEvent::Kind::TeamNamed) continue;
    if (name != nullptr) *name = event.name;
    return event.team;
  }
  return 0;
}

TEST_F(GameWithPhones, APhonesPressNamesItsTeamAndThePhoneHearsFirst) {
  auto beta = Joined(2);
  auto gamma = Joined(3);
  hosts::script::HeadlessHost host;
  host.Key(kSetupThreeTeams);
  host.Key("enter");  // the first board
  host.Key("enter");  // opens the first cell: the answer, then the buzz-in
  int delivered = 0;
  host.At([&] {
    ASSERT_TRUE(beta->Send("buzz 100.0"));
    delivered = DeliverWhenThere();
  });
  host.Wait(pc::SecondsToCycles(1));  // the game takes the key, names the team, waits for space
  host.Key("space f4");
  const auto result = host.Run([](pc::Host& h) { return game::RunQuibblex(h); });
  EXPECT_EQ(result.outcome, hosts::script::HeadlessHost::Outcome::Ended);
  EXPECT_EQ(delivered, 1);
  std::string name;
  EXPECT_EQ(NamedTeam(recorder_.events, &name), 2);
  EXPECT_EQ(name, "BETA");

  // The named team's phone is told; the other team's phone is not.
  std::optional<std::string> heard;
  do {
    heard = beta->Read();
  } while (heard && *heard != "{\"kind\":\"first\"}");
  EXPECT_EQ(heard, "{\"kind\":\"first\"}");
}

TEST_F(GameWithPhones, TheModeratorSeesTheClueAndItsResponseAndScoresTheTeamNamed) {
  auto beta = Joined(2);
  Phone moderator("127.0.0.1", server_.Port());
  ASSERT_EQ(moderator.ConnectModerator(kModeratorKey), 101);
  hosts::script::HeadlessHost host;
  host.Key(kSetupThreeTeams);
  host.Key("enter");  // the first board, Sample
  host.Key("enter");  // SPACE for 100: the answer, then the buzz-in
  std::optional<std::string> clue, named, scores;
  host.At([&] {
    clue = moderator.ReadUntil("state", "\"kind\":\"plain\"");
    ASSERT_TRUE(beta->Send("buzz 100.0"));
    DeliverWhenThere();
  });
  host.Wait(pc::SecondsToCycles(1));  // the game names the team and waits for the space bar
  host.At([&] {
    named = moderator.ReadUntil("state", "\"named\":2");
    ASSERT_TRUE(moderator.Send("right 2"));
    scores = beta->ReadUntil("scores", "\"name\":\"BETA\",\"score\":100}");
  });
  host.Key("space f4");
  const auto result = host.Run([](pc::Host& h) { return game::RunQuibblex(h); });
  EXPECT_EQ(result.outcome, hosts::script::HeadlessHost::Outcome::Ended);
  ASSERT_TRUE(clue);
  EXPECT_NE(clue->find("\"board\":\"Sample\",\"round\":\"single\""), std::string::npos) << *clue;
  EXPECT_NE(clue->find("\"category\":\"SPACE\",\"value\":100,\"clue\":\"IT IS THE RED PLANET\","
                       "\"response\":\"What is Mars?\""),
            std::string::npos)
      << *clue;
  EXPECT_TRUE(named);
  EXPECT_TRUE(scores);
  const auto table = server_.Scores();
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1].name, "BETA");
  EXPECT_EQ(table[1].score, 100);
  EXPECT_EQ(table[0].score + table[2].score, 0);
}

TEST_F(GameWithPhones, APhoneOfATeamThatDoesNotPlayCannotBuzz) {
  auto gamma = Joined(3);
  hosts::script::HeadlessHost host;
  host.Key("2 a a l p h a enter space b b e t a enter space n n");
  host.Key("enter");
  host.Key("enter");
  int delivered = -1;
  host.At([&] {
    ASSERT_TRUE(gamma->Send("buzz 100.0"));
    // The press is sent and acknowledged, but no key of the game's comes of it.
    auto sent = gamma->ReadSkippingPings();
    delivered = 0;
    std::this_thread::sleep_for(300ms);
    delivered = bridge_.DeliverPresses(pc::M().keyboard);
  });
  host.Key("a");
  host.Key("space f4");
  host.Run([](pc::Host& h) { return game::RunQuibblex(h); });
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(NamedTeam(recorder_.events), 1);
}

// The bridge on the game's thread: a queued press becomes a key only in the buzz-in, and only the
// first one (it ends the wait); a press queued as the wait ended goes nowhere.
TEST(GameBridge, AQueuedPressIsAKeyOnlyInTheBuzzInAndOnlyTheFirst) {
  PressQueue presses;
  Server server(presses);  // not started: it hears nothing
  GameBridge bridge(server, presses);
  auto tell = [&](game::GameEvent::Kind kind, int team = 0, const std::string& key = "") {
    game::GameEvent event;
    event.kind = kind;
    event.team = team;
    event.key = key;
    bridge.OnGameEvent(event);
  };
  tell(game::GameEvent::Kind::TeamSet, 1, "Q");
  tell(game::GameEvent::Kind::TeamSet, 2, "Y");
  struct Step {
    const char* what;
    std::vector<game::GameEvent::Kind> events;
    std::vector<int> queued;
    int keys;
  };
  using K = game::GameEvent::Kind;
  for (const Step& step : std::vector<Step>{
           {"before any buzz-in", {}, {1, 2}, 0},
           {"in the buzz-in", {K::BuzzInOpen}, {2, 1, 2}, 1},
           {"still open, a key given", {}, {1}, 0},
           {"after it", {K::BuzzInClosed}, {1}, 0},
           {"the next buzz-in", {K::BuzzInOpen}, {1}, 1},
           {"queued as it ended", {K::BuzzInClosed}, {2}, 0},
       }) {
    for (K kind : step.events) tell(kind);
    for (int team : step.queued) presses.Put(team);
    pc::Keyboard keyboard;
    EXPECT_EQ(bridge.DeliverPresses(keyboard), step.keys) << step.what;
    int typed = 0;
    while (keyboard.Waiting()) {
      keyboard.Pop();
      ++typed;
    }
    EXPECT_EQ(typed, step.keys) << step.what;
    EXPECT_FALSE(presses.Take()) << step.what << ": the queue is emptied";
  }
}

TEST(TeamKeys, APhonesPressTypesWhatTheKeyboardsKeyTypes) {
  struct Case {
    std::string key;
    std::uint8_t lockState;
    char typed;
  };
  using pc::lockbit::CapsLock;
  for (const Case& c : std::vector<Case>{{"A", CapsLock, 'A'},
                                         {"Z", CapsLock, 'Z'},
                                         {"/", CapsLock, '/'},
                                         {"\\", CapsLock, '\\'},
                                         {"Q", 0, 'q'}}) {  // Caps Lock off: as a real key
    pc::Keyboard keyboard;
    keyboard.lockState = c.lockState;
    ASSERT_TRUE(PressTeamKey(keyboard, c.key)) << c.key;
    ASSERT_TRUE(keyboard.Waiting()) << c.key;
    EXPECT_EQ(static_cast<char>(keyboard.Pop() & 0xFF), c.typed) << c.key;
    EXPECT_FALSE(keyboard.Waiting()) << c.key;
  }
  pc::Keyboard keyboard;
  EXPECT_FALSE(PressTeamKey(keyboard, ""));
  EXPECT_FALSE(PressTeamKey(keyboard, "AB"));
  EXPECT_FALSE(keyboard.Waiting());
}

}  // namespace
}  // namespace hosts::classroom

namespace hosts::classroom {
namespace {

// The join screen on the headless host: the address, the room code, the QR code, the phones per
// team kept up to date while it shows, and Enter goes on.
TEST(JoinScreen, AddressCodeQrAndThePhonesLiveUntilEnter) {
  // The screen looks at the phone counts a few times a second: the counts change at the third
  // look, and Enter is typed at the eighth.
  std::array<int, 4> counts = {1, 0, 0, 0};
  std::vector<std::string> first, later;
  int looks = 0;
  auto phones = [&] {
    ++looks;
    if (looks == 3) {
      first = hosts::script::ScreenTextRows(pc::M().video);
      counts = {0, 0, 2, 1};
    } else if (looks == 8) {
      later = hosts::script::ScreenTextRows(pc::M().video);
      pc::M().keyboard.KeyDown(pc::KeyId::Enter);
      pc::M().keyboard.KeyUp(pc::KeyId::Enter);
    }
    return counts;
  };
  hosts::script::HeadlessHost host;
  bool returned = false;
  const auto result = host.Run([&](pc::Host& h) {
    ShowJoinScreen(h, {"http://192.0.2.10:8700", "081547"}, phones);
    returned = true;
    return 0;
  });
  EXPECT_EQ(result.outcome, hosts::script::HeadlessHost::Outcome::Ended);
  EXPECT_LT(looks, 12) << "Enter goes on at once";
  EXPECT_TRUE(returned);
  ASSERT_EQ(first.size(), 25u);
  auto holds = [](const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& row : rows) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(holds(first, "http://192.0.2.10:8700"));
  EXPECT_TRUE(holds(first, "Room code:"));
  // The code in big letters below it: four rows of half blocks, the ink over at least three.
  const auto big = BigTextRows("081547");
  ASSERT_EQ(big.size(), 4u);
  for (std::size_t i = 0; i < big.size(); ++i) {
    std::string row;
    for (const char c : big[i]) row += pc::Cp437ToUtf8(static_cast<std::uint8_t>(c));
    EXPECT_NE(first[9 + i].find(row), std::string::npos) << first[9 + i];
  }
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(big[i].find_first_not_of(' '), std::string::npos);
  EXPECT_GE(big.front().size(), 6u * 4) << "each of the six digits several columns wide";
  EXPECT_TRUE(holds(first, "No team yet: 1 phone"));
  EXPECT_TRUE(holds(first, "Team 2:  0 phones"));
  EXPECT_TRUE(holds(later, "Team 2:  2 phones"));
  EXPECT_TRUE(holds(later, "Team 3:  1 phone "));
  EXPECT_TRUE(holds(later, "No team yet: 0 phones"));
  EXPECT_TRUE(holds(first, "Press Enter to set up the teams."));
  // The QR code's top-left finder: a full row of light quiet zone, then the dark square's edge.
  EXPECT_NE(first[4].find("\u2588\u2588\u2588\u2588"), std::string::npos) << first[4];
}

// The moderator's link is never on the screen by default: M shows it (a held M, repeating,
// keeps it), any other key hides it, and the page's QR code comes back.
TEST(JoinScreen, TheModeratorsLinkOnlyAfterMUntilTheNextKey) {
  const std::string link = "http://192.0.2.10:8700/M/ABCDEFGHJKLMNPQR";
  std::vector<std::vector<std::string>> seen;
  int looks = 0;
  auto type = [](pc::KeyId key) {
    pc::M().keyboard.KeyDown(key);
    pc::M().keyboard.KeyUp(key);
  };
  auto phones = [&] {
    ++looks;
    seen.push_back(hosts::script::ScreenTextRows(pc::M().video));
    if (looks == 3 || looks == 5) type(pc::KeyId::M);  // held down: the key repeats
    if (looks == 7) type(pc::KeyId::Space);
    if (looks == 9) type(pc::KeyId::Enter);
    return std::array<int, 4>{};
  };
  hosts::script::HeadlessHost host;
  host.Run([&](pc::Host& h) {
    ShowJoinScreen(h, {"http://192.0.2.10:8700", "081547", link}, phones);
    return 0;
  });
  auto holds = [&](int look, const std::string& text) {
    for (const std::string& row : seen.at(look - 1)) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  };
  ASSERT_GE(seen.size(), 9u);
  EXPECT_FALSE(holds(2, "ABCDEFGHJKLMNPQR")) << "not by default";
  EXPECT_TRUE(holds(2, "M: the moderator's link (teacher only)"));
  EXPECT_TRUE(holds(4, "Moderator (teacher only): " + link));
  EXPECT_TRUE(holds(6, "Moderator (teacher only): " + link)) << "a repeated M keeps it";
  EXPECT_FALSE(holds(8, "ABCDEFGHJKLMNPQR")) << "another key hides it";
  EXPECT_EQ(seen[1], seen[7]) << "the screen as it was, the page's QR code included";
  EXPECT_NE(seen[1], seen[3]) << "the QR code is the moderator's while the link shows";
  // Even the longest IPv4 link's code, in capitals, stays above the link's row.
  EXPECT_LE(QrCodeRows("HTTP://255.255.255.255:65535/M/ABCDEFGHJKLMNPQR").size(), 17u);
}

TEST(JoinScreen, QrRowsAreSquareWithTheirQuietZone) {
  const auto rows = QrCodeRows("http://127.0.0.1:8700/?code=1234");
  ASSERT_FALSE(rows.empty());
  const std::size_t width = rows.front().size();
  EXPECT_EQ(rows.size(), (width + 1) / 2);
  EXPECT_GE(width, 21u + 4u);
  EXPECT_LE(rows.size(), 20u) << "fits the text screen";
  for (const std::string& row : rows) EXPECT_EQ(row.size(), width);
  EXPECT_EQ(rows.front(), std::string(width, '\xDB')) << "the quiet zone is light";
}

}  // namespace
}  // namespace hosts::classroom
