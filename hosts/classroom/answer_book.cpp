// The board sources behind the moderator's responses.
#include "hosts/classroom/answer_book.h"

#include <cctype>

#include "board/boardstore.h"

namespace classroom {

namespace {

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values other than EOF, and a plain char above 127 can
  // be negative, hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The board in `text` when it reads as board `name` (its faults aside: the banners are
// compared before any response is given).
std::optional<boardsource::BoardSource> BoardIn(const std::string& file, const std::string& text,
                                                const std::string& name) {
  static const boardsource::BigLetters bigLetters =
      boardsource::BigLettersOf(game::kBuiltInBoardStore.glyphIndex);
  boardsource::BoardCheck check = boardsource::CheckBoardSource(text, file, "", bigLetters);
  if (Lower(check.board.name) != Lower(name)) return std::nullopt;
  return std::move(check.board);
}

}  // namespace

std::vector<std::string> TeacherBoardFilesOf(const game::StartBoards& boards) {
  std::string folder = boards.folder;
  // The default folder stands in only when neither a folder nor a file was chosen; files named
  // without a folder are read alone.
  if (!boards.folderGiven) folder = boards.files.empty() ? game::DefaultBoardsFolder() : "";
  std::vector<std::string> files =
      folder.empty() ? std::vector<std::string>{} : game::BoardFilesOf(folder);
  files.insert(files.end(), boards.files.begin(), boards.files.end());
  return files;
}

// Searches once per name, ignoring case, and answers from `read_` after that. The pointer outlives
// later searches, because a std::map does not move its entries and nothing here erases one.
const boardsource::BoardSource* AnswerBook::Find(const std::string& board) {
  const std::string key = Lower(board);
  if (key.empty()) return nullptr;
  auto found = read_.find(key);
  if (found == read_.end()) {
    std::optional<boardsource::BoardSource> source;
    for (const BoardSourceText& builtIn : kBuiltInBoardSources) {
      if (Lower(std::string(builtIn.name)) != key) continue;
      source = BoardIn(std::string(builtIn.name) + boardsource::kSourceExtension,
                       std::string(builtIn.text), board);
      // At most one built-in board is tried. If its text does not read under this name, `source`
      // is still empty and the teachers' files get their turn.
      break;
    }
    for (std::size_t i = 0; !source && i < teacherFiles_.size(); ++i) {
      std::string text;
      if (!game::ReadBoardFile(teacherFiles_[i], text).empty()) continue;
      source = BoardIn(teacherFiles_[i], text, board);
    }
    // A failed search is stored too, as an empty optional, so asking again for an unknown name
    // does not reread the files.
    found = read_.emplace(key, std::move(source)).first;
  }
  return found->second ? &*found->second : nullptr;
}

std::string AnswerBook::Response(const std::string& board, int column, int row,
                                 const std::string& banner) {
  const boardsource::BoardSource* source = Find(board);
  if (source == nullptr || column < 1 || column > boardsource::kCategoryCount || row < 1 ||
      row > boardsource::kClueCount) {
    return "";
  }
  const boardsource::Clue& clue = source->categories[column - 1].clues[row - 1];
  // The banners must match exactly, case and blanks included; a mismatch gives the same "" as an
  // unknown board.
  return clue.banner == banner ? clue.response : "";
}

std::string AnswerBook::FinalResponse(const std::string& board, const std::string& banner) {
  const boardsource::BoardSource* source = Find(board);
  if (source == nullptr || source->finalClue.banner != banner) return "";
  return source->finalClue.response;
}

}  // namespace classroom
