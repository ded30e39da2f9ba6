// The page's teachers' boards: the page asks here whether the game takes a file the teacher adds
// (its name and size, by the desktop game's rules and words); the board files the page keeps in
// the browser's storage are checked and installed after the eight built-in boards when the game
// starts and whenever the teacher adds or removes one; what was left out, and why, goes back to
// the page, which shows it beside the game. The page also asks here for the printable answer key
// of a stored file, and of each of the eight built-in boards (their sources are in the page, in
// the folder /boards, read as `quibblex-boards key NAME` reads them).
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/teacherboards.h"

namespace {

// The page's stored board files, byte for byte (the page hands over malloc'd copies).
EM_JS(int, qx_board_count, (), { return QX.boards.count(); });
EM_JS(char*, qx_board_name, (int index), {
  const name = QX.boards.fileName(index);
  const size = lengthBytesUTF8(name) + 1;
  const at = _malloc(size);
  stringToUTF8(name, at, size);
  return at;
});
EM_JS(unsigned char*, qx_board_bytes, (int index, int* length), {
  const bytes = QX.boards.bytes(index);
  const at = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, at);
  HEAP32[length >> 2] = bytes.length;
  return at;
});
EM_JS(void, qx_boards_report, (const char* names, const char* errors), {
  QX.boards.report(UTF8ToString(names), UTF8ToString(errors));
});
EM_JS(void, qx_answer_key, (int index, const char* text, int isError), {
  QX.boards.showAnswerKey(index, UTF8ToString(text), isError !== 0);
});
EM_JS(void, qx_builtin_answer_key, (const char* board, const char* text, int isError), {
  QX.boards.showAnswerKey(-1, UTF8ToString(text), isError !== 0, UTF8ToString(board));
});

game::BoardFileText StoredBoard(int index) {
  game::BoardFileText file;
  char* name = qx_board_name(index);
  file.file = name;
  std::free(name);
  int length = 0;
  unsigned char* bytes = qx_board_bytes(index, &length);
  file.text.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  std::free(bytes);
  return file;
}

// "FILE: reason" when the game does not take a file of that name and size as a board file.
std::string FileFault(const std::string& file, double bytes) {
  std::string fault = game::BoardFileNameFault(file);
  if (fault.empty() && bytes > 0) {
    const std::string size = game::BoardFileSizeFault(static_cast<std::uintmax_t>(bytes));
    if (!size.empty()) fault = file + ": " + size;
  }
  return fault;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return joined;
}

// `text` as a JSON string.
std::string Json(const std::string& text) {
  std::string quoted = "\"";
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20) {
      static const char* hex = "0123456789abcdef";
      quoted += "\\u00";
      quoted += hex[c >> 4];
      quoted += hex[c & 15];
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

}  // namespace

