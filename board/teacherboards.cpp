// The teachers' own boards: board source files read at run time, checked with the board-source
// rules against the big letters the game has, installed after the eight built-in boards, and the
// desktop start-up that reads the boards folder and reports the boards left out.
#include "board/teacherboards.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <cstring>
#include <system_error>

#include "board/board.h"
#include "board/boardstore.h"
#include "board/source/boardsource.h"
#include "pc/printablename.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// A board source is a few kilobytes; anything far bigger is not one.
constexpr std::uintmax_t kMaxBoardFileBytes = 256 * 1024;

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

struct CheckedBoards {
  TeacherBoardsReport report;
  std::vector<boardsource::BoardSource> boards;  // the good ones, in chooser order
};

const boardsource::BigLetters& GameBigLetters() {
  static const boardsource::BigLetters letters =
      boardsource::BigLettersOf(kBuiltInBoardStore.glyphIndex);
  return letters;
}

// Checks board files one at a time, as they are read, keeping only the boards that can be
// played: a file's text is let go once it is checked.
class BoardChecker {
 public:
  BoardChecker() {
    for (int b = 0; b < kBoardCount; ++b) namedBy_[Lower(kBuiltInBoardNames[b])] = "";
  }

  // One file: its text, or why it could not be read.
  void Add(const std::string& realFile, const std::string& text, const std::string& readFault) {
    const std::string file = pc::PrintableName(realFile);  // as messages name it
    // Two files whose names differ only in letter case are one file on many computers.
    const auto [sameName, isNewFile] = fileNamed_.emplace(Lower(realFile), file);
    if (!isNewFile) {
      checked_.report.errors.push_back(
          file + ": another board file, " + fs::path(sameName->second).filename().string() +
          ", has the same name but for small and capital letters (one file on Windows and "
          "macOS); keep one of the two: delete or rename the other");
      return;
    }
    if (!readFault.empty()) {
      checked_.report.errors.push_back(file + ": " + readFault);
      return;
    }
    boardsource::BoardCheck check =
        boardsource::CheckBoardSource(text, file, "", GameBigLetters());
    const std::string& name = check.board.name;
    const bool nameGood = boardsource::BoardNameFault(name).empty();
    if (nameGood) {
      const auto earlier = namedBy_.find(Lower(name));
      if (earlier != namedBy_.end()) {
        const std::string user = earlier->second.empty() ? "a built-in board" : earlier->second;
        check.errors.emplace_back(file, check.board.nameLineNumber,
                                  "the name \"" + name + "\" is already used by " + user +
                                      "; choose another name");
      }
    }
    if (check.errors.empty() &&
        static_cast<int>(checked_.boards.size()) == kMaxExtraBoards) {
      check.errors.emplace_back(file, 0,
                                "left out: at most " + std::to_string(kMaxExtraBoards) +
                                    " boards of your own fit after the eight built-in ones");
    }
    std::stable_sort(check.errors.begin(), check.errors.end(),
                     [](const auto& a, const auto& b) { return a.lineNumber < b.lineNumber; });
    for (const auto& error : check.errors) checked_.report.errors.push_back(error.what());
    // Only a board that can be played takes its name: a corrected copy of a broken board
    // is not kept out by it.
    if (check.errors.empty()) {
      namedBy_.emplace(Lower(name), file);
      checked_.boards.push_back(std::move(check.board));
    }
  }

  CheckedBoards Finish() {
    std::sort(checked_.boards.begin(), checked_.boards.end(),
              [](const auto& a, const auto& b) { return Lower(a.name) < Lower(b.name); });
    for (const auto& board : checked_.boards) checked_.report.boardNames.push_back(board.name);
    return std::move(checked_);
  }

 private:
  CheckedBoards checked_;
  std::map<std::string, std::string> namedBy_;    // lower-case name -> the first file naming it
  std::map<std::string, std::string> fileNamed_;  // lower-case file name -> the file
};

CheckedBoards CheckFiles(const std::vector<std::string>& files) {
  BoardChecker checker;
  for (const std::string& file : files) {
    std::string text;
    const std::string readFault = ReadBoardFile(file, text);
    checker.Add(file, text, readFault);
  }
  return checker.Finish();
}

