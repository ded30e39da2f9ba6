// The page's teachers' boards: the page asks here whether the game takes a file the teacher adds
// (its name and size, by the desktop game's rules and words); the board files the page keeps in
// the browser's storage are checked and installed after the eight built-in boards when the game
// starts and whenever the teacher adds or removes one; what was left out, and why, goes back to
// the page, which shows it beside the game. The page also asks here for the printable answer key
// of a stored file.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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

BoardFileText StoredBoard(int index) {
  BoardFileText file;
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
  std::string fault = BoardFileNameFault(file);
  if (fault.empty() && bytes > 0) {
    const std::string size = BoardFileSizeFault(static_cast<std::uintmax_t>(bytes));
    if (!size.empty()) fault = file + ": " + size;
  }
  return fault;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return joined;
}

}  // namespace

extern "C" {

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
  std::vector<BoardFileText> files;
  std::vector<std::string> refused;
  const int count = qx_board_count();
  for (int i = 0; i < count; ++i) {
    BoardFileText file = StoredBoard(i);
    const std::string fault = FileFault(file.file, static_cast<double>(file.text.size()));
    if (fault.empty()) files.push_back(std::move(file));
    else refused.push_back(fault);
  }
  TeacherBoardsReport report = LoadTeacherBoardTexts(files);
  report.errors.insert(report.errors.begin(), refused.begin(), refused.end());
  qx_boards_report(Lines(report.boardNames).c_str(), Lines(report.errors).c_str());
}

// The answer key of stored file `index`, or every reason it cannot be played.
EMSCRIPTEN_KEEPALIVE void qx_make_answer_key(int index) {
  if (index < 0 || index >= qx_board_count()) return;
  try {
    qx_answer_key(index, AnswerKeyOfText(StoredBoard(index)).c_str(), 0);
  } catch (const BoardFileError& error) {
    qx_answer_key(index, Lines(error.errors).c_str(), 1);
  }
}

}  // extern "C"
