// The teachers' own boards, read at run time from board source files: checked with the same
// rules and messages as the built-in boards, installed after the eight in the chooser (sorted by
// name), and the bad ones left out with a message naming the file, line and reason. Also the
// desktop program's start-up reading of its boards folder and the answer key of a board file.
#pragma once
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/source/boardsource.h"

namespace game {

// Reads board file `file` into `text` with the game's guards: only a plain file is opened (a
// pipe would wait for a writer, a device never end), and no more than one byte past the
// largest board file is read, whatever its size said. The reason it cannot be read, or "".
std::string ReadBoardFile(const std::string& file, std::string& text);

// Every "*.board" entry of `folder`, as "folder/NAME.board", sorted by name. A folder entry
// named X.board is listed too, so that it gets its own error. A folder that does not exist or
// cannot be read gives an empty list.
std::vector<std::string> BoardFilesOf(const std::string& folder);

// Why the game would not read `file` as a board file for its name alone, with the name to give
// it ("FILE: the game reads only files whose names end in ...; rename the file to X.board"), or
// "" when its name ends in ".board". Editors add ".txt", and old systems write ".BOARD".
std::string BoardFileNameFault(const std::string& file);
// Why a file of `bytes` bytes is no board file ("the file has N bytes, far too many for a
// board ..."), or "" when a board file may be that big.
std::string BoardFileSizeFault(std::uintmax_t bytes);
// That message for every entry of `folder` whose name holds ".board" in any letter case but does
// not end in ".board" (e.g. "Quiz.board.txt", "QUIZ.BOARD"): files a teacher meant as boards.
std::vector<std::string> MisnamedBoardFilesOf(const std::string& folder);

struct TeacherBoardsReport {
  std::vector<std::string> boardNames;  // the boards added, in chooser order
  std::vector<std::string> errors;      // "FILE:LINE: reason" or "FILE: reason", in file order
  std::string folderFault;  // the start's folder is missing, no folder or unreadable: why
};

// A board file's name (as it is to be named in messages) and its contents.
struct BoardFileText {
  std::string file;
  std::string text;
};

// Reads and checks the files in the order given and installs the good ones after the eight
// built-in boards, sorted by name, in place of any earlier set; bad ones are left out. A name
// already used by a built-in board or an earlier file (letter case aside) is refused, and so are
// the boards past the kMaxExtraBoards-th good one. Never throws for a bad file.
TeacherBoardsReport LoadTeacherBoards(const std::vector<std::string>& files);
// The same for files already read (the browser keeps them in its own storage).
TeacherBoardsReport LoadTeacherBoardTexts(const std::vector<BoardFileText>& files);
// The checks of LoadTeacherBoards alone: nothing is installed.
TeacherBoardsReport CheckTeacherBoards(const std::vector<std::string>& files);
// The same for files already read (the page's board editor checks its board as it is typed).
TeacherBoardsReport CheckTeacherBoardTexts(const std::vector<BoardFileText>& files);
// One board file read as well as it can be, with every fault (the editor opens files this way).
boardsource::BoardCheck ReadTeacherBoardText(const BoardFileText& file);

// The boards folder of the desktop game: $XDG_DATA_HOME/quibblex/boards, or
// ~/.local/share/quibblex/boards when XDG_DATA_HOME is unset (empty when neither is known).
std::string DefaultBoardsFolder();

// A board file that cannot be played: what() holds every error line, one per line.
struct BoardFileError : std::runtime_error {
  explicit BoardFileError(const std::vector<std::string>& errors);
  std::vector<std::string> errors;
};

// The printable answer key of a board source file, the text `quibblex-boards key FILE` prints.
// The file is checked as the game checks a teacher's board (its name must not be a built-in
// board's); throws BoardFileError with every error when it would be left out.
std::string AnswerKeyOfFile(const std::string& file);
std::string AnswerKeyOfText(const BoardFileText& file);
// The printable answer key of built-in board `index` (0-7) from its source `text` (file `file`),
// the text `quibblex-boards key NAME` prints. Throws boardsource::SourceError for a fault.
std::string BuiltInAnswerKeyOfText(int index, const std::string& text, const std::string& file);

// ---- The desktop program's start -----------------------------------------------------------

// Which boards the desktop program reads at start: the files of `folder` (the default boards
// folder unless --boards named one) and the board files named on the command line. With board
// files named and no --boards, only those files are read.
struct StartBoards {
  std::string folder;
  bool folderGiven = false;
  std::vector<std::string> files;
  bool writeErrorsFile = true;  // false: the report goes to the terminal only
};

// Where the start-up writes its report of the boards left out: boards-errors.txt beside the
// default boards folder ($XDG_DATA_HOME/quibblex/boards-errors.txt), whichever boards were read.
std::string BoardsErrorsFile();

// The checks of LoadStartBoards alone, as the game would judge the same start: the folder's
// faults, its misnamed files and every board left out. Nothing is installed or written.
TeacherBoardsReport CheckStartBoards(const StartBoards& boards);

// The board file of `folder` whose board is named `name` (letter case aside), read with the
// game's guards; empty when there is none.
std::string TeacherBoardFileNamed(const std::string& folder, const std::string& name);

// Reads and installs the start-up boards. Every board left out is told on `messages` (the
// terminal) and in BoardsErrorsFile(), which is rewritten at each start; a missing default
// folder is not an error, and nothing is written when no board file was read and there is
// nothing to tell.
TeacherBoardsReport LoadStartBoards(const StartBoards& boards, std::ostream& messages);

}  // namespace game
