// The key table (physical key + held modifiers + locks -> PC key word), the type-ahead buffer
// and the lock-state byte the keys change.
#include "pc/keyboard.h"

namespace pc {

namespace {

// Turns key presses into 16-bit key words and queues them in a ring buffer. KeyDown changes the
// lock-state byte for modifier and lock keys; other keys go through KeyWord, which reads that same
// byte, and a nonzero word is stored by Push until Pop takes it. The word is fixed at the moment
// of the press, so a modifier has to go down before the key it acts on, and letting it go later
// leaves queued words alone. Where several modifiers have a meaning for a key, Alt wins over Ctrl
// and Ctrl over Shift.
constexpr std::uint16_t Word(int scanCode, int character) {
  return static_cast<std::uint16_t>(((scanCode & 0xFF) << 8) | (character & 0xFF));
}
// A key without a character: code 0 and its extended code.
constexpr std::uint16_t Extended(int extendedCode) { return Word(extendedCode, 0); }

struct Modifiers {
  bool shift, ctrl, alt, numLock, capsLock;
};

// Keys that give one character, unshifted and shifted, with their Ctrl character (0: none).
struct CharacterKey {
  KeyId key;
  char normal, shifted;
  int ctrlCharacter;
};
constexpr CharacterKey kCharacterKeys[] = {
    {KeyId::Digit1, '1', '!', 0},   {KeyId::Digit2, '2', '@', 0},
    {KeyId::Digit3, '3', '#', 0},   {KeyId::Digit4, '4', '$', 0},
    {KeyId::Digit5, '5', '%', 0},   {KeyId::Digit6, '6', '^', 0x1E},
    {KeyId::Digit7, '7', '&', 0},   {KeyId::Digit8, '8', '*', 0},
    {KeyId::Digit9, '9', '(', 0},   {KeyId::Digit0, '0', ')', 0},
    {KeyId::Minus, '-', '_', 0x1F}, {KeyId::Equals, '=', '+', 0},
    {KeyId::LeftBracket, '[', '{', 0x1B}, {KeyId::RightBracket, ']', '}', 0x1D},
    {KeyId::Semicolon, ';', ':', 0}, {KeyId::Apostrophe, '\'', '"', 0},
    {KeyId::Grave, '`', '~', 0},    {KeyId::Backslash, '\\', '|', 0x1C},
    {KeyId::Comma, ',', '<', 0},    {KeyId::Period, '.', '>', 0},
    {KeyId::Slash, '/', '?', 0},
};

// The cursor keys: extended code, with Ctrl, with Alt (the grey keys only).
struct CursorKey {
  KeyId greyKey, keypadKey;
  int code, ctrlCode, altCode;
  char keypadCharacter;
};
constexpr CursorKey kCursorKeys[] = {
    {KeyId::Home, KeyId::Kp7, 71, 119, 151, '7'}, {KeyId::Up, KeyId::Kp8, 72, 141, 152, '8'},
    {KeyId::PgUp, KeyId::Kp9, 73, 132, 153, '9'}, {KeyId::Left, KeyId::Kp4, 75, 115, 155, '4'},
    {KeyId::Right, KeyId::Kp6, 77, 116, 157, '6'}, {KeyId::End, KeyId::Kp1, 79, 117, 159, '1'},
    {KeyId::Down, KeyId::Kp2, 80, 145, 160, '2'}, {KeyId::PgDn, KeyId::Kp3, 81, 118, 161, '3'},
    {KeyId::Ins, KeyId::Kp0, 82, 146, 162, '0'},  {KeyId::Del, KeyId::KpPeriod, 83, 147, 163, '.'},
};

// The ranges are the scan codes of Q to P, A to L and Z to M. The whole 16-bit value is compared,
// so enhanced keys, numbered from 0x100, stay out.
bool IsLetter(KeyId key) {
  const auto k = static_cast<std::uint16_t>(key);
  return (k >= 0x10 && k <= 0x19) || (k >= 0x1E && k <= 0x26) || (k >= 0x2C && k <= 0x32);
}

// Precondition: IsLetter(key). The dots fill the scan codes between the letter rows: A is 0x1E, 14
// past Q, and index 14 is 'a'.
char LetterOf(KeyId key) {
  static constexpr char kRows[] = "qwertyuiop....asdfghjkl.....zxcvbnm";
  return kRows[static_cast<std::uint16_t>(key) - 0x10];
}

// Two number runs are needed because F11 and F12 do not continue from F10. Shift+F1 is 59 + 25 =
// 84, Ctrl+F1 94 and Alt+F1 104.
std::uint16_t FunctionKeyWord(int number, const Modifiers& m) {
  if (number <= 10) {
    const int base = 58 + number;  // F1 59 .. F10 68
    if (m.alt) return Extended(base + 45);
    if (m.ctrl) return Extended(base + 35);
    if (m.shift) return Extended(base + 25);
    return Extended(base);
  }
  const int offset = number - 11;  // F11 133, F12 134; Shift 135/136, Ctrl 137/138, Alt 139/140
  if (m.alt) return Extended(139 + offset);
  if (m.ctrl) return Extended(137 + offset);
  if (m.shift) return Extended(135 + offset);
  return Extended(133 + offset);
}

}  // namespace

std::uint16_t KeyWord(KeyId key, std::uint8_t lockState) {
  const Modifiers m{(lockState & (lockbit::LeftShift | lockbit::RightShift)) != 0,
                    (lockState & lockbit::Ctrl) != 0, (lockState & lockbit::Alt) != 0,
                    (lockState & lockbit::NumLock) != 0, (lockState & lockbit::CapsLock) != 0};
  const int scan = KeyScanCode(key);

  if (IsLetter(key)) {
    const char small = LetterOf(key);
    if (m.alt) return Extended(scan);
    // Counts from the small letter whatever Shift and Caps Lock say: Ctrl+C is 'c' - 'a' + 1 = 3.
    if (m.ctrl) return Word(scan, small - 'a' + 1);
    // Shift and Caps Lock cancel each other, so both together give a small letter.
    const bool capital = m.capsLock != m.shift;
    return Word(scan, capital ? small - 'a' + 'A' : small);
  }

  for (const CharacterKey& c : kCharacterKeys) {
    if (c.key != key) continue;
    if (m.alt) {
      // The digit row has scan codes 2 to 11 in the order 1 to 9, then 0. Alt+1 is therefore 120
      // and Alt+0 is 129; Minus and Equals carry on with 130 and 131.
      if (key >= KeyId::Digit1 && key <= KeyId::Digit0) return Extended(120 + scan - 0x02);
      if (key == KeyId::Minus) return Extended(130);
      if (key == KeyId::Equals) return Extended(131);
      return 0;
    }
    if (m.ctrl) {
      // Needs its own case because its word has character 0, which in the table means that Ctrl
      // gives nothing.
      if (key == KeyId::Digit2) return Extended(3);
      return c.ctrlCharacter != 0 ? Word(scan, c.ctrlCharacter) : 0;
    }
    return Word(scan, m.shift ? c.shifted : c.normal);
  }

  for (const CursorKey& c : kCursorKeys) {
    // The grey keys ignore Num Lock and Shift; only Alt and Ctrl change their code.
    if (key == c.greyKey) {
      if (m.alt) return Extended(c.altCode);
      if (m.ctrl) return Extended(c.ctrlCode);
      return Extended(c.code);
    }
    if (key == c.keypadKey) {
      if (m.alt) return 0;
      if (m.ctrl) return Extended(c.ctrlCode);
      // Either Num Lock or Shift selects the character, and both together select the cursor code
      // again. With Num Lock on, Kp8 types '8'; adding Shift gives extended code 72.
      if (m.numLock != m.shift) return Word(scan, c.keypadCharacter);
      return Extended(c.code);
    }
  }

  // Relies on F1 to F10 being consecutive enumerators. F11 and F12 lie apart from them and are
  // handled in the switch.
  if (key >= KeyId::F1 && key <= KeyId::F10) {
    return FunctionKeyWord(static_cast<int>(key) - static_cast<int>(KeyId::F1) + 1, m);
  }

  switch (key) {
    case KeyId::F11: return FunctionKeyWord(11, m);
    case KeyId::F12: return FunctionKeyWord(12, m);
    case KeyId::Kp5:
      if (m.alt || m.ctrl) return 0;
      return m.numLock != m.shift ? Word(scan, '5') : 0;
    case KeyId::Esc: return m.alt ? 0 : Word(scan, 27);
    case KeyId::Enter:
    case KeyId::KpEnter:
      if (m.alt) return 0;
      return Word(scan, m.ctrl ? 10 : 13);
    case KeyId::Backspace:
      if (m.alt) return 0;
      return Word(scan, m.ctrl ? 127 : 8);
    case KeyId::Tab:
      if (m.alt || m.ctrl) return 0;
      return m.shift ? Extended(15) : Word(scan, 9);
    case KeyId::Space: return Word(scan, ' ');
    case KeyId::KpMinus: return Word(scan, '-');
    case KeyId::KpPlus: return Word(scan, '+');
    case KeyId::KpMultiply: return Word(scan, '*');
    case KeyId::KpDivide: return Word(scan, '/');
    default: return 0;  // modifiers, lock keys
  }
}

bool Keyboard::KeyDown(KeyId key) {
  switch (key) {
    case KeyId::LeftShift: lockState |= lockbit::LeftShift; return true;
    case KeyId::RightShift: lockState |= lockbit::RightShift; return true;
    case KeyId::LeftCtrl:
    case KeyId::RightCtrl: lockState |= lockbit::Ctrl; return true;
    case KeyId::LeftAlt:
    case KeyId::RightAlt: lockState |= lockbit::Alt; return true;
    case KeyId::CapsLock: lockState ^= lockbit::CapsLock; return true;
    case KeyId::NumLock: lockState ^= lockbit::NumLock; return true;
    case KeyId::ScrollLock: lockState ^= lockbit::ScrollLock; return true;
    default: break;
  }
  const std::uint16_t word = KeyWord(key, lockState);
  // A key that types nothing still counts as success, since false is kept for a key lost to a full
  // buffer.
  if (word == 0) return true;
  // Ins (grey, or keypad 0 acting as Ins) toggles insert mode and still types.
  if (word == Extended(82)) lockState ^= lockbit::Insert;
  if (Push(word)) return true;
  // The hook may be unset, and calling an empty std::function would throw.
  if (onKeyDropped) onKeyDropped();
  return false;
}

// Lock keys are left to the default case: their bits flip on the press and must outlast the
// release.
void Keyboard::KeyUp(KeyId key) {
  switch (key) {
    case KeyId::LeftShift: lockState &= ~lockbit::LeftShift; break;
    case KeyId::RightShift: lockState &= ~lockbit::RightShift; break;
    case KeyId::LeftCtrl:
    case KeyId::RightCtrl: lockState &= ~lockbit::Ctrl; break;
    case KeyId::LeftAlt:
    case KeyId::RightAlt: lockState &= ~lockbit::Alt; break;
    default: break;
  }
}

bool Keyboard::Push(std::uint16_t word) {
  if (count >= kTypeAheadKeys) return false;
  // The first free slot lies count places past head, wrapping at the end of the array. With head
  // 13 and count 4, slots 13, 14, 0 and 1 are taken and the word goes to slot 2.
  buffer[(head + count) % kTypeAheadKeys] = word;
  ++count;
  return true;
}

// Does not test for an empty buffer: count would fall to -1 and a stale word come back, so callers
// check Waiting() first.
std::uint16_t Keyboard::Pop() {
  const std::uint16_t word = buffer[head];
  head = (head + 1) % kTypeAheadKeys;
  --count;
  return word;
}

}  // namespace pc
