// Control characters of names escaped for messages.
#include "pc/printablename.h"

namespace pc {

// Copies the name byte by byte, writing control bytes as two hex digits, high half first.
std::string PrintableName(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string printable;
  printable.reserve(name.size());
  for (const char c : name) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      printable += "\\x";
      printable += kHex[byte >> 4];
      printable += kHex[byte & 15];
    } else {
      printable += c;
    }
  }
  return printable;
}

}  // namespace pc
