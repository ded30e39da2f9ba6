// Room code, flood throttle, the moderator's key and the rejoin tokens.
#include "hosts/classroom/room_rules.h"

#include "hosts/classroom/entry_limits.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <array>
#include <cstdint>
#include <vector>

namespace hosts::classroom {

// Makes the random secrets that let a phone in and rations what it may send. The room code comes
// from the caller's generator, while the key and the tokens draw on std::random_device. A token is
// stored with its team when issued, and looking it up later gives that team back. Key and token
// checks gather all differences before they decide.
std::string MakeRoomCode(std::mt19937& random) {
  std::string code;
  std::uniform_int_distribution<int> digit(0, 9);
  for (int i = 0; i < kRoomCodeDigits; ++i) code += static_cast<char>('0' + digit(random));
  return code;
}

bool Throttle::Take(double nowMs) {
  // The first call earns no refill, as the bucket starts full. At 5 a second with a burst of 3,
  // three calls at one instant pass, a fourth fails, and 200 ms later one more passes.
  if (lastMs_ >= 0 && nowMs > lastMs_) {
    tokens_ = std::min(burst_, tokens_ + (nowMs - lastMs_) / 1000.0 * perSecond_);
  }
  lastMs_ = std::max(lastMs_, nowMs);
  if (tokens_ >= 1) {
    tokens_ -= 1;
    return true;
  }
  return false;
}

std::string MakeModeratorKey() {
  static constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";  // no I, O, 0 or 1
  std::random_device seed;
  std::string key;
  for (std::size_t i = 0; i < kModeratorKeyLength; ++i) key += kLetters[seed() % 32];
  return key;
}

bool IsModeratorKey(std::string_view given, std::string_view key) {
  // An empty key matches nothing, not even an empty guess.
  if (given.size() != key.size() || key.empty()) return false;
  unsigned differ = 0;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto upper = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(given[i])));
    differ |= upper ^ static_cast<unsigned char>(key[i]);
  }
  return differ == 0;
}

std::string RejoinTokens::Issue(int team) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::random_device seed;
  // 22 characters of 6 bits: 132 bits, of which 128 are random (the last character's 2 low
  // bits are zero, as in base64url).
  std::array<std::uint32_t, 4> words{};
  for (auto& word : words) word = static_cast<std::uint32_t>(seed());
  std::string token;
  for (std::size_t i = 0; i < kLength; ++i) {
    unsigned bits = 0;
    for (int b = 0; b < 6; ++b) {
      const std::size_t bit = i * 6 + static_cast<std::size_t>(b);
      // Character 5, for example, takes bits 30 and 31 of the first word, then bits 0 to 3 of the
      // second.
      const unsigned value = bit < 128 ? (words[bit / 32] >> (bit % 32)) & 1u : 0u;
      bits = (bits << 1) | value;
    }
    token += kLetters[bits];
  }
  // Dropping the oldest before adding keeps the table within kMaxTokens; a phone holding the
  // dropped token is no longer recognised.
  if (entries_.size() >= kMaxTokens) entries_.erase(entries_.begin());
  entries_.push_back({token, team});
  return token;
}

std::optional<int> RejoinTokens::TeamOf(std::string_view token) const {
  if (token.size() != kLength) return std::nullopt;
  // Every entry is compared in full, whichever matches.
  int team = 0;
  for (const Entry& entry : entries_) {
    unsigned differ = 0;
    for (std::size_t i = 0; i < kLength; ++i) {
      differ |= static_cast<unsigned char>(token[i]) ^ static_cast<unsigned char>(entry.token[i]);
    }
    const int match = -static_cast<int>(differ == 0);  // all ones when it matches
    team |= entry.team & match;
  }
  // 0 means no match, so tokens must be issued for teams from 1 up.
  if (team == 0) return std::nullopt;
  return team;
}

}  // namespace hosts::classroom
