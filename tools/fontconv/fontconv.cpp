// Build-time font converter: reads console fonts (PSF version 1 or 2, gzip-compressed) and writes
// the display's character fonts as C++ arrays in PC code-page order. Each code is looked up by
// its Unicode character in the font's Unicode table, so box drawing, shades and the pictures of
// the control codes land on the right codes whatever order the font keeps its glyphs in.
//
//   fontconv OUT.inc FONT8x8.psf.gz FONT8x16.psf.gz   writes kFont8x8Data and kFont8x16Data
//   fontconv --probe FONT.psf.gz CODES                 lists the codes 0..CODES-1 it lacks
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/codepage.h"

namespace {

struct PsfFont {
  int glyphCount = 0;
  int heightPixels = 0;
  int widthPixels = 0;
  int bytesPerGlyph = 0;
  std::vector<std::uint8_t> glyphs;
  std::map<char32_t, int> glyphOfCharacter;  // from the font's Unicode table
};

std::vector<std::uint8_t> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open " + path);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  int got;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  gzclose(file);
  if (got < 0) throw std::runtime_error("cannot read " + path);
  return bytes;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// Decodes one UTF-8 character at `at`, moving `at` past it.
char32_t DecodeUtf8(const std::vector<std::uint8_t>& b, std::size_t& at) {
  std::uint8_t lead = b[at++];
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = more == 3 ? (lead & 0x07) : more == 2 ? (lead & 0x0F) : more == 1 ? (lead & 0x1F) : lead;
  for (int i = 0; i < more && at < b.size(); ++i) c = (c << 6) | (b[at++] & 0x3F);
  return c;
}

PsfFont ReadPsf(const std::string& path) {
  std::vector<std::uint8_t> b = ReadGzip(path);
  PsfFont font;
  std::size_t tableAt = 0;
  bool hasTable = false, psf2 = false;
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
    std::uint8_t mode = b[2];
    font.glyphCount = (mode & 0x01) ? 512 : 256;
    font.heightPixels = b[3];
    font.widthPixels = 8;
    font.bytesPerGlyph = b[3];
    hasTable = (mode & 0x02) != 0;
    tableAt = 4 + std::size_t(font.glyphCount) * font.bytesPerGlyph;
    if (tableAt > b.size()) throw std::runtime_error(path + ": glyphs cut short");
    font.glyphs.assign(b.begin() + 4, b.begin() + tableAt);
  } else if (b.size() >= 32 && Le32(b, 0) == 0x864AB572u) {
    psf2 = true;
    std::uint32_t headerBytes = Le32(b, 8), flags = Le32(b, 12);
    font.glyphCount = int(Le32(b, 16));
    font.bytesPerGlyph = int(Le32(b, 20));
    font.heightPixels = int(Le32(b, 24));
    font.widthPixels = int(Le32(b, 28));
    hasTable = (flags & 1) != 0;
    tableAt = headerBytes + std::size_t(font.glyphCount) * font.bytesPerGlyph;
    if (tableAt > b.size()) throw std::runtime_error(path + ": glyphs cut short");
    font.glyphs.assign(b.begin() + headerBytes, b.begin() + tableAt);
  } else {
    throw std::runtime_error(path + ": not a PSF font");
  }
  if (font.widthPixels != 8) throw std::runtime_error(path + ": glyphs are not 8 pixels wide");
  if (!hasTable) throw std::runtime_error(path + ": the font has no Unicode table");

  // The table: per glyph, its characters, then (after a sequence mark) combining sequences,
  // which we skip, then the end mark.
  std::size_t at = tableAt;
  for (int glyph = 0; glyph < font.glyphCount && at < b.size(); ++glyph) {
    bool inSequence = false;
    for (;;) {
      if (psf2) {
        if (at >= b.size()) break;
        if (b[at] == 0xFF) { ++at; break; }
        if (b[at] == 0xFE) { ++at; inSequence = true; continue; }
        char32_t c = DecodeUtf8(b, at);
        if (!inSequence) font.glyphOfCharacter.emplace(c, glyph);
      } else {
        if (at + 1 >= b.size()) { at = b.size(); break; }
        char32_t c = b[at] | (b[at + 1] << 8);
        at += 2;
        if (c == 0xFFFF) break;
        if (c == 0xFFFE) { inSequence = true; continue; }
        if (!inSequence) font.glyphOfCharacter.emplace(c, glyph);
      }
    }
  }
  return font;
}

