// The expected responses for the moderator's phone, found as the printed answer key finds them:
// in the board's source file. The built-in boards' sources are built into the program; a
// teacher's board is read from the board files the game read at start. A response is given
// only when the clue the game shows is the clue of that source, so a file changed since the
// start never shows the wrong response. Used on the server's thread, never the game's.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/source/boardsource.h"
#include "board/teacherboards.h"

namespace classroom {

struct BoardSourceText {
  std::string_view name;
  std::string_view text;
};
// The built-in boards' source files, as the build found them.
extern const std::vector<BoardSourceText> kBuiltInBoardSources;

// The teachers' board files a start reads: the chosen folder's files, then the files named.
std::vector<std::string> TeacherBoardFilesOf(const game::StartBoards& boards);

class AnswerBook {
 public:
  explicit AnswerBook(std::vector<std::string> teacherFiles = {})
      : teacherFiles_(std::move(teacherFiles)) {}

  // The expected response of the clue in `column`, `row` (from 1) of board `board`, whose
  // 30-character banner as the game shows it is `banner`; "" when it is not known.
  std::string Response(const std::string& board, int column, int row, const std::string& banner);
  // The same for the board's Final.
  std::string FinalResponse(const std::string& board, const std::string& banner);

 private:
  const boardsource::BoardSource* Find(const std::string& board);
  std::vector<std::string> teacherFiles_;
  std::map<std::string, std::optional<boardsource::BoardSource>> read_;  // by lower-case name
};

}  // namespace classroom