CheckedBoards CheckTexts(const std::vector<BoardFileText>& files) {
  BoardChecker checker;
  for (const BoardFileText& file : files) checker.Add(file.file, file.text, "");
  return checker.Finish();
}

BoardResponses ResponsesOf(const boardsource::BoardSource& board) {
  BoardResponses responses;
  for (int column = 0; column < boardsource::kCategoryCount; ++column) {
    for (int row = 0; row < boardsource::kClueCount; ++row) {
      responses.clues[column][row] = board.categories[column].clues[row].response;
    }
  }
  responses.final = board.finalClue.response;
  return responses;
}

TeacherBoardsReport Install(const CheckedBoards& checked) {
  std::vector<ExtraBoard> extra;
  for (const auto& board : checked.boards) {
    extra.push_back({board.name, boardsource::BuildBoardRecord(board), ResponsesOf(board)});
  }
  InstallExtraBoards(extra);
  return checked.report;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// The names of a folder's entries, hidden ones left out, sorted; none when it cannot be read.
std::vector<std::string> EntryNamesOf(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return {};
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (!name.empty() && name[0] != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Puts `text` in `file` through a new file in the same folder renamed over it, so that the file
// holds the old text or the new one whole, never a part of either, and a write that fails keeps
// the old one. A symbolic link at `file` is refused and left as it is: it is never followed. The
// reason it was not written, or "".
std::string ReplaceFileText(const std::string& file, const std::string& text) {
  struct stat info;
  if (::lstat(file.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) return "it is a symbolic link, which is not followed";
    if (!S_ISREG(info.st_mode)) return "it is not a plain file";
  }
  std::string temporary = file + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return std::strerror(errno);
  // mkstemp makes the file for its owner alone; the report is as readable as any new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  std::string fault;
  if (::fchmod(fd, 0666 & ~mask) != 0) fault = std::strerror(errno);
  for (std::size_t done = 0; fault.empty() && done < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) fault = wrote < 0 ? std::strerror(errno) : "nothing could be written";
    if (wrote > 0) done += static_cast<std::size_t>(wrote);
  }
  if (fault.empty() && ::fsync(fd) != 0) fault = std::strerror(errno);
  if (::close(fd) != 0 && fault.empty()) fault = std::strerror(errno);
  if (fault.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) fault = std::strerror(errno);
  if (!fault.empty()) ::unlink(temporary.c_str());
  return fault;
}

}  // namespace

std::string ReadBoardFile(const std::string& file, std::string& text) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (error && error != std::errc::no_such_file_or_directory) return "the file cannot be read";
  if (!fs::exists(status)) return "there is no such file";
  if (fs::is_directory(status)) return "this is a folder, not a board file";
  if (!fs::is_regular_file(status)) return "this is not a plain file";
  const std::uintmax_t bytes = fs::file_size(file, error);
  if (!error && !BoardFileSizeFault(bytes).empty()) return BoardFileSizeFault(bytes);
  std::ifstream in(file, std::ios::binary);
  if (!in) return "the file cannot be read";
  text.assign(kMaxBoardFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return "the file cannot be read";
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxBoardFileBytes) {
    text.clear();
    return "the file has more than " + std::to_string(kMaxBoardFileBytes) +
           " bytes, far too many for a board (a board file has a few thousand)";
  }
  return "";
}

std::vector<std::string> BoardFilesOf(const std::string& folder) {
  std::vector<std::string> files;
  for (const std::string& name : EntryNamesOf(folder)) {
    if (BoardFileNameFault(name).empty()) files.push_back((fs::path(folder) / name).string());
  }
  return files;
}

std::string BoardFileSizeFault(std::uintmax_t bytes) {
  if (bytes <= kMaxBoardFileBytes) return "";
  return "the file has " + std::to_string(bytes) +
         " bytes, far too many for a board (a board file has a few thousand)";
}

