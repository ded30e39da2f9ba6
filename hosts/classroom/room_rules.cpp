// Room code, wrong-code limit, flood throttle and the phone's messages.
#include "hosts/classroom/room_rules.h"

#include "hosts/classroom/entry_limits.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace classroom {

std::string MakeRoomCode(std::mt19937& random) {
  std::string code;
  std::uniform_int_distribution<int> digit(0, 9);
  for (int i = 0; i < kRoomCodeDigits; ++i) code += static_cast<char>('0' + digit(random));
  return code;
}

bool WrongCodeLimit::MayTry(const std::string& address, double nowMs) const {
  const auto it = records_.find(address);
  return it == records_.end() || nowMs >= it->second.waitUntilMs;
}

void WrongCodeLimit::Wrong(const std::string& address, double nowMs) {
  if (records_.size() >= kMaxAddresses && records_.find(address) == records_.end()) {
    // Forget the address heard from longest ago; a full table never lets a new one through.
    auto oldest = std::min_element(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
      return a.second.lastMs < b.second.lastMs;
    });
    records_.erase(oldest);
  }
  Record& record = records_[address];
  ++record.wrong;
  record.lastMs = nowMs;
  if (record.wrong >= kFreeTries) {
    const int doublings = std::min(record.wrong - kFreeTries, 16);
    const double waitMs = std::min(kFirstWaitMs * std::ldexp(1.0, doublings), kLongestWaitMs);
    record.waitUntilMs = nowMs + waitMs;
  }
}

bool Throttle::Take(double nowMs) {
  if (lastMs_ >= 0 && nowMs > lastMs_) {
    tokens_ = std::min(burst_, tokens_ + (nowMs - lastMs_) / 1000.0 * perSecond_);
  }
  lastMs_ = std::max(lastMs_, nowMs);
  if (tokens_ >= 1) {
    tokens_ -= 1;
    droppedInARow_ = 0;
    return true;
  }
  ++droppedInARow_;
  return false;
}

namespace {

// The words between single blanks; two blanks or a blank at either end give an empty word.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0;;) {
    const std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) {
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
  for (char c : word) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  if (points > 1 || word.front() == '.' || word.back() == '.') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<PhoneMessage> ParsePhoneMessage(std::string_view text) {
  if (text.size() > kMaxPhoneMessageBytes) return std::nullopt;
  const auto words = Words(text);
  PhoneMessage message;
  if (words[0] == "team" && words.size() == 2 && words[1].size() == 1 && words[1][0] >= '1' &&
      words[1][0] <= '3') {
    message.kind = PhoneMessage::Kind::Team;
    message.team = words[1][0] - '0';
    return message;
  }
  if (words[0] == "buzz" && words.size() == 2) {
    const auto phoneMs = Milliseconds(words[1]);
    if (!phoneMs) return std::nullopt;
    message.kind = PhoneMessage::Kind::Buzz;
    message.phoneMs = *phoneMs;
    return message;
  }
  if (words[0] == "pong" && words.size() == 3) {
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

std::string MakeModeratorKey() {
  static constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";  // no I, O, 0 or 1
  std::random_device seed;
  std::string key;
  for (std::size_t i = 0; i < kModeratorKeyLength; ++i) key += kLetters[seed() % 32];
  return key;
}

bool IsModeratorKey(std::string_view given, std::string_view key) {
  if (given.size() != key.size() || key.empty()) return false;
  unsigned differ = 0;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto upper = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(given[i])));
    differ |= upper ^ static_cast<unsigned char>(key[i]);
  }
  return differ == 0;
}

namespace {

// A team number "1" to "3".
std::optional<int> TeamNumber(std::string_view word) {
  if (word.size() != 1 || word[0] < '1' || word[0] > '3') return std::nullopt;
  return word[0] - '0';
}

// Whole points: up to seven digits, a minus in front when `signedOk`.
std::optional<long> Points(std::string_view word, bool signedOk) {
  const bool negative = signedOk && !word.empty() && word[0] == '-';
  if (negative) word.remove_prefix(1);
  if (word.empty() || word.size() > 7) return std::nullopt;
  long value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<ModeratorMessage> ParseModeratorMessage(std::string_view text) {
  if (text.size() > kMaxPhoneMessageBytes) return std::nullopt;
  const auto words = Words(text);
  ModeratorMessage message;
  if (words.size() == 1 && words[0] == "undo") return message;
  if (words.size() == 2 && (words[0] == "right" || words[0] == "wrong")) {
    const auto team = TeamNumber(words[1]);
    if (!team) return std::nullopt;
    message.kind = words[0] == "right" ? ModeratorMessage::Kind::Right : ModeratorMessage::Kind::Wrong;
    message.team = *team;
    return message;
  }
  if (words.size() == 3 && (words[0] == "wager" || words[0] == "score")) {
    const bool wager = words[0] == "wager";
    const auto team = TeamNumber(words[1]);
    const auto amount = Points(words[2], !wager);
    if (!team || !amount) return std::nullopt;
    message.kind = wager ? ModeratorMessage::Kind::Wager : ModeratorMessage::Kind::Score;
    message.team = *team;
    message.amount = *amount;
    return message;
  }
  return std::nullopt;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Team names are typed on the PC's keyboard: anything outside ASCII is shown as a code.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace classroom
