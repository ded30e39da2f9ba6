// UTF-8 in board sources.
#include "board/source/utf8.h"

namespace boardsource {

// Decodes one character: the lead byte sets the length and the smallest code allowed, and each
// following byte adds six bits. A failure moves one byte on, so a caller could resume there, but
// the fault finder stops at the first one and reports its byte. The position must lie inside the
// text.
bool NextCharacter(const std::string& text, std::size_t& at, char32_t& code) {
  const unsigned char first = static_cast<unsigned char>(text[at]);
  int length = 0;
  char32_t minimum = 0;
  if (first < 0x80) {
    code = first;
    ++at;
    return true;
  } else if (first >= 0xC2 && first <= 0xDF) {
    length = 2, code = first & 0x1F, minimum = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, code = first & 0x0F, minimum = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, code = first & 0x07, minimum = 0x10000;
  } else {
    ++at;
    return false;
  }
  // Checked first so that the loop cannot read past the end.
  if (at + length > text.size()) {
    ++at;
    return false;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return false;
    }
    // For C3 A9, 0x03 shifted by six and joined with 0x29 gives 0xE9.
    code = (code << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, such as E0 80 80, which gives 0, below 0x800, and surrogates.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return false;
  }
  at += length;
  return true;
}

// Why `text` is not UTF-8 text, naming the first byte that is not; empty when it is.
std::string Utf8Fault(const std::string& text) {
  std::size_t at = 0;
  char32_t code = 0;
  while (at < text.size()) {
    // Kept because a failed decode has already moved the position on.
    const std::size_t start = at;
    if (!NextCharacter(text, at, code)) {
      static const char kHex[] = "0123456789ABCDEF";
      const unsigned char byte = static_cast<unsigned char>(text[start]);
      return std::string("the line holds the byte 0x") + kHex[byte >> 4] + kHex[byte & 15] +
             ", which is not UTF-8 text; save the file as UTF-8";
    }
  }
  return "";
}

}  // namespace boardsource
