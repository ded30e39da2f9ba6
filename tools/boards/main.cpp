// quibblex-boards: lists the boards (the eight built-in ones, then those of the teacher's boards
// folder), prints a moderator's answer key for a built-in board or a teacher's board file, checks
// board sources and starts a new board from a template.
//   quibblex-boards list
//   quibblex-boards key NAME|FILE [BOARD_FOLDER]
//   quibblex-boards check [FILE|FOLDER]
//   quibblex-boards new NAME
// The board folder defaults to the board sources the game was built from (installed beside it
// in ../share/quibblex/boards, or the source tree of a build).
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "board/board.h"
#include "board/source/boardsource.h"
#include "board/source/text.h"
#include "board/teacherboards.h"
#include "pc/datafolder.h"
#include "pc/printablename.h"
#include "pc/stdstreams.h"
#include "quibblex_version.h"

#ifndef QX_BOARD_SOURCE_DIR
#define QX_BOARD_SOURCE_DIR "board/boards"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kNameLength = 10;

// The board sources the game was built from: installed in ../share/quibblex/boards, or the
// source tree of a build.
std::string DefaultBoardFolder() {
  const std::string installed = pc::InstalledDataFolder(pc::ProgramFolder()) + "/boards";
  struct stat info;
  if (::stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return fs::path(installed).lexically_normal().string();  // without "bin/.." in messages
  }
  return QX_BOARD_SOURCE_DIR;
}

void PrintUsage(std::ostream& out) {
  out << "usage: quibblex-boards list\n"
         "       quibblex-boards key NAME|FILE [BOARD_FOLDER]\n"
         "       quibblex-boards check [FILE|FOLDER]\n"
         "       quibblex-boards new NAME > NAME.board\n"
         "       quibblex-boards --help | --version\n"
         "The board folder defaults to the board sources the game was built from ("
      << pc::PrintableName(DefaultBoardFolder()) << ").\n";
}

// The characters that have big letters in the game as built: those its glyph index names.
boardsource::BigLetters GameBigLetters() {
  std::array<std::int16_t, boardsource::kGlyphIndexEntries> glyphIndex{};
  game::ResetBoardLibrary();
  for (auto& entry : glyphIndex) entry = game::ReadGlyphIndexEntry();
  return boardsource::BigLettersOf(glyphIndex);
}

int BoardIndexOf(const std::string& name) {
  for (int b = 0; b < game::kBoardCount; ++b) {
    if (boardsource::Lower(game::kBuiltInBoardNames[b]) == boardsource::Lower(name)) return b;
  }
  return -1;
}

int List() {
  std::cout << "The eight boards, in the order the board chooser shows them:\n\n";
  for (int b = 0; b < game::kBoardCount; ++b) {
    const std::string record = game::BoardRecordText(b);
    std::string categories;
    for (int k = 0; k < 6; ++k) {
      categories += (k ? ", " : "") + boardsource::Trimmed(record.substr(900 + 12 * k, kNameLength));
    }
    char line[160];
    std::snprintf(line, sizeof line, "  %d  %-9s %s\n", b + 1, game::kBuiltInBoardNames[b],
                  categories.c_str());
    std::cout << line;
  }
  // The teacher's boards the game reads at start follow the eight in the chooser.
  const std::string folder = game::DefaultBoardsFolder();
  const std::vector<std::string> files =
      folder.empty() ? std::vector<std::string>{} : game::BoardFilesOf(folder);
  if (!files.empty()) {
    const game::TeacherBoardsReport report = game::CheckTeacherBoards(files);
    std::cout << "\nThen your boards in " << pc::PrintableName(folder) << ":";
    if (report.boardNames.empty()) std::cout << " none can be played";
    for (std::size_t i = 0; i < report.boardNames.size(); ++i) {
      std::cout << (i ? ", " : " ") << report.boardNames[i];
    }
    std::cout << "\n";
    if (report.boardNames.size() < files.size()) {
      std::cout << "(" << files.size() - report.boardNames.size() << " of the " << files.size()
                << " files there are left out; quibblex-boards check " << pc::PrintableName(folder)
                << " says why)\n";
    }
  }
  return 0;
}

// Prints the errors of a board file that cannot be played.
int FileErrors(const game::BoardFileError& error) {
  for (const std::string& line : error.errors) std::cerr << line << "\n";
  return 1;
}