std::string BoardFileNameFault(const std::string& file) {
  const std::string name = fs::path(file).filename().string();
  const std::string extension = boardsource::kSourceExtension;
  if (name.size() > extension.size() &&
      name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
    return "";
  }
  // What comes before its ".board" in any letter case, or before its last dot.
  std::size_t end = Lower(name).find(extension);
  if (end == std::string::npos || end == 0) end = name.rfind('.');
  if (end == std::string::npos || end == 0) end = name.size();
  return pc::PrintableName(file) +
         ": the game reads only files whose names end in \".board\"; rename the file to " +
         pc::PrintableName(name.substr(0, end)) + extension;
}

std::vector<std::string> MisnamedBoardFilesOf(const std::string& folder) {
  std::vector<std::string> faults;
  for (const std::string& name : EntryNamesOf(folder)) {
    if (Lower(name).find(boardsource::kSourceExtension) != std::string::npos &&
        !BoardFileNameFault(name).empty()) {
      faults.push_back(BoardFileNameFault((fs::path(folder) / name).string()));
    }
  }
  return faults;
}

TeacherBoardsReport LoadTeacherBoards(const std::vector<std::string>& files) {
  return Install(CheckFiles(files));
}

TeacherBoardsReport LoadTeacherBoardTexts(const std::vector<BoardFileText>& files) {
  return Install(CheckTexts(files));
}

TeacherBoardsReport CheckTeacherBoards(const std::vector<std::string>& files) {
  return CheckFiles(files).report;
}

TeacherBoardsReport CheckTeacherBoardTexts(const std::vector<BoardFileText>& files) {
  return CheckTexts(files).report;
}

boardsource::BoardCheck ReadTeacherBoardText(const BoardFileText& file) {
  return boardsource::CheckBoardSource(file.text, file.file, "", GameBigLetters());
}

std::string DefaultBoardsFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is not valid and is ignored.
  if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/quibblex/boards";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/quibblex/boards";
  return "";
}

BoardFileError::BoardFileError(const std::vector<std::string>& errors)
    : std::runtime_error(JoinedLines(errors)), errors(errors) {}

std::string AnswerKeyOfText(const BoardFileText& file) {
  const CheckedBoards checked = CheckTexts({file});
  if (!checked.report.errors.empty()) throw BoardFileError(checked.report.errors);
  const boardsource::BoardSource& board = checked.boards.front();
  return boardsource::AnswerKeyText(
      board, board.name + " (from " + pc::PrintableName(fs::path(file.file).filename().string()) +
                 ", after the eight built-in boards in the chooser)");
}

std::string BuiltInAnswerKeyOfText(int index, const std::string& text, const std::string& file) {
  const boardsource::BoardSource board =
      boardsource::ParseBoardSource(text, file, kBuiltInBoardNames[index], GameBigLetters());
  return boardsource::AnswerKeyText(board, std::string(kBuiltInBoardNames[index]) + " (number " +
                                               std::to_string(index + 1) + " in the chooser)");
}

std::string AnswerKeyOfFile(const std::string& file) {
  std::string text;
  const std::string readFault = ReadBoardFile(file, text);
  if (!readFault.empty()) throw BoardFileError({pc::PrintableName(file) + ": " + readFault});
  return AnswerKeyOfText({file, text});
}

// ---- The desktop program's start -----------------------------------------------------------

std::string BoardsErrorsFile() {
  const std::string folder = DefaultBoardsFolder();
  if (folder.empty()) return "";
  return (fs::path(folder).parent_path() / "boards-errors.txt").string();
}

