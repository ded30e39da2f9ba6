// Reading a board source line by line: the board and every fault, one message a mistake.
#include "board/source/boardsource.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "board/source/advice.h"
#include "board/source/text.h"
#include "board/source/utf8.h"

namespace boardsource {

SourceError::SourceError(const std::string& fileName, int lineNumber, const std::string& reason)
    : std::runtime_error(fileName + (lineNumber > 0 ? ":" + std::to_string(lineNumber) : "") +
                         ": " + reason),
      fileName(fileName),
      lineNumber(lineNumber),
      reason(reason) {}

std::string BoardNameFault(const std::string& name) {
  if (name.empty()) return "the board's name is missing";
  std::size_t at = 0;
  char32_t code = 0;
  while (at < name.size()) {
    const std::size_t start = at;
    const bool decoded = NextCharacter(name, at, code);
    const bool allowed = decoded && ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
                                     (code >= '0' && code <= '9') || code == '_' || code == '-');
    if (allowed) continue;
    const std::string what = !decoded      ? "a byte that is not UTF-8 text"
                             : code == ' ' ? "a blank"
                             : code < 32   ? "a control character"
                                           : "\"" + name.substr(start, at - start) + "\"";
    return "the board's name \"" + name + "\" holds " + what +
           "; a name may hold only letters A to Z, digits, \"_\" and \"-\"";
  }
  if (static_cast<int>(name.size()) > kBoardNameMaxLength) {
    return "the board's name \"" + name + "\" has " + std::to_string(name.size()) +
           " characters; the chooser shows at most " + std::to_string(kBoardNameMaxLength);
  }
  return "";
}

namespace {

std::string ValueName(int row) { return std::to_string(row * 100); }

// Ends the reading of one line with a fault; the parser notes it and goes on with the next.
struct LineFault {
  std::string reason;
};

struct Parser {
  const std::string& fileName;
  const std::string& expectedName;
  const BigLetters& bigLetters;
  BoardSource board;
  std::vector<SourceError> errors;
  int lineNumber = 0;
  bool lineFaulted = false;  // this line has its message already: later faults of it are dropped
  bool haveName = false;
  bool haveDailyDouble = false;
  bool haveFinal = false;
  int categoriesRead = 0;
  int cluesInCategory = 0;
  // The clue lines up to the next "category:" line belong to no category (already reported).
  bool skippingClues = false;

  [[noreturn]] void Fail(const std::string& reason) const { throw LineFault{reason}; }

  void Report(int line, const std::string& reason) {
    errors.emplace_back(fileName, line, reason);
  }

  // A fault of this line that does not stop its reading.
  void Note(const std::string& reason) {
    if (!lineFaulted) Report(lineNumber, reason);
    lineFaulted = true;
  }

  void FinishCategory() {
    if (categoriesRead == 0 || categoriesRead > kCategoryCount || cluesInCategory == kClueCount) {
      return;
    }
    const Category& category = board.categories[categoriesRead - 1];
    Report(category.lineNumber, "the category \"" + category.name + "\" has no " +
                                    ValueName(cluesInCategory + 1) + " clue");
    cluesInCategory = kClueCount;
  }

  void OpenCategory() {
    board.categories[categoriesRead].lineNumber = lineNumber;
    ++categoriesRead;
    cluesInCategory = 0;
    skippingClues = false;
  }

  Clue ReadClue(const std::string& value) const {
    if (value.empty()) {
      Fail("the clue is missing: write the clue, then \"|\" and the expected question");
    }
    std::size_t bar = value.find('|');
    if (bar == std::string::npos) {
      Fail("the clue has no response: write the clue, then \"|\" and the expected question");
    }
    Clue clue;
    clue.lineNumber = lineNumber;
    clue.text = Upper(Trimmed(value.substr(0, bar)));
    clue.response = Trimmed(value.substr(bar + 1));
    std::string fault = CharactersWithoutBigLetters(clue.text, bigLetters);
    if (!fault.empty()) Fail("in the clue, " + fault);
    try {
      clue.banner = LayOutBanner(clue.text);
    } catch (const std::invalid_argument& tooLong) {
      Fail(tooLong.what());
    }
    std::vector<std::string> words = SplitWords(clue.text);
    clue.text.clear();
    for (const std::string& word : words) clue.text += (clue.text.empty() ? "" : " ") + word;
    if (clue.response.empty()) Fail("the expected response is missing after \"|\"");
    fault = ResponseFault(clue.response);
    if (!fault.empty()) Fail(fault);
    if (clue.response.back() != '?') Fail("the expected response must be a question ending in \"?\"");
    if (static_cast<int>(clue.response.size()) > kResponseMaxLength) {
      Fail("the expected response is longer than " + std::to_string(kResponseMaxLength) +
           " characters");
    }
    return clue;
  }