int Key(const std::string& nameOrFile, const std::string& folder, bool folderGiven) {
  std::error_code error;
  const bool isFile = nameOrFile.find('/') != std::string::npos ||
                      nameOrFile.find(".board") != std::string::npos ||
                      fs::exists(nameOrFile, error);
  const int index = isFile ? -1 : BoardIndexOf(nameOrFile);
  if (index < 0) {
    std::string file =
        isFile ? nameOrFile : game::TeacherBoardFileNamed(game::DefaultBoardsFolder(), nameOrFile);
    if (file.empty() || folderGiven) {
      std::cerr << "quibblex-boards: no board named \"" << pc::PrintableName(nameOrFile)
                << "\"; the boards are:";
      for (const char* boardName : game::kBuiltInBoardNames) std::cerr << " " << boardName;
      std::cerr << "\nand the board files in " << pc::PrintableName(game::DefaultBoardsFolder())
                << "; or give the board's file, e.g. quibblex-boards key MyBoard.board\n";
      return 2;
    }
    try {
      std::cout << game::AnswerKeyOfFile(file);
    } catch (const game::BoardFileError& error) {
      return FileErrors(error);
    }
    return 0;
  }
  const std::string path =
      folder + "/" + game::kBuiltInBoardNames[index] + boardsource::kSourceExtension;
  std::string text;
  const std::string readFault = game::ReadBoardFile(path, text);
  if (!readFault.empty()) throw std::runtime_error(path + ": " + readFault);
  const boardsource::BoardSource board =
      boardsource::ParseBoardSource(text, path, game::kBuiltInBoardNames[index], GameBigLetters());
  if (boardsource::BuildBoardRecord(board) != game::BoardRecordText(index)) {
    std::cerr << "note: the game was built from another version of " << pc::PrintableName(board.fileName)
              << "; rebuild the game to play the board this key shows\n";
  }
  std::cout << game::BuiltInAnswerKeyOfText(index, text, path);
  return 0;
}

// Checks the eight built-in sources of `folder`, each named as its file; every fault is printed.
bool CheckBuiltInSources(const std::string& folder) {
  const boardsource::BigLetters bigLetters = GameBigLetters();
  bool good = true;
  for (const char* name : game::kBuiltInBoardNames) {
    const std::string path = folder + "/" + name + boardsource::kSourceExtension;
    std::string text;
    const std::string readFault = game::ReadBoardFile(path, text);
    if (!readFault.empty()) {
      std::cerr << pc::PrintableName(path) << ": " << readFault << "\n";
      good = false;
      continue;
    }
    const boardsource::BoardCheck check = boardsource::CheckBoardSource(text, pc::PrintableName(path), name,
                                                                        bigLetters);
    for (const auto& error : check.errors) std::cerr << error.what() << "\n";
    good = good && check.errors.empty();
  }
  if (good) std::cout << "All eight boards in " << pc::PrintableName(folder) << " can be laid out.\n";
  return good;
}

// Judges a start's boards exactly as the game does (the same reading, checks and messages) and
// prints every board left out and the boards that can be played.
bool CheckAsTheGame(const game::StartBoards& boards, std::size_t fileCount,
                    const std::string& where) {
  game::TeacherBoardsReport report = game::CheckStartBoards(boards);
  // The game reads only files named *.board (an editor may have added ".txt"): a file that would
  // pass under another name is not one the game would play.
  std::error_code error;
  if (boards.files.size() == 1 && fs::is_regular_file(boards.files[0], error) &&
      !game::BoardFileNameFault(boards.files[0]).empty()) {
    report.errors.push_back(game::BoardFileNameFault(boards.files[0]));
    report.boardNames.clear();
  }
  for (const std::string& line : report.errors) std::cerr << line << "\n";
  if (fileCount == 0) {
    if (report.folderFault.empty() && fs::is_directory(where, error)) {
      std::cout << "There are no board files (*.board) in " << where << ".\n";
    }
    return report.errors.empty();
  }
  std::cout << fileCount << (fileCount == 1 ? " board file" : " board files") << " checked: ";
  if (report.boardNames.empty()) {
    std::cout << "none can be played.\n";
  } else {
    std::cout << report.boardNames.size() << " can be played after the eight built-in boards (";
    for (std::size_t i = 0; i < report.boardNames.size(); ++i) {
      std::cout << (i ? ", " : "") << report.boardNames[i];
    }
    std::cout << ")" << (report.errors.empty() ? "." : "; the errors above leave the rest out.")
              << "\n";
  }
  return report.errors.empty();
}