// Stand-ins for characters a font may keep under a neighbouring code point.
const std::map<char32_t, std::vector<char32_t>> kAlternatives = {
    {0x00B5, {0x03BC}}, {0x03BC, {0x00B5}}, {0x00DF, {0x03B2}}, {0x03A9, {0x2126}},
    {0x2219, {0x00B7, 0x2022}}, {0x03B5, {0x2208, 0x20AC}}, {0x2229, {0x22C2}},
    {0x00A0, {0x0020}}, {0x2302, {0x25B3}}, {0x03A3, {0x2211}}, {0x03C0, {0x220F}},
};

// "U+2502" for a code's Unicode character.
std::string CharacterName(int code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", unsigned(pc::Cp437ToUnicode(std::uint8_t(code))));
  return name;
}

// Glyph index of a code, or -1 when the font has no glyph for it.
int GlyphOfCode(const PsfFont& font, int code) {
  char32_t c = pc::Cp437ToUnicode(std::uint8_t(code));
  auto found = font.glyphOfCharacter.find(c);
  if (found != font.glyphOfCharacter.end()) return found->second;
  auto alternatives = kAlternatives.find(c);
  if (alternatives != kAlternatives.end()) {
    for (char32_t a : alternatives->second) {
      found = font.glyphOfCharacter.find(a);
      if (found != font.glyphOfCharacter.end()) return found->second;
    }
  }
  return -1;
}

// The font's glyphs for codes 0..codes-1, heightPixels bytes each.
std::vector<std::uint8_t> CodePageGlyphs(const PsfFont& font, const std::string& path, int codes,
                                         int heightPixels) {
  if (font.heightPixels != heightPixels)
    throw std::runtime_error(path + ": glyphs are " + std::to_string(font.heightPixels) +
                             " rows high, not " + std::to_string(heightPixels));
  std::vector<std::uint8_t> out(std::size_t(codes) * heightPixels, 0);
  for (int code = 0; code < codes; ++code) {
    if (code == 0) continue;  // code 0 shows as a blank cell
    int glyph = GlyphOfCode(font, code);
    if (glyph < 0)
      throw std::runtime_error(path + ": no glyph for code " + std::to_string(code) + " (" +
                               CharacterName(code) + ")");
    for (int row = 0; row < heightPixels; ++row)
      out[std::size_t(code) * heightPixels + row] = font.glyphs[std::size_t(glyph) * font.bytesPerGlyph + row];
  }
  return out;
}

void WriteArray(std::ofstream& out, const char* name, const std::vector<std::uint8_t>& bytes,
                int bytesPerCharacter) {
  out << "const std::uint8_t " << name << "[" << bytes.size() << "] = {\n";
  for (std::size_t i = 0; i < bytes.size(); i += bytesPerCharacter) {
    out << "   ";
    for (int j = 0; j < bytesPerCharacter; ++j) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " 0x%02X,", bytes[i + j]);
      out << hex;
    }
    out << "  // " << i / bytesPerCharacter << "\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--probe") {
      PsfFont font = ReadPsf(args[1]);
      int codes = std::stoi(args[2]);
      std::printf("%s: %d glyphs of 8x%d, %zu characters in its table\n", args[1].c_str(),
                  font.glyphCount, font.heightPixels, font.glyphOfCharacter.size());
      int missing = 0;
      for (int code = 1; code < codes; ++code) {
        if (GlyphOfCode(font, code) < 0) {
          std::printf("  missing code %d %s\n", code, CharacterName(code).c_str());
          ++missing;
        }
      }
      return missing ? 1 : 0;
    }
    if (args.size() != 3) {
      std::fprintf(stderr, "usage: fontconv OUT.inc FONT8x8.psf.gz FONT8x16.psf.gz\n"
                           "       fontconv --probe FONT.psf.gz CODES\n");
      return 2;
    }
    std::vector<std::uint8_t> small = CodePageGlyphs(ReadPsf(args[1]), args[1], pc::kFont8x8Characters, 8);
    std::vector<std::uint8_t> large = CodePageGlyphs(ReadPsf(args[2]), args[2], pc::kFont8x16Characters, 16);
    std::ofstream out(args[0]);
    // The arrays alone: pc/fonts.cpp includes them into the emulated PC's own namespace.
    out << "// Generated by fontconv from " << args[1] << " and " << args[2] << ".\n"
        << "// The display's character fonts in PC code-page order. Do not edit.\n\n";
    WriteArray(out, "kFont8x8Data", small, 8);
    WriteArray(out, "kFont8x16Data", large, 16);
    out.close();
    if (!out) throw std::runtime_error("cannot write " + args[0]);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fontconv: %s\n", error.what());
    return 1;
  }
}
