// Scan codes of the physical keys and the names scripts and tools use for them.
#include "pc/keys.h"

#include <array>
#include <string>
#include <utility>

namespace pc {

// Maps keys to the scan codes the PC reports, and script names to keys. Enumerators below 0x100
// carry their scan code as their value, while the enhanced keys have values of their own and need
// a case each; a new enhanced key without one would report just the low byte of its enumerator.
// KeyFromName works the other way round, from text: it tries letters, digits, keypad digits and
// function keys by pattern, then searches a table of the remaining names.
std::uint8_t KeyScanCode(KeyId key) {
  switch (key) {
    case KeyId::KpEnter: return 0x1C;
    case KeyId::KpDivide: return 0x35;
    case KeyId::RightCtrl: return 0x1D;
    case KeyId::RightAlt: return 0x38;
    case KeyId::Home: return 0x47;
    case KeyId::Up: return 0x48;
    case KeyId::PgUp: return 0x49;
    case KeyId::Left: return 0x4B;
    case KeyId::Right: return 0x4D;
    case KeyId::End: return 0x4F;
    case KeyId::Down: return 0x50;
    case KeyId::PgDn: return 0x51;
    case KeyId::Ins: return 0x52;
    case KeyId::Del: return 0x53;
    default: return static_cast<std::uint8_t>(static_cast<std::uint16_t>(key) & 0xFF);
  }
}

namespace {

// Letter scan codes follow the keyboard rows, not the alphabet, so an alphabetical table is needed
// to index by name[0] - 'a'.
constexpr std::array<KeyId, 26> kLetterKeys = {
    KeyId::A, KeyId::B, KeyId::C, KeyId::D, KeyId::E, KeyId::F, KeyId::G, KeyId::H, KeyId::I,
    KeyId::J, KeyId::K, KeyId::L, KeyId::M, KeyId::N, KeyId::O, KeyId::P, KeyId::Q, KeyId::R,
    KeyId::S, KeyId::T, KeyId::U, KeyId::V, KeyId::W, KeyId::X, KeyId::Y, KeyId::Z};
// Starts with Digit0 although that key comes last in scan code order, so that the digit itself is
// the index.
constexpr std::array<KeyId, 10> kDigitKeys = {
    KeyId::Digit0, KeyId::Digit1, KeyId::Digit2, KeyId::Digit3, KeyId::Digit4,
    KeyId::Digit5, KeyId::Digit6, KeyId::Digit7, KeyId::Digit8, KeyId::Digit9};
constexpr std::array<KeyId, 10> kKeypadDigitKeys = {
    KeyId::Kp0, KeyId::Kp1, KeyId::Kp2, KeyId::Kp3, KeyId::Kp4,
    KeyId::Kp5, KeyId::Kp6, KeyId::Kp7, KeyId::Kp8, KeyId::Kp9};

// Names must match exactly, in small letters. Some keys have two names: "*" and "kp*" both give
// KpMultiply. The plain "-" is the main-row key, and the keypad one needs "kp-".
const std::pair<std::string_view, KeyId> kNamedKeys[] = {
    {"enter", KeyId::Enter}, {"esc", KeyId::Esc}, {"space", KeyId::Space}, {"tab", KeyId::Tab},
    {"backspace", KeyId::Backspace}, {"up", KeyId::Up}, {"down", KeyId::Down},
    {"left", KeyId::Left}, {"right", KeyId::Right}, {"pgup", KeyId::PgUp}, {"pgdn", KeyId::PgDn},
    {"home", KeyId::Home}, {"end", KeyId::End}, {"ins", KeyId::Ins}, {"del", KeyId::Del},
    {"capslock", KeyId::CapsLock}, {"numlock", KeyId::NumLock},
    {"scrolllock", KeyId::ScrollLock}, {"shift", KeyId::LeftShift}, {"ctrl", KeyId::LeftCtrl},
    {"alt", KeyId::LeftAlt}, {"rshift", KeyId::RightShift}, {"rctrl", KeyId::RightCtrl},
    {"ralt", KeyId::RightAlt},
    // Punctuation keys by their unshifted character; the grey keypad keys by theirs.
    {"-", KeyId::Minus}, {"=", KeyId::Equals}, {"[", KeyId::LeftBracket},
    {"]", KeyId::RightBracket}, {";", KeyId::Semicolon}, {"'", KeyId::Apostrophe},
    {"`", KeyId::Grave}, {"\\", KeyId::Backslash}, {",", KeyId::Comma}, {".", KeyId::Period},
    {"/", KeyId::Slash}, {"*", KeyId::KpMultiply}, {"+", KeyId::KpPlus},
    {"kp.", KeyId::KpPeriod}, {"kp+", KeyId::KpPlus}, {"kp-", KeyId::KpMinus},
    {"kp*", KeyId::KpMultiply}, {"kp/", KeyId::KpDivide}, {"kpenter", KeyId::KpEnter},
};

}  // namespace

std::optional<KeyId> KeyFromName(std::string_view name) {
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return kLetterKeys[name[0] - 'a'];
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return kDigitKeys[name[0] - '0'];
  // Other names that begin with "kp", such as "kp+", fall through to the table.
  if (name.size() == 3 && name.substr(0, 2) == "kp" && name[2] >= '0' && name[2] <= '9') {
    return kKeypadDigitKeys[name[2] - '0'];
  }
  // A lone "f" has already been returned as the letter. The length limit keeps number at 99 or
  // less.
  if ((name.size() == 2 || name.size() == 3) && name[0] == 'f') {
    int number = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    // Refuses leading zeros, so "f05" is not taken for "f5".
    if (name[1] == '0') return std::nullopt;
    if (number >= 1 && number <= 10) {
      // Relies on F1 to F10 being consecutive: "f3" gives F1 + 2.
      return static_cast<KeyId>(static_cast<std::uint16_t>(KeyId::F1) + number - 1);
    }
    if (number == 11) return KeyId::F11;
    if (number == 12) return KeyId::F12;
    return std::nullopt;
  }
  for (const auto& [keyName, key] : kNamedKeys) {
    if (keyName == name) return key;
  }
  return std::nullopt;
}

}  // namespace pc
