// The phone protocol's table, its parsers, its JSON writer and its encoders.
#include "hosts/classroom/protocol.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/gamestate.h"
#include "board/source/utf8.h"

namespace hosts::classroom {

// Turns the phones' words into checked messages and the server's state into JSON text. The parsers
// split a text at its blanks, choose a form by its first word and exact word count, then check
// each number; a failure gives nullopt, not a half-filled message. The encoders start a
// JsonObject, chain its fields and close it with Done. ProtocolScript writes out the same
// constants that the parsers and encoders use, so the pages and the server cannot drift apart.
std::string_view KindName(ServerKind kind) {
  for (const ServerMessageEntry& entry : kServerMessages) {
    if (entry.kind == kind) return entry.name;
  }
  // Each kind needs its row in kServerMessages: one without it would go out with an empty "kind".
  return "";
}

// ---- Parsing -------------------------------------------------------------------------------

namespace {

// The words between single blanks; two blanks or a blank at either end give an empty word.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0;;) {
    const std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) {
      // The last word is pushed even when it is empty, so the result has at least one word and the
      // parsers may read words[0] of an empty text.
      words.push_back(text.substr(i));
      return words;
    }
    words.push_back(text.substr(i, end - i));
    i = end + 1;
  }
}

// A time in milliseconds: digits with at most one decimal point, at most 16 characters.
std::optional<double> Milliseconds(std::string_view word) {
  if (word.empty() || word.size() > 16) return std::nullopt;
  int points = 0;
  // Letting only digits and points through keeps out forms that from_chars would accept: a minus,
  // an exponent, "inf" and "nan".
  for (char c : word) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  // A point needs a digit on both sides: "12" and "12.5" pass, ".5", "5." and "1.2.3" do not.
  if (points > 1 || word.front() == '.' || word.back() == '.') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// A team number "1" to "3".
std::optional<int> TeamNumber(std::string_view word) {
  // One character exactly, so "01" is no team. The comparison works only while kMaxTeams is a
  // single digit.
  if (word.size() != 1 || word[0] < '1' || word[0] > '0' + game::kMaxTeams) return std::nullopt;
  return word[0] - '0';
}

// Whole points: up to seven digits, a minus in front when `signedOk`.
std::optional<long> Points(std::string_view word, bool signedOk) {
  // Without `signedOk` the minus stays in the word and fails the digit check below.
  const bool negative = signedOk && !word.empty() && word[0] == '-';
  if (negative) word.remove_prefix(1);
  // Measured after the minus is gone: "-" alone fails, and "-9999999" is the lowest value. Seven
  // digits fit in a long on every platform, so the sum below cannot overflow.
  if (word.empty() || word.size() > 7) return std::nullopt;
  long value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    // "250" runs 2, then 2 * 10 + 5 = 25, then 25 * 10 + 0 = 250.
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<PhoneMessage> ParsePhoneMessage(std::string_view text) {
  // Checked before the split, so that Words never works through more than kMaxPhoneMessageBytes.
  if (text.size() > kMaxPhoneMessageBytes) return std::nullopt;
  const auto words = Words(text);
  PhoneMessage message;
  if (words[0] == kSayTeam && words.size() == 2) {
    const auto team = TeamNumber(words[1]);
    if (!team) return std::nullopt;
    message.kind = PhoneMessage::Kind::Team;
    message.team = *team;
    return message;
  }
  if (words[0] == kSayBuzz && words.size() == 2) {
    const auto phoneMs = Milliseconds(words[1]);
    if (!phoneMs) return std::nullopt;
    message.kind = PhoneMessage::Kind::Buzz;
    message.phoneMs = *phoneMs;
    return message;
  }
  if (words[0] == kSayPong && words.size() == 3) {
    // The server's own stamp comes back first, the phone's clock second: "pong 1200.5 88" gives
    // serverMs 1200.5 and phoneMs 88.
    const auto serverMs = Milliseconds(words[1]);
    const auto phoneMs = Milliseconds(words[2]);
    if (!serverMs || !phoneMs) return std::nullopt;
    message.kind = PhoneMessage::Kind::Pong;
    message.serverMs = *serverMs;
    message.phoneMs = *phoneMs;
    return message;
  }
  return std::nullopt;
}

std::optional<ModeratorMessage> ParseModeratorMessage(std::string_view text) {
  if (text.size() > kMaxPhoneMessageBytes) return std::nullopt;
  const auto words = Words(text);
  ModeratorMessage message;
  // A new ModeratorMessage is already an Undo with no team and no amount, so it can go back
  // untouched. A change to that default would have to set the kind here.
  if (words.size() == 1 && words[0] == kSayUndo) return message;
  if (words.size() == 1 && words[0] == kSayNew) {
    message.kind = ModeratorMessage::Kind::NewGame;
    return message;
  }
  if (words.size() == 2 && (words[0] == kSayRight || words[0] == kSayWrong)) {
    const auto team = TeamNumber(words[1]);
    if (!team) return std::nullopt;
    // One branch serves both words because they take the same single argument.
    message.kind = words[0] == kSayRight ? ModeratorMessage::Kind::Right : ModeratorMessage::Kind::Wrong;
    message.team = *team;
    return message;
  }
  if (words.size() == 3 && (words[0] == kSayWager || words[0] == kSayScore)) {
    const bool wager = words[0] == kSayWager;
    const auto team = TeamNumber(words[1]);
    // A score may be below zero, a wager may not: "score 2 -400" parses, "wager 2 -400" gives
    // nullopt. Whether the team plays at all is checked later, in Room::ModeratorSaysThis.
    const auto amount = Points(words[2], !wager);
    if (!team || !amount) return std::nullopt;
    message.kind = wager ? ModeratorMessage::Kind::Wager : ModeratorMessage::Kind::Score;
    message.team = *team;
    message.amount = *amount;
    return message;
  }
  return std::nullopt;
}

// ---- The pages' constants ------------------------------------------------------------------

std::string ProtocolScript() {
  // Each word becomes both the name and the value, so a page can write PROTOCOL.phone.buzz and get
  // "buzz". A word changed in the header then changes the name that the pages must use as well.
  auto names = [](std::initializer_list<std::string_view> words) {
    JsonObject object;
    for (std::string_view word : words) object.Text(word, word);
    return object;
  };
  JsonObject kinds;
  for (const ServerMessageEntry& entry : kServerMessages) kinds.Text(entry.name, entry.name);
  JsonObject close;
  // Only the numbers go to the pages, under names chosen here; the reason texts in CloseWhy are
  // not part of the script.
  close.Number("code", kCloseWrongCode.code)
      .Number("wait", kCloseWait.code)
      .Number("full", kCloseFull.code)
      .Number("ended", kCloseEnded.code)
      .Number("replaced", kCloseReplaced.code)
      .Number("policy", kClosePolicy.code);
  JsonObject join;
  join.Text("path", kTeamPath)
      .Text("code", kCodeParameter)
      .Text("rejoin", kRejoinParameter)
      .Text("moderator", kModeratorPrefix);
  JsonObject table;
  table.Object("kinds", kinds)
      .Object("why", names({kWhyClosed, kWhyTeam, kWhyBusy}))
      .Object("phone", names({kSayTeam, kSayBuzz, kSayPong}))
      .Object("moderator", names({kSayRight, kSayWrong, kSayWager, kSayScore, kSayUndo, kSayNew}))
      .Object("close", close)
      .Object("join", join)
      .Number("maxMessageBytes", static_cast<long long>(kMaxPhoneMessageBytes));
  return "const PROTOCOL = Object.freeze(" + table.Done() + ");";
}

// ---- JSON ----------------------------------------------------------------------------------

std::string JsonString(std::string_view text) {
  const std::string bytes(text);
  std::string out = "\"";
  for (std::size_t at = 0; at < bytes.size();) {
    // NextCharacter moves `at` past the character, so its first byte is remembered here; `at -
    // from` is then its length, 2 for a two-byte character.
    const std::size_t from = at;
    char32_t code = 0;
    if (!boardsource::NextCharacter(bytes, at, code)) {
      // Nothing in this branch moves `at`, so the loop counts on NextCharacter to step past the
      // bad byte.
      out += "\xEF\xBF\xBD";  // U+FFFD in place of a byte that is not UTF-8
      continue;
    }
    if (code == '"' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code < 0x20 || code == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(code));
      out += escaped;
    } else {
      out.append(bytes, from, at - from);
    }
  }
  return out + "\"";
}

void JsonObject::Name(std::string_view name) {
  // `text_` starts as "{", so a length above 1 means that a field is already there and a comma is
  // due.
  if (text_.size() > 1) text_ += ',';
  text_ += JsonString(name);
  text_ += ':';
}

JsonObject& JsonObject::Text(std::string_view name, std::string_view value) {
  Name(name);
  text_ += JsonString(value);
  return *this;
}

JsonObject& JsonObject::Number(std::string_view name, long long value) {
  Name(name);
  text_ += std::to_string(value);
  return *this;
}

JsonObject& JsonObject::Decimal(std::string_view name, double value) {
  char number[32];
  // Rounded, not cut: 12.36 is written as 12.4.
  std::snprintf(number, sizeof number, "%.1f", value);
  Name(name);
  text_ += number;
  return *this;
}

JsonObject& JsonObject::Flag(std::string_view name, bool value) {
  Name(name);
  text_ += value ? "true" : "false";
  return *this;
}

JsonObject& JsonObject::Object(std::string_view name, const JsonObject& value) {
  Name(name);
  // Done returns a closed copy and leaves `value` open, so fields added to `value` after this call
  // do not appear here. Finish the inner object first.
  text_ += value.Done();
  return *this;
}

JsonObject& JsonObject::Array(std::string_view name, const std::vector<JsonObject>& items) {
  Name(name);
  text_ += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text_ += ',';
    text_ += items[i].Done();
  }
  text_ += ']';
  return *this;
}

