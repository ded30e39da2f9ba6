// The phone protocol without the network: the words the phones may send, the JSON writer, the
// encoders of the server's messages and the constants the pages get from the table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "hosts/classroom/protocol.h"

namespace hosts::classroom {
namespace {

// A refused text comes back as an empty result, so ASSERT_TRUE has to stand before each use of the
// fields; EXPECT_TRUE would go on and dereference nothing.
TEST(PhoneMessages, TheThreeKindsAreRead) {
  auto team = ParsePhoneMessage("team 2");
  ASSERT_TRUE(team);
  EXPECT_EQ(team->kind, PhoneMessage::Kind::Team);
  EXPECT_EQ(team->team, 2);
  auto buzz = ParsePhoneMessage("buzz 12345.6");
  ASSERT_TRUE(buzz);
  EXPECT_EQ(buzz->kind, PhoneMessage::Kind::Buzz);
  EXPECT_DOUBLE_EQ(buzz->phoneMs, 12345.6);
  // The first number goes into serverMs and the second into phoneMs. The 77 also shows that a time
  // needs no decimal point.
  auto pong = ParsePhoneMessage("pong 1000.0 77");
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->kind, PhoneMessage::Kind::Pong);
  EXPECT_DOUBLE_EQ(pong->serverMs, 1000.0);
  EXPECT_DOUBLE_EQ(pong->phoneMs, 77);
}

TEST(PhoneMessages, AnythingElseIsRefused) {
  // The texts mark the edges of the grammar: a team is one digit from 1 to 3, a single space
  // separates the words, nothing may follow, and case counts. Forms such as 1e9, nan and .5 would
  // pass strtod, so the parser has to be stricter. The length 7 keeps the null byte in the string;
  // without it the literal would end there and become the valid "team 1".
  const std::vector<std::string> refused = {
       "", "team", "team 0", "team 4", "team 12", "team  1", "team 1 ", "TEAM 1", "buzz",
        "buzz -5", "buzz 1e9", "buzz 1.2.3", "buzz .5", "buzz 5.", "buzz nan", "buzz inf",
        "buzz 12345678901234567", "pong 1", "pong 1 2 3", "key A", "quit", "score 1 100",
        "team 1\n", std::string("team 1\0", 7), "buzz " + std::string(60, '1')};
  for (const std::string& text : refused) {
    EXPECT_FALSE(ParsePhoneMessage(text)) << "'" << text << "'";
  }
}

TEST(ModeratorMessages, TheSixKindsAreReadAndNothingElse) {
  struct Case {
    const char* text;
    ModeratorMessage::Kind kind;
    int team;
    long amount;
  };
  using K = ModeratorMessage::Kind;
  // A kind without arguments leaves team and amount at 0, as undo and new show. A score may be
  // negative and run to seven digits (9999999 is read, 12345678 below is refused), while a
  // negative wager is refused.
  for (const Case& c : std::vector<Case>{{"right 1", K::Right, 1, 0},
                                         {"wrong 3", K::Wrong, 3, 0},
                                         {"wager 2 1000", K::Wager, 2, 1000},
                                         {"score 1 -300", K::Score, 1, -300},
                                         {"score 3 9999999", K::Score, 3, 9999999},
                                         {"undo", K::Undo, 0, 0},
                                         {"new", K::NewGame, 0, 0}}) {
    const auto message = ParseModeratorMessage(c.text);
    ASSERT_TRUE(message) << c.text;
    EXPECT_EQ(message->kind, c.kind) << c.text;
    EXPECT_EQ(message->team, c.team) << c.text;
    EXPECT_EQ(message->amount, c.amount) << c.text;
  }
  for (const char* text :
       {"", "undo ", "right", "right 0", "right 4", "right 1 100", "wrong x", "wager 1 -5",
        "wager 1", "score 1 12345678", "score 1 --3", "score 1 -", "score 1 1.5", "Right 1",
        "buzz 100.0", "team 1", "pong 1 2", "right  1", "new 1", "New"}) {
    EXPECT_FALSE(ParseModeratorMessage(text)) << "'" << text << "'";
  }
  // Four bytes longer than kMaxPhoneMessageBytes, whatever its value, so the text is too long as
  // well as ending in spaces.
  EXPECT_FALSE(ParseModeratorMessage("undo" + std::string(kMaxPhoneMessageBytes, ' ')));
  // And a team phone's rules know none of the moderator's messages.
  for (const char* text : {"right 1", "wrong 2", "wager 1 100", "score 1 5", "undo", "new"}) {
    EXPECT_FALSE(ParsePhoneMessage(text)) << text;
  }
}

TEST(JsonString, Utf8PassesThroughQuotesBackslashesAndControlsAreEscaped) {
  struct Case {
    std::string text, json;
  };
  // Bad bytes are replaced one for one: the cut sequence E2 82 gives two U+FFFD, and C9 before an
  // x gives one while the x stays. A string holding a null byte needs its length spelled out. In a
  // new row, mind that a \x escape swallows all hex digits that follow it.
  for (const Case& c : std::vector<Case>{
           {"OWLS", "\"OWLS\""},
           {"A\"B\\C", "\"A\\\"B\\\\C\""},
           {"Z\xC3\xBCrich", "\"Z\xC3\xBCrich\""},             // Zürich, as it is
           {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xE2\x82\xAC \xF0\x9F\x98\x80\""},  // three and four bytes
           {std::string("\x08\n\x1F\x7F</", 6), "\"\\u0008\\u000a\\u001f\\u007f</\""},
           {std::string("a\0b", 3), "\"a\\u0000b\""},
           // Bytes that are not UTF-8 (a lone continuation, a cut sequence, an overlong form)
           // become U+FFFD: a text frame must be UTF-8.
           {"\xC9x", "\"\xEF\xBF\xBDx\""},
           {"\x80", "\"\xEF\xBF\xBD\""},
           {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
           {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
       }) {
    EXPECT_EQ(JsonString(c.text), c.json) << c.text;
  }
}


TEST(ServerMessages, TheTableNamesEveryKindOnceAndTheEncodersUseIt) {
  std::set<std::string_view> names;
  for (const ServerMessageEntry& entry : kServerMessages) {
    EXPECT_EQ(KindName(entry.kind), entry.name);
    names.insert(entry.name);
  }
  // A set drops repeats, so the sizes agree only when no two entries share a name.
  EXPECT_EQ(names.size(), kServerMessages.size());
  struct Case {
    std::string message, expected;
  };
  // The comparison is byte for byte, so field order and the absence of spaces count. The kind has
  // to come first, because the test phone knows a message by its opening characters. 1234.56
  // turning into 1234.6 pins the ping time to one decimal.
  for (const Case& c : std::vector<Case>{
           {TeamsMessage({{1, "OWLS"}, {2, ""}}),
            R"({"kind":"teams","teams":[{"team":1,"name":"OWLS"},{"team":2,"name":""}]})"},
           {JoinedMessage(2, "BETA", "tok"), R"({"kind":"joined","team":2,"name":"BETA","token":"tok"})"},
           {BuzzinMessage(true), R"({"kind":"buzzin","open":true})"},
           {BuzzinMessage(false), R"({"kind":"buzzin","open":false})"},
           {SentMessage(), R"({"kind":"sent"})"},
           {RefusedMessage(kWhyClosed), R"({"kind":"refused","why":"closed"})"},
           {FirstMessage(), R"({"kind":"first"})"},
           {PingMessage(1234.56), R"({"kind":"ping","t":1234.6})"},
           {ScoresMessage({{1, "Z\xC3\xBCrich", -300}}),
            "{\"kind\":\"scores\",\"scores\":[{\"team\":1,\"name\":\"Z\xC3\xBCrich\",\"score\":-300}]}"},
           {NoteMessage("no \"clue\""), R"({"kind":"note","text":"no \"clue\""})"},
       }) {
    EXPECT_EQ(c.message, c.expected);
  }
  ModeratorView view;
  view.board = "Sample";
  view.clue = {"plain", "SPACE", 100, "IT IS THE RED PLANET", "What is Mars?"};
  view.named = 2;
  // The gap of 42.4 is expected as 42 below: gaps go out as whole milliseconds.
  view.order = {{2, 0}, {1, 42.4}};
  view.teams = {{1, "A", 0, -1, 0, false}, {2, "B", 100, -1, 0, true}};
  view.undoSteps = 1;
  // Neither round nor over is set above, so "single" and false come from the view's own defaults.
  EXPECT_EQ(StateMessage(view),
            R"({"kind":"state","board":"Sample","round":"single","clue":{"kind":"plain",)"
            R"("category":"SPACE","value":100,"clue":"IT IS THE RED PLANET","response":"What is Mars?"},)"
            R"("named":2,"order":[{"team":2,"gapMs":0},{"team":1,"gapMs":42}],)"
            R"("teams":[{"team":1,"name":"A","score":0,"wager":-1,"maxWager":0,"scored":false},)"
            R"({"team":2,"name":"B","score":100,"wager":-1,"maxWager":0,"scored":true}],)"
            R"("undo":1,"over":false})");
}

// The pages get their words from the table: every kind, word and close code is in the script.
TEST(ProtocolScript, HoldsEveryNameOfTheTable) {
  const std::string script = ProtocolScript();
  // With position 0, rfind can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(script.rfind("const PROTOCOL = Object.freeze({", 0), 0u) << script;
  for (const ServerMessageEntry& entry : kServerMessages) {
    // Each name is looked for as a key with itself as the value, such as "ping":"ping", with no
    // space at the colon.
    EXPECT_NE(script.find("\"" + std::string(entry.name) + "\":\"" + std::string(entry.name) + "\""),
              std::string::npos)
        << entry.name;
  }
  for (std::string_view word : {kSayTeam, kSayBuzz, kSayPong, kSayRight, kSayWrong, kSayWager,
                                kSayScore, kSayUndo, kSayNew, kWhyClosed, kWhyTeam, kWhyBusy}) {
    EXPECT_NE(script.find("\"" + std::string(word) + "\""), std::string::npos) << word;
  }
  // The codes stand in the script as numbers, so the search is for a colon and bare digits,
  // without quotes.
  for (const CloseWhy& why : {kCloseWrongCode, kCloseWait, kCloseFull, kCloseEnded, kCloseReplaced}) {
    EXPECT_NE(script.find(":" + std::to_string(why.code)), std::string::npos) << why.code;
  }
}

}  // namespace
}  // namespace hosts::classroom