  // "column C, row R", "row R, column C" or "C R": the words decide which number is which.
  void ReadDailyDouble(std::string value) {
    for (char& c : value) {
      if (c == ',') c = ' ';
    }
    const char* kExample = "e.g. \"daily double: column 4, row 2\"";
    const char* what[2] = {"column", "row"};
    const std::vector<std::string> words = SplitWords(value);
    std::string given[2];
    bool named[2] = {false, false};
    std::vector<std::string> unnamed;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string word = Lower(words[i]);
      const int which = word == "column" ? 0 : word == "row" ? 1 : -1;
      if (which < 0) {
        unnamed.push_back(words[i]);
        continue;
      }
      if (named[which]) {
        Fail(std::string("the Daily Double names the ") + what[which] + " twice; " + kExample);
      }
      const bool numberFollows =
          i + 1 < words.size() && Lower(words[i + 1]) != "column" && Lower(words[i + 1]) != "row";
      if (!numberFollows) {
        Fail(std::string("the word \"") + what[which] + "\" needs its number after it; " +
             kExample);
      }
      named[which] = true;
      given[which] = words[++i];
    }
    std::size_t next = 0;
    for (int i = 0; i < 2; ++i) {
      if (!named[i] && next < unnamed.size()) given[i] = unnamed[next++];
      else if (!named[i]) given[i].clear();
    }
    if (next != unnamed.size() || given[0].empty() || given[1].empty()) {
      Fail(std::string("the Daily Double needs a column and a row, ") + kExample);
    }
    const int highest[2] = {kCategoryCount, kClueCount};
    int digits[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      const std::string& n = given[i];
      if (n.size() != 1 || n[0] < '1' || n[0] > '0' + highest[i]) {
        Fail(std::string("the Daily Double ") + what[i] + " \"" + n + "\" names no cell: use 1 to " +
             std::to_string(highest[i]));
      }
      digits[i] = n[0] - '0';
    }
    board.dailyDoubleColumn = digits[0];
    board.dailyDoubleRow = digits[1];
  }

  void ReadClueLine(int row, const std::string& value) {
    if (skippingClues) return;
    if (categoriesRead == 0 || cluesInCategory == kClueCount) {
      const std::string reason =
          categoriesRead == 0
              ? "a clue before the first \"category:\" line"
              : "the category \"" + board.categories[categoriesRead - 1].name +
                    "\" already has its five clues; is a \"category:\" line missing above this one?";
      if (row != 1 || categoriesRead == kCategoryCount) {
        skippingClues = true;
        Fail(reason);
      }
      // A missing category line: the clues that follow make a category without a name.
      Note(reason);
      OpenCategory();
    }
    const int expected = cluesInCategory + 1;
    if (row != expected) {
      Note("expected the " + ValueName(expected) + " clue here, not the " + ValueName(row) +
           " clue");
    }
    // A clue out of order takes the place it names when that is further on, so that the next
    // lines are read in step; a repeated one stands for the clue that was expected.
    cluesInCategory = std::max(row, expected);
    board.categories[categoriesRead - 1].clues[cluesInCategory - 1] = ReadClue(value);
  }