// ---- Encoders ------------------------------------------------------------------------------

std::string TeamsMessage(const std::vector<TeamEntry>& teams) {
  std::vector<JsonObject> items;
  for (const TeamEntry& entry : teams) {
    items.push_back(JsonObject().Number("team", entry.team).Text("name", entry.name));
  }
  return JsonObject(ServerKind::Teams).Array("teams", items).Done();
}

std::string JoinedMessage(int team, std::string_view name, std::string_view token) {
  return JsonObject(ServerKind::Joined).Number("team", team).Text("name", name).Text("token", token).Done();
}

std::string BuzzinMessage(bool open) { return JsonObject(ServerKind::Buzzin).Flag("open", open).Done(); }

std::string SentMessage() { return JsonObject(ServerKind::Sent).Done(); }

std::string RefusedMessage(std::string_view why) {
  return JsonObject(ServerKind::Refused).Text("why", why).Done();
}

std::string FirstMessage() { return JsonObject(ServerKind::First).Done(); }

// One decimal loses nothing, because Room::Ping has already rounded the stamp to tenths. A finer
// stamp would be shortened here, and the phone would echo a number other than the one given to its
// clock.
std::string PingMessage(double serverMs) {
  return JsonObject(ServerKind::Ping).Decimal("t", serverMs).Done();
}

