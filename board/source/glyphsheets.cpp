// The glyph sheet list (assets/glyphsheets.txt): the glyph index of the three font sheets and
// the characters that have a big letter.
#include "board/source/boardsource.h"

#include "board/source/text.h"

namespace boardsource {

namespace {

// Printable ASCII is quoted; a blank, a control code or a byte from 127 up is given as a decimal
// number, so the message stays readable.
std::string DescribeCharacter(unsigned char c) {
  if (c > 32 && c < 127) return std::string("\"") + static_cast<char>(c) + "\"";
  return "code " + std::to_string(static_cast<int>(c));
}

}  // namespace

// Stops at the first fault by throwing SourceError, so a returned index always comes from exactly
// nine full rows.
std::array<std::int16_t, kGlyphIndexEntries> ParseGlyphSheets(const std::string& text,
                                                              const std::string& fileName) {
  std::array<std::int16_t, kGlyphIndexEntries> glyphIndex{};
  int rowsRead = 0;
  int lineNumber = 0;
  for (const std::string& line : SplitLines(text)) {
    ++lineNumber;
    // Comment lines start with "#" and hold blanks; a row of cells never holds a blank.
    if (line.empty() || (line[0] == '#' && line.find(' ') != std::string::npos)) continue;
    if (static_cast<int>(line.size()) != 10) {
      throw SourceError(fileName, lineNumber, "a row of glyph cells must have ten characters");
    }
    // Tested before the cells are stored: a tenth row would write past the 90 entries.
    if (rowsRead == kGlyphIndexEntries / 10) {
      throw SourceError(fileName, lineNumber, "more than nine rows of glyph cells");
    }
    for (int cell = 0; cell < 10; ++cell) {
      unsigned char c = static_cast<unsigned char>(line[cell]);
      std::int16_t entry = 0;
      // "_" is code 95, outside 33 to 90, so the empty mark can never clash with a big letter.
      if (c != '_') {
        if (c < 33 || c > 90) {
          throw SourceError(fileName, lineNumber,
                            "the character " + DescribeCharacter(c) +
                                " cannot be a big letter (codes 33 to 90, \"_\" for empty)");
        }
        // "A", code 65, becomes 33; "Z", the highest allowed, becomes 58.
        entry = static_cast<std::int16_t>(c - 32);
      }
      glyphIndex[rowsRead * 10 + cell] = entry;
    }
    ++rowsRead;
  }
  // Only too few rows can get here, and the fault is placed on the last line read.
  if (rowsRead != kGlyphIndexEntries / 10) {
    throw SourceError(fileName, lineNumber, "nine rows of glyph cells are needed, found " +
                                                std::to_string(rowsRead));
  }
  return glyphIndex;
}

BigLetters BigLettersOf(const std::array<std::int16_t, kGlyphIndexEntries>& glyphIndex) {
  BigLetters letters;
  letters[' '] = true;
  for (std::int16_t entry : glyphIndex) {
    // Undoes the offset, so entry 33 sets bit 65, "A"; empty cells are passed over, and a repeated
    // character just sets its bit again.
    if (entry > 0 && entry <= 58) letters[32 + entry] = true;
  }
  return letters;
}

}  // namespace boardsource