extern "C" {

// The editor's board, `text` as file `name`, checked as the game checks a teacher's board:
// a JSON list of [line, reason, whole message], line 0 for a fault of the whole file.
EMSCRIPTEN_KEEPALIVE const char* qx_editor_check(const char* name, const char* text) {
  static std::string json;
  const std::string file = name;
  const game::TeacherBoardsReport report = game::CheckTeacherBoardTexts({{file, text}});
  json = "[";
  for (const std::string& error : report.errors) {
    int line = 0;
    std::string reason = error;
    if (error.compare(0, file.size() + 1, file + ":") == 0) {
      reason = error.substr(file.size() + 1);
      std::size_t digits = 0;
      while (digits < reason.size() && reason[digits] >= '0' && reason[digits] <= '9') ++digits;
      if (digits > 0 && reason.compare(digits, 2, ": ") == 0) {
        line = std::atoi(reason.substr(0, digits).c_str());
        reason = reason.substr(digits + 2);
      } else if (reason.compare(0, 1, " ") == 0) {
        reason = reason.substr(1);
      }
    }
    if (json.size() > 1) json += ",";
    json += "[" + std::to_string(line) + "," + Json(reason) + "," + Json(error) + "]";
  }
  json += "]";
  return json.c_str();
}

// The 30 characters (three lines of ten) the big letters show for the clue in `column` (1-6)
// and `row` (1-5) of the editor's board `text`, or for the Final when `column` is 0: as the game
// lays it out from the same file. Empty when that clue cannot be shown.
EMSCRIPTEN_KEEPALIVE const char* qx_editor_banner(const char* name, const char* text, int column,
                                                  int row) {
  static std::string banner;
  const boardsource::BoardCheck check = game::ReadTeacherBoardText({name, text});
  const boardsource::Clue& clue =
      column == 0 ? check.board.finalClue
                  : check.board.categories[static_cast<std::size_t>((column - 1) % 6)]
                        .clues[static_cast<std::size_t>((row - 1) % 5)];
  banner = clue.banner;
  return banner.c_str();
}

// The answer key of the editor's board, the text `quibblex-boards key` prints, or every reason
// it cannot be played (then `isError` is set).
EMSCRIPTEN_KEEPALIVE const char* qx_editor_answer_key(const char* name, const char* text,
                                                      int* isError) {
  static std::string key;
  try {
    key = game::AnswerKeyOfText({name, text});
    *isError = 0;
  } catch (const game::BoardFileError& error) {
    key = Lines(error.errors);
    *isError = 1;
  }
  return key.c_str();
}

// Board file `text` read into the editor's fields as well as the game reads it, as JSON.
EMSCRIPTEN_KEEPALIVE const char* qx_editor_read(const char* name, const char* text) {
  static std::string json;
  const boardsource::BoardCheck check = game::ReadTeacherBoardText({name, text});
  const boardsource::BoardSource& board = check.board;
  json = "{\"name\":" + Json(board.name) +
         ",\"dd\":[" + std::to_string(board.dailyDoubleColumn) + "," +
         std::to_string(board.dailyDoubleRow) + "],\"categories\":[";
  for (int c = 0; c < boardsource::kCategoryCount; ++c) {
    const boardsource::Category& category = board.categories[c];
    json += std::string(c ? "," : "") + "{\"name\":" + Json(category.name) + ",\"clues\":[";
    for (int r = 0; r < boardsource::kClueCount; ++r) {
      json += std::string(r ? "," : "") + "[" + Json(category.clues[r].text) + "," +
              Json(category.clues[r].response) + "]";
    }
    json += "]}";
  }
  json += "],\"final\":[" + Json(board.finalClue.text) + "," + Json(board.finalClue.response) +
          "],\"faults\":" + std::to_string(check.errors.size()) + "}";
  return json.c_str();
}


// Why the game does not take file `name` of `bytes` bytes as a board file ("NAME: reason"), or
// "" when it does.
EMSCRIPTEN_KEEPALIVE const char* qx_board_file_fault(const char* name, double bytes) {
  static std::string fault;
  fault = FileFault(name, bytes);
  return fault.c_str();
}

// Checks and installs the stored boards in place of the set before, and reports to the page.
// A stored file the game would not take now is left out with the reason.
EMSCRIPTEN_KEEPALIVE void qx_install_boards() {
  std::vector<game::BoardFileText> files;
  std::vector<std::string> refused;
  const int count = qx_board_count();
  for (int i = 0; i < count; ++i) {
    game::BoardFileText file = StoredBoard(i);
    const std::string fault = FileFault(file.file, static_cast<double>(file.text.size()));
    if (fault.empty()) files.push_back(std::move(file));
    else refused.push_back(fault);
  }
  game::TeacherBoardsReport report = game::LoadTeacherBoardTexts(files);
  report.errors.insert(report.errors.begin(), refused.begin(), refused.end());
  qx_boards_report(Lines(report.boardNames).c_str(), Lines(report.errors).c_str());
}

// The answer key of stored file `index`, or every reason it cannot be played.
EMSCRIPTEN_KEEPALIVE void qx_make_answer_key(int index) {
  if (index < 0 || index >= qx_board_count()) return;
  try {
    qx_answer_key(index, game::AnswerKeyOfText(StoredBoard(index)).c_str(), 0);
  } catch (const game::BoardFileError& error) {
    qx_answer_key(index, Lines(error.errors).c_str(), 1);
  }
}

// The name of built-in board `index` (0-7), or "".
EMSCRIPTEN_KEEPALIVE const char* qx_builtin_board_name(int index) {
  return index >= 0 && index < game::kBoardCount ? game::kBuiltInBoardNames[index] : "";
}

// The answer key of built-in board `index` from its source in the page, or why there is none.
EMSCRIPTEN_KEEPALIVE void qx_make_builtin_answer_key(int index) {
  if (index < 0 || index >= game::kBoardCount) return;
  const char* name = game::kBuiltInBoardNames[index];
  const std::string file = std::string("/boards/") + name + ".board";
  std::string text;
  const std::string readFault = game::ReadBoardFile(file, text);
  if (!readFault.empty()) {
    qx_builtin_answer_key(name, (file + ": " + readFault + "\n").c_str(), 1);
    return;
  }
  try {
    qx_builtin_answer_key(name, game::BuiltInAnswerKeyOfText(index, text, file).c_str(), 0);
  } catch (const std::exception& error) {
    qx_builtin_answer_key(name, (std::string(error.what()) + "\n").c_str(), 1);
  }
}

}  // extern "C"
