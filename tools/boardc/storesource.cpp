// The C++ source of the built-in board store.
#include "tools/boardc/storesource.h"

#include <sstream>

namespace boardc {

using namespace boardsource;

namespace {

std::string CppLiteral(const std::string& text) {
  std::string literal = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') literal += '\\';
    literal += c;
  }
  return literal + "\"";
}

}  // namespace

std::string GenerateStoreSource(const std::array<std::int16_t, kGlyphIndexEntries>& glyphIndex,
                                const std::array<std::string, kBoardCount>& names,
                                const std::array<std::string, kBoardCount>& records,
                                const std::array<BoardSource, kBoardCount>& boards) {
  std::ostringstream out;
  out << "// The built-in board store, written by the board compiler from board/boards/ and\n"
         "// assets/glyphsheets.txt. Do not edit: edit the board sources instead.\n"
         "#include \"board/boardstore.h\"\n\n"
         "namespace game {\n\n"
         "const std::array<const char*, kBoardCount> kBuiltInBoardNames = {\n   ";
  for (const std::string& name : names) out << " " << CppLiteral(name) << ",";
  out << "\n};\n\n"
         "const BoardStoreImage kBuiltInBoardStore = {\n"
         "    // The glyph index: the big letter's slot for each font sheet cell.\n"
         "    {{\n";
  for (int row = 0; row < kGlyphIndexEntries / 10; ++row) {
    out << "        ";
    for (int cell = 0; cell < 10; ++cell) {
      out << glyphIndex[row * 10 + cell] << (row * 10 + cell + 1 < kGlyphIndexEntries ? "," : "")
          << (cell < 9 ? " " : "");
    }
    out << "\n";
  }
  out << "    }},\n"
         "    // The eight boards, each written backwards in seven pieces.\n"
         "    {{\n";
  for (int b = 0; b < kBoardCount; ++b) {
    out << "        // " << names[b] << "\n        {{\n";
    for (const std::string& piece : CutIntoStorePieces(records[b])) {
      out << "            " << CppLiteral(piece) << ",\n";
    }
    out << "        }},\n";
  }
  out << "    }},\n"
         "};\n\n"
         "const std::array<BoardResponses, kBoardCount> kBuiltInBoardResponses = {{\n";
  for (int b = 0; b < kBoardCount; ++b) {
    out << "    // " << names[b] << "\n    {{{\n";
    for (const Category& category : boards[b].categories) {
      out << "        {{";
      for (int row = 0; row < kClueCount; ++row) {
        out << (row ? ", " : "") << CppLiteral(category.clues[row].response);
      }
      out << "}},\n";
    }
    out << "    }}, " << CppLiteral(boards[b].finalClue.response) << "},\n";
  }
  out << "}};\n";
  out << "\n}  // namespace game\n";
  return out.str();
}

}  // namespace boardc