  void ReadLine(std::string line) {
    std::replace(line.begin(), line.end(), '\t', ' ');
    line = Trimmed(line);
    if (line.empty() || line[0] == '#') return;
    const std::string utf8Fault = Utf8Fault(line);
    if (!utf8Fault.empty()) Note(utf8Fault);
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      Fail("a line must start with \"name:\", \"daily double:\", \"category:\", \"100:\" to "
           "\"500:\" or \"final:\"");
    }
    const std::string key = Lower(Trimmed(line.substr(0, colon)));
    const std::string value = Trimmed(line.substr(colon + 1));
    if (key == "name") {
      if (haveName) Fail("the board's name is given twice");
      haveName = true;
      board.name = value;
      board.nameLineNumber = lineNumber;
      const std::string fault = BoardNameFault(value);
      if (!fault.empty()) Fail(fault);
      if (!expectedName.empty() && value != expectedName) {
        Fail("this file names the board \"" + value + "\"; it must be \"" + expectedName + "\"");
      }
    } else if (key == "daily double") {
      if (haveDailyDouble) Fail("the Daily Double is given twice");
      haveDailyDouble = true;
      ReadDailyDouble(value);
    } else if (key == "category") {
      FinishCategory();
      if (categoriesRead >= kCategoryCount) {
        skippingClues = true;
        ++categoriesRead;
        Fail(categoriesRead == kCategoryCount + 1
                 ? "a board has six categories; this is a seventh"
                 : "a board has six categories; this is category " + std::to_string(categoriesRead));
      }
      OpenCategory();
      Category& category = board.categories[categoriesRead - 1];
      category.name = Upper(value);
      if (category.name.empty()) Fail("the category name is missing");
      std::string fault = CharactersWithoutBigLetters(category.name, bigLetters);
      if (!fault.empty()) Fail("in the category name, " + fault);
      if (static_cast<int>(category.name.size()) > kCategoryNameLength) {
        Fail("the category name \"" + category.name + "\" is longer than ten characters");
      }
    } else if (key == "final") {
      if (haveFinal) Fail("the final clue is given twice");
      haveFinal = true;
      board.finalClue = ReadClue(value);
    } else if (key.size() == 3 && key[0] >= '1' && key[0] <= '5' && key.substr(1) == "00") {
      ReadClueLine(key[0] - '0', value);
    } else {
      Fail("unknown line \"" + key + ":\"; expected \"name:\", \"daily double:\", "
           "\"category:\", \"100:\" to \"500:\" or \"final:\"");
    }
  }

  void Finish() {
    FinishCategory();
    if (!haveName) Report(lineNumber, "the board's name is missing (\"name: ...\")");
    if (!haveDailyDouble) {
      Report(lineNumber, "the Daily Double is missing (\"daily double: column C, row R\")");
    }
    if (categoriesRead < kCategoryCount) {
      Report(lineNumber, "the board has " + std::to_string(categoriesRead) +
                             " categories; it needs six");
    }
    if (!haveFinal) Report(lineNumber, "the final clue is missing (\"final: CLUE | RESPONSE?\")");
  }
};

// A fault of the file as a whole that makes reading its lines pointless; empty when none.
std::string WholeFileFault(const std::string& text) {
  if (text.empty()) return "the file is empty; a board file holds a name, six categories and a final";
  if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') ||
                           (text[0] == '\xFE' && text[1] == '\xFF'))) {
    return "the file is saved as UTF-16 (\"Unicode\"); save it as UTF-8";
  }
  if (text.find('\0') != std::string::npos) return "this is not a text file";
  if (text.find('\r') != std::string::npos && text.find('\n') == std::string::npos) {
    return "the lines end in a carriage return only (old Mac line ends); save the file with "
           "Windows or Unix line ends";
  }
  for (const std::string& line : SplitLines(text)) {
    const std::string trimmed = Trimmed(line);
    if (!trimmed.empty() && trimmed[0] != '#') return "";
  }
  return "the file holds only blank lines and comments; a board file holds a name, six "
         "categories and a final";
}

}  // namespace

BoardCheck CheckBoardSource(const std::string& text, const std::string& fileName,
                            const std::string& expectedName, const BigLetters& bigLetters) {
  Parser parser{fileName, expectedName, bigLetters, {}, {}};
  parser.board.fileName = fileName;
  const std::string kByteOrderMark = "\xEF\xBB\xBF";
  const std::string body = text.rfind(kByteOrderMark, 0) == 0 ? text.substr(3) : text;
  const std::string wholeFault = WholeFileFault(body);
  if (!wholeFault.empty()) {
    parser.Report(0, wholeFault);
    return {parser.board, parser.errors};
  }
  for (const std::string& line : SplitLines(body)) {
    ++parser.lineNumber;
    parser.lineFaulted = false;
    try {
      parser.ReadLine(line);
    } catch (const LineFault& fault) {
      if (!parser.lineFaulted) parser.Report(parser.lineNumber, fault.reason);
    }
  }
  parser.Finish();
  std::stable_sort(parser.errors.begin(), parser.errors.end(),
                   [](const SourceError& a, const SourceError& b) {
                     return a.lineNumber < b.lineNumber;
                   });
  return {parser.board, parser.errors};
}

BoardSource ParseBoardSource(const std::string& text, const std::string& fileName,
                             const std::string& expectedName, const BigLetters& bigLetters) {
  BoardCheck check = CheckBoardSource(text, fileName, expectedName, bigLetters);
  if (!check.errors.empty()) throw check.errors.front();
  return check.board;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

BoardSource LoadBoardSource(const std::string& folder, const std::string& name,
                            const BigLetters& bigLetters) {
  const std::string path = folder + "/" + name + kSourceExtension;
  return ParseBoardSource(ReadWholeFile(path), path, name, bigLetters);
}

}  // namespace boardsource
