// The room without sockets: what each phone is told and which presses reach the game, step by
// step, as tables. A press counts only from a phone on a playing team while the buzz-in is
// open; one phone picks one team; a rejoin token brings a dropped phone back to its team; the
// moderator's clue reads as words; New game sets every score to zero in one Undo step.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hosts/classroom/room.h"

namespace hosts::classroom {
namespace {

// The links as a record of what each phone was told and which were closed.
class Links : public RoomLinks {
 public:
  void Send(int phone, const std::string& message) override { told[phone].push_back(message); }
  void Close(int phone, CloseWhy why) override { closed[phone] = why.code; }
  // What `phone` was told since the last look.
  std::vector<std::string> Told(int phone) {
    std::vector<std::string> messages = told[phone];
    told[phone].clear();
    return messages;
  }
  std::map<int, std::vector<std::string>> told;
  std::map<int, int> closed;
};

game::GameEvent Event(game::GameEvent::Kind kind, int team = 0, const std::string& name = "") {
  game::GameEvent event;
  event.kind = kind;
  event.team = team;
  event.name = name;
  return event;
}

class RoomTest : public testing::Test {
 protected:
  // Two playing teams, phone 1 on team 1, phone 2 on team 2, phone 3 without a team.
  void SetUp() override {
    room_.SetTeamCount(2);
    room_.Heard(Event(game::GameEvent::Kind::TeamSet, 1, "ALPHA"));
    room_.Heard(Event(game::GameEvent::Kind::TeamSet, 2, "BETA"));
    for (int phone : {1, 2, 3}) room_.TeamPhoneJoined(phone);
    EXPECT_TRUE(room_.PhoneSays(1, "team 1", 0));
    EXPECT_TRUE(room_.PhoneSays(2, "team 2", 0));
    token1_ = TokenOf(links_.Told(1).at(1));
    token2_ = TokenOf(links_.Told(2).at(1));
    links_.told.clear();
  }

  static std::string TokenOf(const std::string& joined) {
    const std::string key = "\"token\":\"";
    const auto at = joined.find(key);
    return at == std::string::npos ? "" : joined.substr(at + key.size(), RejoinTokens::kLength);
  }

  std::vector<int> PressesNow(double nowMs) {
    room_.ReleasePresses(nowMs);
    std::vector<int> teams;
    while (const auto team = presses_.Take()) teams.push_back(*team);
    return teams;
  }

