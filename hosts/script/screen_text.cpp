// Screen read-back: text-mode cells through the PC character set, graphics cells by their glyph.
#include "hosts/script/screen_text.h"

#include <array>
#include <map>

#include "pc/codepage.h"
#include "pc/machine.h"

namespace hosts::script {

namespace {

// Reads video memory back as UTF-8 rows. In text mode a cell's character byte is converted
// directly. In graphics mode the inked pixels of an 8x8 cell are gathered into a bit pattern,
// which is then looked up in a map made by inverting the font. That map lives in function statics
// and is shared by later lookups until a different font pointer comes in.
constexpr int kCellPixels = 8;
constexpr int kGlyphCodes = 128;

int PixelColour(const pc::Video& video, int x, int y) {
  const std::uint8_t byte = video.memory[pc::PixelRowOffset(y) + x / 4];
  // Four pixels share a byte, the leftmost in the top two bits: x = 5 reads byte 1 of the row with
  // shift 6 - 2 * 1 = 4.
  return (byte >> (6 - 2 * (x % 4))) & 3;
}

using Glyph = std::array<std::uint8_t, 8>;

// Glyph bits to character code; where two codes share a glyph, printable ASCII wins, then the
// lower code.
std::map<Glyph, std::uint8_t> GlyphCodes(const std::uint8_t* font8x8) {
  std::map<Glyph, std::uint8_t> codes;
  // The 1000 puts every non-printable code behind the printable ones: code 0 ranks 1000 and code
  // 32 ranks 32, so a shared glyph reads as the space.
  auto rank = [](int code) { return (code >= 32 && code < 127) ? code : code + 1000; };
  for (int code = 0; code < kGlyphCodes; ++code) {
    Glyph glyph;
    for (int r = 0; r < 8; ++r) glyph[r] = font8x8[code * 8 + r];
    auto [it, inserted] = codes.emplace(glyph, static_cast<std::uint8_t>(code));
    if (!inserted && rank(code) < rank(it->second)) it->second = static_cast<std::uint8_t>(code);
  }
  return codes;
}

const std::map<Glyph, std::uint8_t>& CachedGlyphCodes(const std::uint8_t* font8x8) {
  static const std::uint8_t* cachedFont = nullptr;
  static std::map<Glyph, std::uint8_t> cached;
  // Compares the pointer, not the glyph bytes, so a font must not change in place between calls.
  if (cachedFont != font8x8) {
    cached = GlyphCodes(font8x8);
    cachedFont = font8x8;
  }
  return cached;
}

}  // namespace

std::string GraphicsCellText(const pc::Video& video, int row, int column,
                             const std::uint8_t* font8x8) {
  Glyph bits{};
  int inkColour = 0;
  for (int r = 0; r < kCellPixels; ++r) {
    for (int c = 0; c < kCellPixels; ++c) {
      const int colour = PixelColour(video, (column - 1) * kCellPixels + c, (row - 1) * kCellPixels + r);
      if (colour == 0) continue;
      if (inkColour != 0 && colour != inkColour) return kMixedCellText;
      inkColour = colour;
      bits[r] |= static_cast<std::uint8_t>(0x80 >> c);
    }
  }
  // Decided before the lookup, so a blank cell needs no blank glyph in the font.
  if (inkColour == 0) return " ";
  const auto& codes = CachedGlyphCodes(font8x8);
  const auto it = codes.find(bits);
  if (it == codes.end()) return kMixedCellText;
  return pc::Cp437ToUtf8(it->second);
}

std::vector<std::string> ScreenTextRows(const pc::Video& video) {
  std::vector<std::string> rows;
  if (video.mode == pc::VideoMode::Graphics320) {
    const std::uint8_t* font = pc::Font8x8();
    for (int row = 1; row <= pc::kTextRows; ++row) {
      std::string line;
      for (int column = 1; column <= pc::kGraphicsTextColumns; ++column) {
        line += GraphicsCellText(video, row, column, font);
      }
      rows.push_back(line);
    }
    return rows;
  }
  for (int row = 0; row < pc::kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < pc::kTextColumns; ++column) {
      // A cell takes two bytes, character first: with 80 columns, row 1 column 0 is byte 160.
      line += pc::Cp437ToUtf8(video.memory[2 * (row * pc::kTextColumns + column)]);
    }
    rows.push_back(line);
  }
  return rows;
}

}  // namespace hosts::script
