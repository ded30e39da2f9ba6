// A phone is a buzzer and nothing more: a whole game on the headless host with a phone per team
// through the real server on the loopback address, in which every team's phone presses at every
// screen (setup, the names typed, the Y/N questions, the chooser, the board, the Daily Double,
// the help menu and its quit question, the game-over menu, the Final), plays exactly as the same
// game in which the phones press only inside the buzz-ins: the same screens, game states and
// sound log. The team keys are Q, Y and F, which quit, answer Y/N questions and start the Final
// anywhere else. A press outside the buzz-in is refused by the server, and one that reaches the
// game's thread all the same (queued just as the wait ended) is dropped there.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/events.h"
#include "app/gamestate.h"
#include "app/program.h"
#include "hosts/classroom/game_bridge.h"
#include "hosts/classroom/protocol.h"
#include "hosts/classroom/server.h"
#include "hosts/script/headless_host.h"
#include "hosts/script/snapshot.h"
#include "hosts/script/state_file.h"
#include "hosts/shared/render.h"
#include "pc/machine.h"
#include "tests/hosts/classroom/phone_client.h"

namespace hosts::classroom {
namespace {

using classroom_test::Phone;
using namespace std::chrono_literals;

const char kCode[] = "8642";

// One step of the game: a key for the game, or (team) that team's phone pressing in the
// buzz-in, which names the team.
struct Step {
  const char* key;
  int buzzer = 0;
};

// Teams Q OWLS, Y YAKS, F FOXES; no clock, sound on; the Sample board; a plain cell named by a
// phone, the Daily Double named by a phone, the help menu and its quit question, the game-over
// menu, the Final, the game-over menu again, and Q.
const std::vector<Step> kGame = {
    {"3"}, {"q"}, {"o"}, {"w"}, {"l"}, {"s"}, {"enter"}, {"space"},
    {"y"}, {"y"}, {"a"}, {"k"}, {"s"}, {"enter"}, {"space"},
    {"f"}, {"f"}, {"o"}, {"x"}, {"enter"}, {"space"},
    {"n"}, {"y"},
    {"enter"},                  // the chooser: the first board
    {"enter"},                  // the board: the first cell
    {"", 2},                    // the buzz-in: team 2's phone
    {"space"},
    {"right"}, {"right"}, {"right"}, {"right"}, {"right"}, {"down"}, {"down"},  // to column 6, row 4
    {"enter"},                  // the Daily Double
    {"x"},                      // its panel
    {"", 1},                    // the buzz-in: team 1's phone
    {"space"},
    {"f1"}, {"q"}, {"n"},       // the help menu, its quit question, back to the menu
    {"space"},                  // back to the board
    {"f1"}, {"q"}, {"y"},       // to the game-over menu
    {"f"}, {"x"}, {"space"},    // the Final: its panel, its answer, back to the menu
    {"q"},
};

// What the player sees and hears, moment by moment.
struct Record {
  std::vector<std::string> screens;  // the text screen, then a digest of the picture
  std::vector<std::string> states;
  std::vector<std::string> sound;
  hosts::script::HeadlessHost::Outcome outcome = hosts::script::HeadlessHost::Outcome::Busy;
  int status = -1;
};

std::string PictureDigest(const pc::Video& video) {
  hosts::Frame frame;
  hosts::RenderFrame(video, true, frame);
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the pixels
  for (std::uint32_t pixel : frame.pixels) hash = (hash ^ pixel) * 1099511628211ull;
  return std::to_string(frame.width) + "x" + std::to_string(frame.height) + " " +
         std::to_string(hash);
}

class PhonesEverywhere : public testing::Test {
 protected:
  // Plays kGame; with `everywhere`, every phone presses before every key of the game as well.
  Record Play(bool everywhere) {
    PressQueue presses;
    Server server(presses);
    GameBridge bridge(server, presses);
    std::mutex lock;
    std::condition_variable woken;
    presses.SetWake([&] {
      std::lock_guard<std::mutex> hold(lock);
      woken.notify_all();
    });
    game::SetGameEventListener(&bridge);
    ServerOptions options;
    options.port = 0;
    options.addresses = {"127.0.0.1"};
    options.roomCode = kCode;
    EXPECT_EQ(server.Start(options), "");
    std::vector<std::unique_ptr<Phone>> phones;
    for (int team = 1; team <= 3; ++team) {
      phones.push_back(std::make_unique<Phone>("127.0.0.1", server.Port()));
      EXPECT_EQ(phones.back()->Connect(kCode), 101);
      EXPECT_TRUE(phones.back()->Send("team " + std::to_string(team)));
      EXPECT_TRUE(phones.back()->ReadKind("joined")) << team;
    }
    // A phone's press and the server's answer to it.
    auto press = [&](int team) {
      EXPECT_TRUE(phones[team - 1]->Send("buzz 100.0"));
      for (int i = 0; i < 20; ++i) {
        const auto answer = phones[team - 1]->Read();
        if (!answer) return std::string("(nothing)");
        if (*answer == SentMessage() || answer->find("\"refused\"") != std::string::npos) return *answer;
      }
      return std::string("(no answer)");
    };

    hosts::script::HeadlessHost::Options hostOptions;
    hostOptions.logSound = true;
    hosts::script::HeadlessHost host(hostOptions);
    Record record;
    int refusedOutside = 0;
    for (const Step& step : kGame) {
      host.At([&, step] {
        record.screens.push_back(hosts::script::SnapshotText(pc::M().video) + PictureDigest(pc::M().video));
        record.states.push_back(hosts::script::FormatState(game::game));
        if (step.buzzer != 0) {
          EXPECT_EQ(press(step.buzzer), SentMessage()) << "the buzz-in is open";
          std::unique_lock<std::mutex> hold(lock);
          const auto until = std::chrono::steady_clock::now() + 3s;
          int pressed = 0;
          while ((pressed = bridge.DeliverPresses(pc::M().keyboard)) == 0) {
            if (woken.wait_until(hold, until) == std::cv_status::timeout) break;
          }
          EXPECT_EQ(pressed, 1) << "the team's key";
          return;
        }
        if (!everywhere) return;
        for (int team = 1; team <= 3; ++team) {
          const std::string answer = press(team);
          EXPECT_EQ(answer, RefusedMessage(kWhyClosed)) << "key " << step.key << ", team " << team;
          refusedOutside += answer == RefusedMessage(kWhyClosed) ? 1 : 0;
        }
        // Presses that got past the server all the same go nowhere on the game's thread.
        for (int team = 1; team <= 3; ++team) presses.Put(team);
        EXPECT_EQ(bridge.DeliverPresses(pc::M().keyboard), 0) << "key " << step.key;
        // The phones keep within the server's message rate.
        std::this_thread::sleep_for(60ms);
      });
      if (step.buzzer != 0) {
        host.Wait(pc::SecondsToCycles(1));  // the game takes the key, names the team
      } else {
        host.Key(step.key);
      }
    }
    const auto result = host.Run([](pc::Host& h) { return game::RunQuibblex(h); });
    game::SetGameEventListener(nullptr);
    server.Stop();
    record.outcome = result.outcome;
    record.status = result.status;
    for (const pc::SoundEntry& entry : host.SoundLog()) {
      char line[160];
      std::snprintf(line, sizeof line, "%lld %lld %lld %d %d %d", static_cast<long long>(entry.start),
                    static_cast<long long>(entry.length),
                    static_cast<long long>(entry.soundingLength), entry.frequencyHz,
                    entry.divisor, static_cast<int>(entry.kind));
      record.sound.push_back(line);
    }
    if (everywhere) {
      std::size_t keys = 0;
      for (const Step& step : kGame) keys += step.buzzer == 0 ? 1 : 0;
      EXPECT_EQ(refusedOutside, static_cast<int>(keys * 3));
    }
    return record;
  }
};

TEST_F(PhonesEverywhere, PressesOutsideTheBuzzInChangeNothing) {
  const Record inside = Play(false);
  const Record everywhere = Play(true);
  EXPECT_EQ(inside.outcome, hosts::script::HeadlessHost::Outcome::Ended);
  EXPECT_EQ(inside.status, 0);
  ASSERT_EQ(inside.screens.size(), kGame.size());
  // The game went where the script says: the Daily Double and the Final were played.
  const std::string& dailyDouble = inside.states[36];
  EXPECT_NE(dailyDouble.find("bannerText=" + hosts::script::QuoteText(game::game.board.answers[6][4])),
            std::string::npos)
      << dailyDouble;
  const std::string& final = inside.states[kGame.size() - 2];
  EXPECT_NE(final.find("bannerText=" + hosts::script::QuoteText(game::game.board.finalAnswer)), std::string::npos)
      << final;
  EXPECT_FALSE(inside.sound.empty());
  EXPECT_EQ(everywhere.outcome, inside.outcome);
  EXPECT_EQ(everywhere.status, inside.status);
  ASSERT_EQ(everywhere.screens.size(), inside.screens.size());
  for (std::size_t i = 0; i < inside.screens.size(); ++i) {
    EXPECT_EQ(everywhere.screens[i], inside.screens[i]) << "before key " << i << " " << kGame[i].key;
    EXPECT_EQ(everywhere.states[i], inside.states[i]) << "before key " << i << " " << kGame[i].key;
  }
  EXPECT_EQ(everywhere.sound, inside.sound);
}

}  // namespace
}  // namespace hosts::classroom
