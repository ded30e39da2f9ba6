// The low-level console routines: keyboard at its lowest level, direct writes into text and
// graphics display memory, and in-place text work. All arguments by reference, results only
// through arguments, no state kept between calls.
#include "console/console.h"

#include <cstring>

#include "pc/machine.h"

namespace game {

namespace {

bool IsSmallLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }
unsigned char Capital(unsigned char c) {
  return IsSmallLetter(c) ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

void MakeTextAttribute(const std::int16_t& foreground, const std::int16_t& background,
                       std::int16_t& attribute) {
  int value = (background & 15) * 16;
  if (foreground & 16) value |= 128;  // a blinking foreground
  value |= foreground & 15;
  attribute = static_cast<std::int16_t>(value);
}

void FlushKeyboard() {
  while (pc::KeyWaiting()) pc::ReadKeyNoWait();
}

void WaitTicks(const std::int16_t& ticks) {
  if (ticks == 0) return;
  // Counted from the tick count, so a wait across midnight ends on time.
  pc::IdleUntilTicksPassed(pc::TickCount(), ticks);
}

void GetKeyFromList(const std::string& list, std::string& result) {
  for (;;) {
    int characterCode = 0;
    int extendedCode = 0;
    pc::ReadKeyWait(characterCode, extendedCode);
    if (characterCode == 0) continue;  // arrows, function keys: no character
    const char key = static_cast<char>(Capital(static_cast<unsigned char>(characterCode)));
    if (!list.empty() && list.find(key) == std::string::npos) continue;
    // The result keeps its length: the key goes in place of its first character.
    if (!result.empty()) result[0] = key;
    return;
  }
}

void KeyInList(const std::string& key, const std::string& list, std::int16_t& found) {
  found = 0;
  std::size_t first = 0;
  std::size_t last = key.size();
  while (first < last && static_cast<unsigned char>(key[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(key[last - 1]) <= 32) --last;
  const std::size_t keyLength = last - first;
  if (keyLength == 0 || list.empty() || list.size() < keyLength) return;
  for (std::size_t at = 0; at + keyLength <= list.size(); ++at) {
    std::size_t i = 0;
    while (i < keyLength && Capital(static_cast<unsigned char>(list[at + i])) ==
                                Capital(static_cast<unsigned char>(key[first + i]))) {
      ++i;
    }
    if (i == keyLength) {
      found = -1;
      return;
    }
  }
}

void RemoveListChar(std::string& list, const std::string& key, std::int16_t& count) {
  std::size_t left = list.size();
  if (!key.empty()) {
    const char removed = key[0];
    std::size_t i = 0;
    while (i < left) {
      if (list[i] == removed) {
        // Close the gap: the rest moves one place to the front; the text keeps its length.
        for (std::size_t j = i; j + 1 < left; ++j) list[j] = list[j + 1];
        --left;
      } else {
        ++i;
      }
    }
  }
  count = static_cast<std::int16_t>(left);
}

void ReverseText(std::string& text) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n / 2; ++i) {
    const char c = text[i];
    text[i] = text[n - 1 - i];
    text[n - 1 - i] = c;
  }
}

void SetKeyboardToggles(const std::int16_t& insert, const std::int16_t& capsLock,
                        const std::int16_t& numLock, const std::int16_t& scrollLock) {
  // The Shift, Ctrl and Alt key-down bits stay as they are.
  std::uint8_t state = pc::LockState() & 0x0F;
  if (insert != 0) state |= pc::lockbit::Insert;
  if (capsLock != 0) state |= pc::lockbit::CapsLock;
  if (numLock != 0) state |= pc::lockbit::NumLock;
  if (scrollLock != 0) state |= pc::lockbit::ScrollLock;
  pc::SetLockState(state);
}

void WriteScreenText(const std::string& text, const std::int16_t& row, const std::int16_t& column,
                     const std::int16_t& attribute, const std::int16_t& page,
                     const std::int16_t& fast) {
  (void)fast;  // our display shows no interference: no retrace wait is needed
  if (text.empty()) return;
  // Cells a row and bytes a page as the current mode has them.
  const bool graphics = pc::M().video.mode == pc::VideoMode::Graphics320;
  const long cellsPerRow = graphics ? pc::kGraphicsTextColumns : pc::kTextColumns;
  const long bytesPerPage = graphics ? pc::kVideoMemoryBytes : pc::kTextPageBytes;
  long offset = 2 * ((long{row} - 1) * cellsPerRow + column - 1) + long{page} * bytesPerPage;
  std::uint8_t* memory = pc::VideoMemory();
  const auto put = [memory](long at, std::uint8_t value) {
    // Bytes that would land outside display memory are dropped.
    if (at >= 0 && at < pc::kVideoMemoryBytes) memory[at] = value;
  };
  for (char c : text) {
    put(offset, static_cast<std::uint8_t>(c));
    put(offset + 1, static_cast<std::uint8_t>(attribute & 0xFF));
    offset += 2;
  }
}

namespace {
constexpr std::size_t kHalfBytes = 8000;
}

void CopyScreenToBuffer(ScreenBuffer& buffer, const std::int16_t& fast) {
  (void)fast;  // no retrace wait on our display
  const std::uint8_t* memory = pc::VideoMemory();
  std::memcpy(buffer.data(), memory, kHalfBytes);
  std::memcpy(buffer.data() + kHalfBytes, memory + pc::kOddRowsOffset, kHalfBytes);
}

void CopyBufferToScreen(const ScreenBuffer& buffer, const std::int16_t& fast) {
  (void)fast;  // no retrace wait on our display
  std::uint8_t* memory = pc::VideoMemory();
  std::memcpy(memory, buffer.data(), kHalfBytes);
  std::memcpy(memory + pc::kOddRowsOffset, buffer.data() + kHalfBytes, kHalfBytes);
}

}  // namespace game
