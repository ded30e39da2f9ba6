// The board compiler: reads the eight board sources named on its command line (the build's one
// list of built-in boards) and the glyph sheet list, and writes the built-in board store (the
// boards' names, the glyph index, then the eight boards reversed in seven pieces each) and the
// boards' expected responses as a C++ source. A board that cannot be laid out stops the build with every fault of its file,
// each with the file, line and reason.
#include <array>
#include <fstream>
#include <iostream>
#include <string>

#include "board/source/boardsource.h"
#include "tools/boardc/storesource.h"

int main(int argc, char** argv) {
  if (argc != 4 + boardsource::kBoardCount) {
    std::cerr << "usage: boardc OUTPUT.cpp GLYPH_SHEET_LIST BOARD_FOLDER NAME... (the "
              << boardsource::kBoardCount << " built-in boards in chooser order)\n";
    return 2;
  }
  const std::string outputPath = argv[1];
  const std::string glyphSheetPath = argv[2];
  const std::string boardFolder = argv[3];
  try {
    const auto glyphIndex = boardsource::ParseGlyphSheets(
        boardsource::ReadWholeFile(glyphSheetPath), glyphSheetPath);
    const boardsource::BigLetters bigLetters = boardsource::BigLettersOf(glyphIndex);
    std::array<std::string, boardsource::kBoardCount> names;
    std::array<std::string, boardsource::kBoardCount> records;
    std::array<boardsource::BoardSource, boardsource::kBoardCount> boards;
    bool faulty = false;
    for (int b = 0; b < boardsource::kBoardCount; ++b) {
      const std::string name = argv[4 + b];
      names[b] = name;
      const std::string path = boardFolder + "/" + name + boardsource::kSourceExtension;
      const boardsource::BoardCheck check = boardsource::CheckBoardSource(
          boardsource::ReadWholeFile(path), path, name, bigLetters);
      for (const auto& error : check.errors) std::cerr << "error: " << error.what() << "\n";
      faulty = faulty || !check.errors.empty();
      if (check.errors.empty()) records[b] = boardsource::BuildBoardRecord(check.board);
      boards[b] = check.board;
    }
    if (faulty) return 1;
    const std::string source = boardc::GenerateStoreSource(glyphIndex, names, records, boards);
    const std::string temporaryPath = outputPath + ".new";
    {
      std::ofstream out(temporaryPath, std::ios::binary | std::ios::trunc);
      out << source;
      if (!out) {
        std::cerr << temporaryPath << ": cannot be written\n";
        return 1;
      }
    }
    if (std::rename(temporaryPath.c_str(), outputPath.c_str()) != 0) {
      std::cerr << outputPath << ": cannot be written\n";
      return 1;
    }
  } catch (const std::exception& fault) {
    std::cerr << "error: " << fault.what() << "\n";
    return 1;
  }
  return 0;
}