namespace {

// The boards a start reads, checked one file at a time as the game checks them: the folder's
// faults and misnamed files first, then every file's. `folder` and `files` are set to what was
// read.
CheckedBoards CheckStart(const StartBoards& boards, std::string& folder,
                         std::vector<std::string>& files) {
  std::vector<std::string> folderErrors;
  std::string folderFault;
  folder = boards.folder;
  if (!boards.folderGiven) folder = boards.files.empty() ? DefaultBoardsFolder() : "";
  files.clear();
  if (!folder.empty()) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    const bool missing = status.type() == fs::file_type::not_found;
    if (error && !missing) {
      folderErrors.push_back(pc::PrintableName(folder) + ": the folder cannot be read");
      folderFault = folderErrors.back();
    } else if (fs::is_directory(status)) {
      fs::directory_iterator readable(folder, error);
      if (error) folderErrors.push_back(pc::PrintableName(folder) + ": the folder cannot be read");
      if (error) folderFault = folderErrors.back();
      files = BoardFilesOf(folder);
      for (const std::string& fault : MisnamedBoardFilesOf(folder)) folderErrors.push_back(fault);
    } else if (boards.folderGiven) {
      folderErrors.push_back(pc::PrintableName(folder) + (missing ? ": there is no such folder"
                                               : ": this is not a folder"));
      folderFault = folderErrors.back();
    } else if (!missing) {
      // The default boards folder is a file: no board of the teacher's would ever be read.
      folderErrors.push_back(pc::PrintableName(folder) + ": this is a file, not a folder; the game reads your "
                                      "boards from a folder of this name: rename the file and "
                                      "make the folder");
    }
  }
  files.insert(files.end(), boards.files.begin(), boards.files.end());
  CheckedBoards checked = CheckFiles(files);
  checked.report.errors.insert(checked.report.errors.begin(), folderErrors.begin(),
                               folderErrors.end());
  checked.report.folderFault = folderFault;
  return checked;
}

}  // namespace

TeacherBoardsReport CheckStartBoards(const StartBoards& boards) {
  std::string folder;
  std::vector<std::string> files;
  return CheckStart(boards, folder, files).report;
}

std::string TeacherBoardFileNamed(const std::string& folder, const std::string& name) {
  // The board the game plays under that name, else the first file naming it (for its errors).
  std::string broken;
  for (const std::string& file : BoardFilesOf(folder)) {
    std::string text;
    if (!ReadBoardFile(file, text).empty()) continue;
    const boardsource::BoardCheck check =
        boardsource::CheckBoardSource(text, file, "", GameBigLetters());
    if (Lower(check.board.name) != Lower(name)) continue;
    if (check.errors.empty()) return file;
    if (broken.empty()) broken = file;
  }
  return broken;
}

TeacherBoardsReport LoadStartBoards(const StartBoards& boards, std::ostream& messages) {
  std::string folder;
  std::vector<std::string> files;
  TeacherBoardsReport report = Install(CheckStart(boards, folder, files));
  std::error_code error;

  const std::string errorsFile = BoardsErrorsFile();
  if (!report.errors.empty()) {
    messages << "quibblex: boards left out of the chooser:\n";
    for (const std::string& line : report.errors) messages << "  " << line << "\n";
  }
  if (errorsFile.empty() || !boards.writeErrorsFile) return report;
  // No teachers' boards: nothing to tell, and the game writes nothing.
  if (files.empty() && report.errors.empty()) return report;
  const fs::path dataFolder = fs::path(errorsFile).parent_path();
  if (report.errors.empty() && !fs::is_directory(dataFolder, error)) return report;
  fs::create_directories(dataFolder, error);
  std::ostringstream out;
  out << "QUIBBLEX: the boards read when the game started last (rewritten at every start)\n"
      << "Read from: ";
  std::string sources = folder.empty() ? "" : "the folder " + pc::PrintableName(folder);
  for (const std::string& file : boards.files) {
    sources += (sources.empty() ? "" : ", ") + pc::PrintableName(file);
  }
  out << (sources.empty() ? "no boards folder" : sources) << "\n\n";
  if (report.errors.empty()) {
    out << "No board was left out.\n";
  } else {
    out << "Left out of the chooser:\n";
    for (const std::string& line : report.errors) out << line << "\n";
  }
  out << "\nIn the chooser after the eight built-in boards: ";
  if (report.boardNames.empty()) out << "none";
  for (std::size_t i = 0; i < report.boardNames.size(); ++i) {
    out << (i ? ", " : "") << report.boardNames[i];
  }
  out << "\n";
  const std::string fault = ReplaceFileText(errorsFile, out.str());
  if (!fault.empty()) {
    messages << "quibblex: " << pc::PrintableName(errorsFile) << " cannot be written (" << fault
             << ")\n";
  } else if (!report.errors.empty()) {
    messages << "(this list is also in " << pc::PrintableName(errorsFile) << ")\n";
  }
  return report;
}

}  // namespace game
