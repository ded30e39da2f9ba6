// The reasons characters cannot be shown, and what to write instead.
#include "board/source/advice.h"

#include "board/source/utf8.h"

namespace boardsource {

namespace {

// Capital letters without their accents for the Latin letters U+00C0 to U+017F: "?" marks the
// few that stand for two letters (see TwoLetterSpelling), "-" a sign that is not a letter.
constexpr char kLatin1Bases[] =
    "AAAAAA?CEEEEIIII" "DNOOOOO-OUUUUY-?" "AAAAAA?CEEEEIIII" "DNOOOOO-OUUUUY-Y";
constexpr char kLatinExtendedBases[] =
    "AAAAAACCCCCCCCDD" "DDEEEEEEEEEEGGGG" "GGGGHHHHIIIIIIII" "II??JJKKKLLLLLLL"
    "LLLNNNNNNNNNOOOO" "OO??RRRRRRSSSSSS" "SSTTTTTTUUUUUUUU" "UUUUWWYYYZZZZZZS";

const char* TwoLetterSpelling(char32_t code) {
  switch (code) {
    case 0xC6: case 0xE6: return "AE";
    case 0xDF: return "SS";
    case 0x132: case 0x133: return "IJ";
    case 0x152: case 0x153: return "OE";
    default: return nullptr;
  }
}

// "U+0007": a character that cannot be seen, named.
std::string CodePoint(char32_t code) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (int shift = code > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) digits += kHex[(code >> shift) & 15];
  return "U+" + digits;
}

// Spaces of other widths, zero-width characters and marks that show nothing.
bool IsInvisible(char32_t code) {
  return code == 0xAD || (code >= 0x2000 && code <= 0x200F) || (code >= 0x2028 && code <= 0x202F) ||
         (code >= 0x205F && code <= 0x206F) || code == 0x3000 || code == 0xFEFF;
}

// The reason a character has no big letter, naming it as it is written and saying what to
// write instead where there is a plain form.
std::string NoBigLetterReason(char32_t code, const std::string& written) {
  if (code < 32 || code == 127) {
    return "a control character, " + CodePoint(code) + ", has no big letter; delete it";
  }
  if (code == 0xA0) return "a non-breaking space (U+00A0) has no big letter; write a plain blank";
  if (IsInvisible(code)) {
    return "an invisible character, " + CodePoint(code) + ", has no big letter; delete it or "
           "write a plain blank";
  }
  const std::string named = "\"" + written + "\" has no big letter";
  if (const char* two = TwoLetterSpelling(code)) return named + "; write \"" + two + "\" instead";
  char base = '-';
  if (code >= 0xC0 && code <= 0xFF) base = kLatin1Bases[code - 0xC0];
  if (code >= 0x100 && code <= 0x17F) base = kLatinExtendedBases[code - 0x100];
  if (base != '-') return named + "; write it without the accent";
  switch (code) {
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: case 0xB4: case 0x60:
      return named + "; write a plain ' instead";
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: case 0xAB: case 0xBB:
      return named + "; write a plain \" instead";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212:
      return named + "; write a plain - instead";
    case 0x2026:
      return named + "; write three dots instead";
    default:
      return named;
  }
}

}  // namespace

// The first character of `text` without a big letter, as a reason; empty when all have one.
// Invalid UTF-8 is reported for the whole line elsewhere; its bytes are skipped here.
std::string CharactersWithoutBigLetters(const std::string& text, const BigLetters& bigLetters) {
  std::size_t at = 0;
  char32_t code = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    if (!NextCharacter(text, at, code)) continue;
    if (code == ' ' || (code < 128 && bigLetters[code])) continue;
    return NoBigLetterReason(code, text.substr(start, at - start));
  }
  return "";
}

// The first character of a response that is not plain printable ASCII, as a reason.
std::string ResponseFault(const std::string& text) {
  std::size_t at = 0;
  char32_t code = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    if (!NextCharacter(text, at, code)) continue;
    if (code >= 32 && code <= 126) continue;
    std::string reason = NoBigLetterReason(code, text.substr(start, at - start));
    const std::size_t hint = reason.find("; ");
    const std::string named = code < 32 || code == 127 ? "a control character, " + CodePoint(code)
                              : IsInvisible(code)
                                  ? "an invisible character, " + CodePoint(code)
                                  : "\"" + text.substr(start, at - start) + "\"";
    return "the response holds " + named +
           "; use plain letters, digits and punctuation" +
           (hint != std::string::npos && code >= 128 && code != 0xA0 && !IsInvisible(code)
                ? " (" + reason.substr(hint + 2) + ")"
                : "");
  }
  return "";
}

}  // namespace boardsource
