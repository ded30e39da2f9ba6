// The phone protocol, version 2: the one table of what the server and the phones say to each
// other. The server's messages are JSON objects with a "kind"; the phones send a few short
// words. The server encodes and parses here and nowhere else, both pages get their constants
// from ProtocolScript() at build time, and the tests use the same encoders. No network here.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hosts::classroom {

// ---- The server's messages ---------------------------------------------------------------

enum class ServerKind { Teams, Joined, Buzzin, Sent, Refused, First, Ping, Scores, State, Note };

struct ServerMessageEntry {
  ServerKind kind;
  std::string_view name;    // the "kind" on the wire
  std::string_view fields;  // its other fields, blank-separated
};

inline constexpr std::array<ServerMessageEntry, 10> kServerMessages = {{
    {ServerKind::Teams, "teams", "teams"},               // the playing teams to pick from
    {ServerKind::Joined, "joined", "team name token"},   // the phone's team, its rejoin token
    {ServerKind::Buzzin, "buzzin", "open"},              // the buzz-in opened or closed
    {ServerKind::Sent, "sent", ""},                      // the press was taken
    {ServerKind::Refused, "refused", "why"},             // a press or a team pick refused
    {ServerKind::First, "first", ""},                    // this phone's team was named first
    {ServerKind::Ping, "ping", "t"},                     // the clock exchange
    {ServerKind::Scores, "scores", "scores"},            // the scores the moderator keeps
    {ServerKind::State, "state", "board round clue named order teams undo over"},  // moderator
    {ServerKind::Note, "note", "text"},                  // why the moderator's step was refused
}};

std::string_view KindName(ServerKind kind);

// Why a phone's message was refused ("refused" {why}).
inline constexpr std::string_view kWhyClosed = "closed";  // a press outside the buzz-in
inline constexpr std::string_view kWhyTeam = "team";      // a team was already picked
inline constexpr std::string_view kWhyBusy = "busy";      // presses too fast

// ---- What the phones send ----------------------------------------------------------------

// The longest message a phone may send; a longer one closes its connection.
inline constexpr std::size_t kMaxPhoneMessageBytes = 64;

// A team phone's words: "team N", "buzz PHONEMS", "pong SERVERMS PHONEMS".
inline constexpr std::string_view kSayTeam = "team";
inline constexpr std::string_view kSayBuzz = "buzz";
inline constexpr std::string_view kSayPong = "pong";
// The moderator's phone's words: "right T", "wrong T", "wager T AMOUNT", "score T SCORE",
// "undo", "new".
inline constexpr std::string_view kSayRight = "right";
inline constexpr std::string_view kSayWrong = "wrong";
inline constexpr std::string_view kSayWager = "wager";
inline constexpr std::string_view kSayScore = "score";
inline constexpr std::string_view kSayUndo = "undo";
inline constexpr std::string_view kSayNew = "new";

struct PhoneMessage {
  enum class Kind { Team, Buzz, Pong };
  Kind kind = Kind::Team;
  int team = 0;
  double phoneMs = 0;
  double serverMs = 0;
};
// Nullopt for anything else (unknown word, bad number, too long): the connection is closed.
std::optional<PhoneMessage> ParsePhoneMessage(std::string_view text);

// The moderator's phone may send nothing else, nothing longer than kMaxPhoneMessageBytes.
struct ModeratorMessage {
  enum class Kind { Right, Wrong, Wager, Score, Undo, NewGame };
  Kind kind = Kind::Undo;
  int team = 0;
  long amount = 0;
};
std::optional<ModeratorMessage> ParseModeratorMessage(std::string_view text);

// ---- Joining and why a connection ends -----------------------------------------------------

// A team phone joins at "/ws?code=CODE", or "/ws?code=CODE&rejoin=TOKEN" after a drop; the
// moderator's phone at "/M/KEY".
inline constexpr std::string_view kTeamPath = "/ws";
inline constexpr std::string_view kCodeParameter = "code";
inline constexpr std::string_view kRejoinParameter = "rejoin";
inline constexpr std::string_view kModeratorPrefix = "/M/";

// The WebSocket close frame that says why a connection ends.
struct CloseWhy {
  unsigned short code;
  std::string_view reason;  // "wait" is followed by " N" (seconds)
};
inline constexpr CloseWhy kCloseWrongCode{4001, "code"};
inline constexpr CloseWhy kCloseWait{4002, "wait"};
inline constexpr CloseWhy kCloseFull{4003, "full"};
inline constexpr CloseWhy kCloseEnded{4004, "ended"};
inline constexpr CloseWhy kCloseReplaced{4005, "replaced"};
inline constexpr CloseWhy kClosePolicy{1008, ""};

// The table as a script for the pages: "const PROTOCOL = Object.freeze({...});".
std::string ProtocolScript();

// ---- JSON ----------------------------------------------------------------------------------

// `text` as a JSON string, quotes included: UTF-8 passes through as it is, quotes, backslashes
// and control characters are escaped, and a byte that is not UTF-8 becomes U+FFFD (a text
// frame must be UTF-8, or the browser drops the connection).
std::string JsonString(std::string_view text);

// One JSON object, written field by field.
class JsonObject {
 public:
  JsonObject() = default;
  // An object whose first field is "kind": the name of `kind`.
  explicit JsonObject(ServerKind kind) { Text("kind", KindName(kind)); }
  JsonObject& Text(std::string_view name, std::string_view value);
  JsonObject& Number(std::string_view name, long long value);
  // A number with one decimal ("12.5").
  JsonObject& Decimal(std::string_view name, double value);
  JsonObject& Flag(std::string_view name, bool value);
  JsonObject& Object(std::string_view name, const JsonObject& value);
  JsonObject& Array(std::string_view name, const std::vector<JsonObject>& items);
  std::string Done() const { return text_ + "}"; }

 private:
  void Name(std::string_view name);
  std::string text_ = "{";
};

// ---- The server's messages, encoded --------------------------------------------------------

struct TeamEntry {
  int team;          // 1-kMaxTeams
  std::string name;  // "" until setup names the team
};

// One playing team's score, as the moderator keeps it.
struct TeamScore {
  int team;          // 1-kMaxTeams
  std::string name;  // "" until setup names the team
  long score;
};

// What the moderator's phone shows.
struct ModeratorView {
  std::string board;  // "" before the first round
  bool doubleValues = false;
  struct Clue {
    std::string kind = "none";  // "none", "plain", "dd" (a Daily Double) or "final"
    std::string category;
    int value = 0;
    std::string clue;
    std::string response;
  } clue;
  int named = 0;
  struct Press {
    int team;
    double gapMs;  // after the first press
  };
  std::vector<Press> order;
  struct Team {
    int team;
    std::string name;
    long score;
    long wager;  // -1: none
    long maxWager;
    bool scored;
  };
  std::vector<Team> teams;
  std::size_t undoSteps = 0;
  bool over = false;  // the game is over: a new game may start
};

std::string TeamsMessage(const std::vector<TeamEntry>& teams);
std::string JoinedMessage(int team, std::string_view name, std::string_view token);
std::string BuzzinMessage(bool open);
std::string SentMessage();
std::string RefusedMessage(std::string_view why);
std::string FirstMessage();
std::string PingMessage(double serverMs);
std::string ScoresMessage(const std::vector<TeamScore>& scores);
std::string StateMessage(const ModeratorView& view);
std::string NoteMessage(std::string_view text);

}  // namespace hosts::classroom