int Check(const std::string& target, bool targetGiven) {
  if (!targetGiven) {
    // The built-in sources, then the teacher's boards folder the game reads at start.
    bool good = CheckBuiltInSources(target);
    const std::string folder = game::DefaultBoardsFolder();
    std::error_code error;
    if (!folder.empty() && fs::exists(fs::symlink_status(folder, error))) {
      game::StartBoards boards;
      boards.folder = folder;
      std::cout << "Your boards folder " << folder << ":\n";
      good = CheckAsTheGame(boards, game::BoardFilesOf(folder).size(), folder) && good;
    }
    return good ? 0 : 1;
  }
  game::StartBoards boards;
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  // A path that cannot be looked at is taken as what its name says, so that it gets the
  // game's message for a folder or a file that cannot be read.
  const bool folder =
      fs::is_directory(status) ||
      (status.type() != fs::file_type::not_found && error &&
       fs::path(target).extension() != boardsource::kSourceExtension);
  if (folder) {
    boards.folder = target;
    boards.folderGiven = true;
  } else {
    boards.files = {target};
  }
  const std::size_t fileCount = folder ? game::BoardFilesOf(target).size() : 1;
  return CheckAsTheGame(boards, fileCount, target) ? 0 : 1;
}

int New(const std::string& name) {
  std::string fault = boardsource::BoardNameFault(name);
  if (fault.empty() && BoardIndexOf(name) >= 0) {
    fault = "the name \"" + name + "\" is already used by a built-in board; choose another name";
  }
  if (!fault.empty()) {
    std::cerr << "quibblex-boards: " << pc::PrintableName(fault) << "\n";  // it quotes the name
    return 2;
  }
  std::ostringstream out;
  out << "# QUIBBLEX board \"" << name << "\".\n"
      << "#\n"
      << "# Fill in every line that ends in \":\" below. Lines starting with \"#\" are notes and\n"
      << "# are not read. To see what is still missing or wrong, run\n"
      << "#     quibblex-boards check " << name << ".board\n"
      << "# When it passes, put the file into the boards folder\n"
      << "#     " << pc::PrintableName(game::DefaultBoardsFolder()) << "\n"
      << "# or start the game with it:  quibblex " << name << ".board\n"
      << "#\n"
      << "# A clue is the ANSWER the class sees in big letters, then \"|\", then the response\n"
      << "# you expect, a question ending in \"?\":\n"
      << "#     100: IT IS THE RED PLANET | What is Mars?\n"
      << "# The big letters show three lines of ten characters: a clue must fit in them, and\n"
      << "# no word may be longer than ten letters. Small letters become capitals. There are\n"
      << "# big letters only for A to Z, 0 to 9, the blank and ! \" # $ % & ' ( ) * + , - . / :\n"
      << "# ; < = > ? @ (write accented letters without their accent).\n"
      << "# A category name has at most ten characters, and the board shows its first five.\n"
      << "\n"
      << "name: " << name << "\n"
      << "\n"
      << "# The Daily Double cell: column 1 to 6 (the categories, left to right) and\n"
      << "# row 1 to 5 (100 to 500).\n"
      << "daily double: column 3, row 4\n";
  for (int k = 1; k <= boardsource::kCategoryCount; ++k) {
    out << "\n# Category " << k << " of 6, clues from easy (100) to hard (500).\n"
        << "category:\n";
    for (int row = 1; row <= boardsource::kClueCount; ++row) out << row * 100 << ":\n";
  }
  out << "\n# The Final QUIBBLEX clue, written like the others.\n"
      << "final:\n";
  std::cout << out.str();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  pc::GuardStandardStreams("quibblex-boards", 2);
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
      return Key(argv[2], argc == 4 ? argv[3] : DefaultBoardFolder(), argc == 4);
    }
    if (command == "check" && (argc == 2 || argc == 3)) {
      return Check(argc == 3 ? argv[2] : DefaultBoardFolder(), argc == 3);
    }
    if (command == "new" && argc == 3) return New(argv[2]);
  } catch (const std::exception& fault) {
    // Each line of it as a message, a file it names escaped.
    std::istringstream lines(fault.what());
    for (std::string line; std::getline(lines, line);) std::cerr << pc::PrintableName(line) << "\n";
    return 1;
  }
  PrintUsage(std::cerr);
  return 2;
}