  Links links_;
  PressQueue presses_;
  Room room_{links_, presses_};
  std::string token1_, token2_;
};

TEST_F(RoomTest, APressCountsOnlyOnATeamWhileTheBuzzInIsOpen) {
  struct Step {
    const char* what;
    int phone;              // 0: a game event instead
    std::string text;       // the phone's message
    game::GameEvent::Kind event;  // or the game's event
    std::vector<std::string> toldPhone;  // what that phone is told
    std::vector<int> presses;            // the presses the game gets
  };
  using Kind = game::GameEvent::Kind;
  const std::vector<Step> steps = {
      {"before the buzz-in", 1, "buzz 10.0", {}, {RefusedMessage(kWhyClosed)}, {}},
      {"no team picked", 3, "buzz 10.0", {}, {}, {}},
      {"the buzz-in opens", 0, "", Kind::BuzzInOpen, {}, {}},
      {"a press in it", 2, "buzz 20.0", {}, {SentMessage()}, {2}},
      {"still no team", 3, "buzz 20.0", {}, {}, {}},
      {"another team", 1, "buzz 30.0", {}, {SentMessage()}, {1}},
      {"the team is named", 0, "", Kind::BuzzInClosed, {}, {}},
      {"after it", 2, "buzz 40.0", {}, {RefusedMessage(kWhyClosed)}, {}},
      {"a second team pick", 2, "team 1", {}, {RefusedMessage(kWhyTeam)}, {}},
      {"the same team again", 1, "team 1", {}, {RefusedMessage(kWhyTeam)}, {}},
  };
  double nowMs = 100;
  for (const Step& step : steps) {
    nowMs += 1000;
    if (step.phone == 0) {
      room_.Heard(Event(step.event));
    } else {
      EXPECT_TRUE(room_.PhoneSays(step.phone, step.text, nowMs)) << step.what;
      EXPECT_EQ(links_.Told(step.phone), step.toldPhone) << step.what;
    }
    EXPECT_EQ(PressesNow(nowMs + 1000), step.presses) << step.what;
    links_.told.clear();
  }
  // The presses went to the teams the phones picked first, never another.
  EXPECT_EQ(room_.PhonesPerTeam(), (std::array<int, 4>{1, 1, 1, 0}));
}

TEST_F(RoomTest, TeamPhonesHearTheBuzzInOpenAndClosedAndTheNamedTeamFirst) {
  room_.Heard(Event(game::GameEvent::Kind::BuzzInOpen));
  EXPECT_EQ(links_.Told(1), std::vector<std::string>{BuzzinMessage(true)});
  EXPECT_EQ(links_.Told(2), std::vector<std::string>{BuzzinMessage(true)});
  EXPECT_TRUE(links_.Told(3).empty()) << "a phone without a team has no button yet";
  room_.Heard(Event(game::GameEvent::Kind::BuzzInOpen));
  EXPECT_TRUE(links_.Told(1).empty()) << "only changes are told";
  room_.Heard(Event(game::GameEvent::Kind::BuzzInClosed));
  room_.Heard(Event(game::GameEvent::Kind::TeamNamed, 2, "BETA"));
  EXPECT_EQ(links_.Told(1), std::vector<std::string>{BuzzinMessage(false)});
  EXPECT_EQ(links_.Told(2), (std::vector<std::string>{BuzzinMessage(false), FirstMessage()}));
}

TEST_F(RoomTest, APressHeldWhenTheBuzzInClosesNeverReachesTheGame) {
  room_.Heard(Event(game::GameEvent::Kind::BuzzInOpen));
  // Phone 1's clock is known with a slow link, so a press from phone 2 is held for it.
  for (int i = 0; i < 5; ++i) {
    room_.Ping(1000 * i);
    room_.PhoneSays(1, "pong " + std::to_string(1000 * i) + ".0 " + std::to_string(1000 * i + 40) + ".0",
                    1000 * i + 80);
  }
  room_.PhoneSays(2, "buzz 5000.0", 5000);
  EXPECT_TRUE(PressesNow(5000).empty()) << "held";
  room_.Heard(Event(game::GameEvent::Kind::BuzzInClosed));
  EXPECT_TRUE(PressesNow(6000).empty()) << "the wait ended: the press is dropped";
}

TEST_F(RoomTest, ATokenRejoinsItsTeamAndNothingElseDoes) {
  room_.Heard(Event(game::GameEvent::Kind::BuzzInOpen));
  links_.told.clear();
  room_.PhoneLeft(1);
  EXPECT_TRUE(room_.RejoinsATeam(token1_));
  room_.TeamPhoneJoined(7, token1_);
  EXPECT_EQ(links_.Told(7),
            (std::vector<std::string>{JoinedMessage(1, "ALPHA", token1_), BuzzinMessage(true)}));
  EXPECT_TRUE(room_.PhoneSays(7, "buzz 1.0", 1));
  EXPECT_EQ(PressesNow(1000), std::vector<int>{1});
  for (const std::string& wrong : {std::string(), std::string(22, 'A'), token1_.substr(1)}) {
    EXPECT_FALSE(room_.RejoinsATeam(wrong)) << wrong;
    room_.TeamPhoneJoined(8, wrong);
    EXPECT_EQ(links_.Told(8), std::vector<std::string>{TeamsMessage({{1, "ALPHA"}, {2, "BETA"}})})
        << wrong;
    room_.PhoneLeft(8);
  }
  // A team that no longer plays: the token's phone picks again.
  room_.SetTeamCount(1);
  links_.told.clear();
  room_.TeamPhoneJoined(9, token2_);
  EXPECT_EQ(links_.Told(9), std::vector<std::string>{TeamsMessage({{1, "ALPHA"}})});
}

TEST_F(RoomTest, WhatAPhoneMayNotSayClosesIt) {
  for (const char* text : {"right 1", "undo", "new", "team 4", "buzz x", ""}) {
    EXPECT_FALSE(room_.PhoneSays(1, text, 0)) << text;
  }
  room_.ModeratorJoined(5);
  for (const char* text : {"buzz 1.0", "team 1", "pong 1 2"}) {
    EXPECT_FALSE(room_.PhoneSays(5, text, 0)) << text;
  }
  EXPECT_FALSE(room_.PhoneSays(99, "team 1", 0)) << "a phone the room does not know";
}

TEST_F(RoomTest, AFifthModeratorReplacesTheFirstWithItsReason) {
  for (int phone = 10; phone < 15; ++phone) room_.ModeratorJoined(phone);
  EXPECT_EQ(links_.closed, (std::map<int, int>{{10, kCloseReplaced.code}}));
  EXPECT_FALSE(room_.Moderator(10));
  EXPECT_TRUE(room_.Moderator(14));
}

TEST_F(RoomTest, NewGameSetsEveryScoreToZeroInOneUndoStep) {
  std::vector<std::vector<TeamScore>> heard;
  room_.scoresChanged = [&](const std::vector<TeamScore>& scores) { heard.push_back(scores); };
  room_.ModeratorJoined(5);
  game::GameEvent cell = Event(game::GameEvent::Kind::CellOpened);
  cell.value = 300;
  room_.Heard(cell);
  EXPECT_TRUE(room_.PhoneSays(5, "right 1", 0));
  EXPECT_TRUE(room_.PhoneSays(5, "score 2 -200", 0));
  room_.Heard(Event(game::GameEvent::Kind::GameOver));
  EXPECT_NE(links_.Told(5).back().find("\"over\":true"), std::string::npos);
  auto scores = [&] {
    std::vector<long> now;
    for (const TeamScore& s : room_.Scores()) now.push_back(s.score);
    return now;
  };
  EXPECT_EQ(scores(), (std::vector<long>{300, -200}));
  EXPECT_TRUE(room_.PhoneSays(5, "new", 0));
  EXPECT_EQ(scores(), (std::vector<long>{0, 0}));
  EXPECT_EQ(links_.Told(1).back(), ScoresMessage({{1, "ALPHA", 0}, {2, "BETA", 0}}));
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back()[0].score + heard.back()[1].score, 0);
  EXPECT_TRUE(room_.PhoneSays(5, "undo", 0));
  EXPECT_EQ(scores(), (std::vector<long>{300, -200}));
}

TEST(BannerWords, ALinesWordsNeverRunIntoTheNext) {
  struct Case {
    std::string banner, words;
  };
  for (const Case& c : std::vector<Case>{
           {"SPORT WITH" "HOOPS AND " " FIVE ON  ", "SPORT WITH HOOPS AND FIVE ON"},
           {"          " "IT IS THE " "RED PLANET", "IT IS THE RED PLANET"},
           {"   SOME   OTHER     CLUE    ", "SOME OTHER CLUE"},
           {"ABCDEFGHIJKLMNOPQRST          ", "ABCDEFGHIJ KLMNOPQRST"},
           {"", ""},
       }) {
    EXPECT_EQ(BannerWords(c.banner), c.words) << c.banner;
  }
}

}  // namespace
}  // namespace hosts::classroom