std::string ScoresMessage(const std::vector<TeamScore>& scores) {
  std::vector<JsonObject> items;
  for (const TeamScore& s : scores) {
    items.push_back(JsonObject().Number("team", s.team).Text("name", s.name).Number("score", s.score));
  }
  return JsonObject(ServerKind::Scores).Array("scores", items).Done();
}

std::string StateMessage(const ModeratorView& view) {
  const ModeratorView::Clue& c = view.clue;
  JsonObject clue;
  clue.Text("kind", c.kind)
      .Text("category", c.category)
      .Number("value", c.value)
      .Text("clue", c.clue)
      .Text("response", c.response);
  std::vector<JsonObject> order;
  for (const ModeratorView::Press& press : view.order) {
    // Gaps go out in whole milliseconds: 12.6 becomes 13. Presses less than a millisecond apart
    // can therefore show the same gap, and the place in the array still tells their order.
    order.push_back(JsonObject().Number("team", press.team).Number("gapMs", std::llround(press.gapMs)));
  }
  std::vector<JsonObject> teams;
  for (const ModeratorView::Team& t : view.teams) {
    teams.push_back(JsonObject()
                        .Number("team", t.team)
                        .Text("name", t.name)
                        .Number("score", t.score)
                        .Number("wager", t.wager)
                        .Number("maxWager", t.maxWager)
                        .Flag("scored", t.scored));
  }
  // "round" stays empty while there is no board: `doubleValues` is false before the first round
  // too, and would otherwise read as "single".
  return JsonObject(ServerKind::State)
      .Text("board", view.board)
      .Text("round", view.board.empty() ? "" : view.doubleValues ? "double" : "single")
      .Object("clue", clue)
      .Number("named", view.named)
      .Array("order", order)
      .Array("teams", teams)
      .Number("undo", static_cast<long long>(view.undoSteps))
      .Flag("over", view.over)
      .Done();
}

std::string NoteMessage(std::string_view text) {
  return JsonObject(ServerKind::Note).Text("text", text).Done();
}

}  // namespace hosts::classroom
