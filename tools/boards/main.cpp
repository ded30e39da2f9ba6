// quibblex-boards: lists the built-in boards, prints a moderator's answer key for one board,
// and checks every board source.
//   quibblex-boards list
//   quibblex-boards key NAME [BOARD_FOLDER]
//   quibblex-boards check [BOARD_FOLDER]
// The board folder defaults to the board sources the game was built from (installed beside it
// in ../share/quibblex/boards, or the source tree of a build).
#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "board/board.h"
#include "platform/datafolder.h"
#include "quibblex_version.h"
#include "tools/boardc/boardsource.h"

#ifndef QX_BOARD_SOURCE_DIR
#define QX_BOARD_SOURCE_DIR "board/boards"
#endif

namespace {

constexpr int kNameLength = 10;

// The board sources the game was built from: installed in ../share/quibblex/boards, or the
// source tree of a build.
std::string DefaultBoardFolder() {
  const std::string installed = pc::InstalledDataFolder(pc::ProgramFolder()) + "/boards";
  struct stat info;
  if (::stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return installed;
  return QX_BOARD_SOURCE_DIR;
}

void PrintUsage(std::ostream& out) {
  out << "usage: quibblex-boards list\n"
         "       quibblex-boards key NAME [BOARD_FOLDER]\n"
         "       quibblex-boards check [BOARD_FOLDER]\n"
         "       quibblex-boards --help | --version\n"
         "The board folder defaults to the board sources the game was built from ("
      << DefaultBoardFolder() << ").\n";
}

// The characters that have big letters in the game as built: those its glyph index names.
boardsource::BigLetters GameBigLetters() {
  std::array<std::int16_t, boardsource::kGlyphIndexEntries> glyphIndex{};
  ResetBoardLibrary();
  for (auto& entry : glyphIndex) entry = ReadGlyphIndexEntry();
  return boardsource::BigLettersOf(glyphIndex);
}

std::string Trimmed(const std::string& text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? "" : text.substr(0, last + 1);
}

int BoardIndexOf(const std::string& name) {
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  for (int b = 0; b < kBoardCount; ++b) {
    if (lower(kBoardNames[b]) == lower(name)) return b;
  }
  return -1;
}

int List() {
  std::cout << "The eight boards, in the order the board chooser shows them:\n\n";
  for (int b = 0; b < kBoardCount; ++b) {
    const std::string record = BoardRecordText(b);
    std::string categories;
    for (int k = 0; k < 6; ++k) {
      categories += (k ? ", " : "") + Trimmed(record.substr(900 + 12 * k, kNameLength));
    }
    char line[160];
    std::snprintf(line, sizeof line, "  %d  %-9s %s\n", b + 1, kBoardNames[b], categories.c_str());
    std::cout << line;
  }
  return 0;
}

std::string Padded(const std::string& text, std::size_t width) {
  std::string padded = text;
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

// One clue as a framed block of three lines with its value column and response.
void PrintClue(std::ostream& out, const std::string& value, bool dailyDouble,
               const boardsource::Clue& clue) {
  const auto lines = boardsource::BannerLines(clue.banner);
  const std::string labels[3] = {value, dailyDouble ? "DAILY" : "", dailyDouble ? "DOUBLE" : ""};
  for (int i = 0; i < 3; ++i) {
    out << "   " << Padded(labels[i], 10) << "|" << lines[i] << "|";
    if (i == 0) out << "  " << clue.response;
    out << "\n";
  }
  out << "             +----------+\n";
}

int Key(const std::string& name, const std::string& folder) {
  const int index = BoardIndexOf(name);
  if (index < 0) {
    std::cerr << "quibblex-boards: no board named \"" << name << "\"; the boards are:";
    for (const char* boardName : kBoardNames) std::cerr << " " << boardName;
    std::cerr << "\n";
    return 2;
  }
  const boardsource::BoardSource board =
      boardsource::LoadBoardSource(folder, kBoardNames[index], GameBigLetters());
  if (boardsource::BuildBoardRecord(board) != BoardRecordText(index)) {
    std::cerr << "note: the game was built from another version of " << board.fileName
              << "; rebuild the game to play the board this key shows\n";
  }
  std::ostringstream out;
  const boardsource::Category& ddCategory = board.categories[board.dailyDoubleColumn - 1];
  out << "QUIBBLEX ANSWER KEY: board " << kBoardNames[index] << " (number " << index + 1
      << " in the chooser)\n\n"
      << "Values: single board / double board. Each clue is shown exactly as the big\n"
      << "letters show it, followed by the expected response.\n"
      << "Daily Double: " << ddCategory.name << " (column " << board.dailyDoubleColumn << "), "
      << board.dailyDoubleRow * 100 << "/" << board.dailyDoubleRow * 200 << "\n";
  for (int k = 0; k < boardsource::kCategoryCount; ++k) {
    const boardsource::Category& category = board.categories[k];
    out << "\n" << k + 1 << ". " << category.name << "   (column " << k + 1
        << ", the board shows \"" << Trimmed(Padded(category.name, 5).substr(0, 5)) << "\")\n"
        << "             +----------+\n";
    for (int row = 1; row <= boardsource::kClueCount; ++row) {
      const bool dailyDouble = board.dailyDoubleColumn == k + 1 && board.dailyDoubleRow == row;
      PrintClue(out, std::to_string(row * 100) + "/" + std::to_string(row * 200), dailyDouble,
                category.clues[row - 1]);
    }
  }
  out << "\nFINAL QUIBBLEX\n"
      << "             +----------+\n";
  PrintClue(out, "", false, board.finalClue);
  std::cout << out.str();
  return 0;
}

int Check(const std::string& folder) {
  const boardsource::BigLetters bigLetters = GameBigLetters();
  for (const char* name : boardsource::kSourceBoardNames) {
    boardsource::BuildBoardRecord(boardsource::LoadBoardSource(folder, name, bigLetters));
  }
  std::cout << "All eight boards in " << folder << " can be laid out.\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc == 2 && (command == "--help" || command == "-h")) {
    PrintUsage(std::cout);
    return 0;
  }
  if (argc == 2 && command == "--version") {
    std::cout << "quibblex-boards " << kQuibblexVersion << "\n";
    return 0;
  }
  try {
    if (command == "list" && argc == 2) return List();
    if (command == "key" && (argc == 3 || argc == 4)) {
      return Key(argv[2], argc == 4 ? argv[3] : DefaultBoardFolder());
    }
    if (command == "check" && (argc == 2 || argc == 3)) {
      return Check(argc == 3 ? argv[2] : DefaultBoardFolder());
    }
  } catch (const std::exception& fault) {
    std::cerr << fault.what() << "\n";
    return 1;
  }
  PrintUsage(std::cerr);
  return 2;
}
