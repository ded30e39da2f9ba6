// The PC character set (code page 437): each code's Unicode character, its UTF-8 form for text
// snapshots, and the character fonts of the display in code order.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

// The character a code shows on the PC screen. Code 0 shows as a blank (U+0020), codes 1-31
// and 127 as their pictures (smileys, card suits, arrows, the house), 255 as a no-break space.
char32_t Cp437ToUnicode(std::uint8_t code);

// The same character in UTF-8.
std::string Cp437ToUtf8(std::uint8_t code);

// Character fonts in code order, generated at build time from the system's console fonts:
// 8x8 for codes 0-127 (the graphics modes' font) and 8x16 for codes 0-255 (the text mode's).
// Eight or sixteen bytes a character, top row first, the high bit the leftmost pixel.
inline constexpr int kFont8x8Characters = 128;
inline constexpr int kFont8x16Characters = 256;
extern const std::uint8_t kFont8x8Data[kFont8x8Characters * 8];
extern const std::uint8_t kFont8x16Data[kFont8x16Characters * 16];

}  // namespace pc
