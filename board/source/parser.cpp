// Reading a board source line by line: the board and every fault, one message a mistake.
#include "board/source/boardsource.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "board/source/advice.h"
#include "board/source/text.h"
#include "board/source/utf8.h"

namespace boardsource {

namespace {

// "U+00A0": how a message names a character that cannot be seen.
std::string CodePoint(char32_t code) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (int shift = code > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) digits += kHex[(code >> shift) & 15];
  return "U+" + digits;
}

// A reason as it may be printed: a control character that slipped into a quote is named by its
// code point instead of being sent raw to the terminal or the errors file.
std::string Printable(const std::string& reason) {
  std::string printable;
  for (char c : reason) {
    const unsigned char byte = static_cast<unsigned char>(c);
    printable += byte < 32 || byte == 127 ? CodePoint(byte) : std::string(1, c);
  }
  return printable;
}

}  // namespace

SourceError::SourceError(const std::string& fileName, int lineNumber, const std::string& reason)
    : std::runtime_error(fileName + (lineNumber > 0 ? ":" + std::to_string(lineNumber) : "") +
                         ": " + Printable(reason)),
      fileName(fileName),
      lineNumber(lineNumber),
      reason(Printable(reason)) {}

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

// "300", "300 or 500", "200, 300 or 500".
std::string ValueList(const std::vector<int>& rows) {
  std::string list;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == rows.size() ? " or " : ", ") + ValueName(rows[i]);
  }
  return list;
}

// Characters a word processor or a web page slips into a text that the eye cannot tell from a
// blank or from nothing. The spaces are read as blanks; the others are named by the message.
struct InvisibleCharacter {
  const char* bytes;
  char32_t code;
  const char* name;  // nullptr: read as a blank
};
constexpr InvisibleCharacter kInvisibleCharacters[] = {
    {"\xC2\xA0", 0xA0, nullptr},            // non-breaking space
    {"\xE2\x80\x87", 0x2007, nullptr},       // figure space
    {"\xE2\x80\xAF", 0x202F, nullptr},       // narrow non-breaking space
    {"\xE2\x80\x8B", 0x200B, "a zero-width space"},
    {"\xE2\x80\x8C", 0x200C, "a zero-width non-joiner"},
    {"\xE2\x80\x8D", 0x200D, "a zero-width joiner"},
    {"\xE2\x80\x8E", 0x200E, "a left-to-right mark"},
    {"\xE2\x80\x8F", 0x200F, "a right-to-left mark"},
    {"\xE2\x81\xA0", 0x2060, "a word joiner"},
    {"\xEF\xBB\xBF", 0xFEFF, "a byte-order mark"},
    {"\xC2\xAD", 0xAD, "a soft hyphen"},
};

// `line` with tabs and the invisible spaces made blanks, and the characters that cannot be seen
// (zero-width ones, control characters) taken out; `fault` tells the first one taken out.
std::string VisibleLine(const std::string& line, std::string& fault) {
  std::string visible;
  for (std::size_t at = 0; at < line.size();) {
    const unsigned char byte = static_cast<unsigned char>(line[at]);
    if (byte == '\t') {
      visible += ' ';
      ++at;
      continue;
    }
    // C0 and C1 control characters (U+0080 to U+009F are written C2 80 to C2 9F).
    const bool c1 = byte == 0xC2 && at + 1 < line.size() &&
                    static_cast<unsigned char>(line[at + 1]) >= 0x80 &&
                    static_cast<unsigned char>(line[at + 1]) <= 0x9F;
    if (byte < 32 || byte == 127 || c1) {
      const char32_t code = c1 ? static_cast<unsigned char>(line[at + 1]) : byte;
      if (fault.empty()) {
        fault = "the line holds a control character, " + CodePoint(code) +
                ", which cannot be seen; delete it (retype the line if you cannot find it)";
      }
      at += c1 ? 2 : 1;
      continue;
    }
    bool matched = false;
    for (const InvisibleCharacter& invisible : kInvisibleCharacters) {
      if (byte < 0x80) break;
      const std::string bytes = invisible.bytes;
      if (line.compare(at, bytes.size(), bytes) != 0) continue;
      matched = true;
      at += bytes.size();
      if (!invisible.name) {
        visible += ' ';
      } else if (fault.empty()) {
        fault = "the line holds an invisible character, " + CodePoint(invisible.code) + " (" +
                invisible.name + "); delete it (retype the line if you cannot find it)";
      }
      break;
    }
    if (!matched) visible += line[at++];
  }
  return visible;
}

// A clue line whose value is written "$100:", "100.", "100)" or "100 CLUE": the value, how it is
// written and the rest of the line. False for a line that does not start with a number.
struct ValueKey {
  int value = 0;
  bool wellWritten = false;  // "100:"
  std::string written;       // as written, up to its separator
  std::string rest;          // the clue and its response
};
bool ReadValueKey(const std::string& line, ValueKey& key) {
  std::size_t at = 0;
  const bool dollar = !line.empty() && line[0] == '$';
  if (dollar) ++at;
  while (at < line.size() && line[at] == ' ') ++at;
  const std::size_t digits = at;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - digits < 6) ++at;
  if (at == digits) return false;
  key.value = std::stoi(line.substr(digits, at - digits));
  while (at < line.size() && line[at] == ' ') ++at;
  const char separator = at < line.size() ? line[at] : '\0';
  if (separator == ':' || separator == '.' || separator == ')' || separator == '-' ||
      separator == '=') {
    ++at;
  }
  key.wellWritten = !dollar && separator == ':';
  key.written = Trimmed(line.substr(0, at));
  key.rest = Trimmed(line.substr(at));
  return true;
}

bool IsCategoryLine(const std::string& line) {
  const std::size_t colon = line.find(':');
  return colon != std::string::npos && Lower(Trimmed(line.substr(0, colon))) == "category";
}

// Which categories (counted from 1 in file order, 0 before the first) are written with the
// double board's values 200 to 1000: all their values even, one of them over 500.
std::vector<bool> DoubledCategories(const std::vector<std::string>& lines) {
  std::vector<bool> doubled(1, false);
  std::vector<bool> allEven(1, true);
  for (const std::string& raw : lines) {
    std::string fault;
    const std::string line = Trimmed(VisibleLine(raw, fault));
    if (line.empty() || line[0] == '#') continue;
    ValueKey key;
    if (IsCategoryLine(line)) {
      doubled.push_back(false);
      allEven.push_back(true);
    } else if (ReadValueKey(line, key)) {
      allEven.back() = allEven.back() && key.value % 200 == 0 && key.value <= 1000;
      doubled.back() = doubled.back() || (key.value > 500 && key.value <= 1000);
    }
  }
  for (std::size_t i = 0; i < doubled.size(); ++i) doubled[i] = doubled[i] && allEven[i];
  return doubled;
}

// For each line, how many clue lines follow one another from it on (blank lines and comments
// between them aside): a run of them after a full category is the next category, whose
// "category:" line is missing; a line or two is a clue written twice.
std::vector<int> ClueRuns(const std::vector<std::string>& lines) {
  std::vector<int> runs(lines.size(), 0);
  int after = 0;
  for (std::size_t i = lines.size(); i-- > 0;) {
    std::string fault;
    const std::string line = Trimmed(VisibleLine(lines[i], fault));
    ValueKey key;
    if (line.empty() || line[0] == '#') {
      runs[i] = after;
    } else if (!IsCategoryLine(line) && ReadValueKey(line, key)) {
      runs[i] = ++after;
    } else {
      after = 0;
    }
  }
  return runs;
}

// Ends the reading of one line with a fault; the parser notes it and goes on with the next.
struct LineFault {
  std::string reason;
};

// A clue whose value a clue before it in the category already has.
struct RepeatedValue {
  int lineNumber;
  int row;
  int firstLineNumber;
};

struct Parser {
  Parser(const std::string& fileName, const std::string& expectedName,
         const BigLetters& bigLetters)
      : fileName(fileName), expectedName(expectedName), bigLetters(bigLetters) {}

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
  // The clues of the category being read: each in the slot its value names.
  std::array<bool, kClueCount> slotFilled{};
  std::vector<RepeatedValue> repeated;
  int unplacedClues = 0;  // clue lines of the category whose value names no slot
  // The clue lines up to the next "category:" line belong to no category (already reported).
  bool skippingClues = false;
  // The categories written with the double board's values, and whether that was told.
  std::vector<bool> doubledCategories;
  std::vector<int> clueRuns;  // see ClueRuns
  int categoryLinesSeen = 0;
  bool doubledTold = false;

  [[noreturn]] void Fail(const std::string& reason) const { throw LineFault{reason}; }

  void Report(int line, const std::string& reason) {
    errors.emplace_back(fileName, line, reason);
  }

  // A fault of this line that does not stop its reading.
  void Note(const std::string& reason) {
    if (!lineFaulted) Report(lineNumber, reason);
    lineFaulted = true;
  }

  int CluesInCategory() const {
    return static_cast<int>(std::count(slotFilled.begin(), slotFilled.end(), true));
  }

  // Tells the values the category lacks, each repeated value standing for a missing one where
  // there is one (a value typed twice is most often the next one mistyped).
  void FinishCategory() {
    if (categoriesRead == 0 || categoriesRead > kCategoryCount) return;
    const Category& category = board.categories[categoriesRead - 1];
    const std::string named = "the category \"" + category.name + "\"";
    std::vector<int> missing;
    for (int row = 1; row <= kClueCount; ++row) {
      if (!slotFilled[row - 1]) missing.push_back(row);
    }
    for (const RepeatedValue& again : repeated) {
      const std::string first = "line " + std::to_string(again.firstLineNumber);
      if (missing.empty()) {
        Report(again.lineNumber, named + " already has a " + ValueName(again.row) + " clue (" +
                                     first + "); each value 100 to 500 comes once: delete one");
        continue;
      }
      Report(again.lineNumber, named + " has a " + ValueName(again.row) + " clue already (" +
                                   first + ") and no " + ValueName(missing.front()) +
                                   " clue: is this the " + ValueName(missing.front()) +
                                   " clue? Write its value as \"" +
                                   ValueName(missing.front()) + ":\"");
      missing.erase(missing.begin());
    }
    missing.resize(std::max(0, static_cast<int>(missing.size()) - unplacedClues));
    if (!missing.empty()) {
      Report(category.lineNumber, named + " has no " + ValueList(missing) + " clue");
    }
    slotFilled.fill(true);
    repeated.clear();
    unplacedClues = 0;
  }

  void OpenCategory() {
    board.categories[categoriesRead].lineNumber = lineNumber;
    ++categoriesRead;
    slotFilled.fill(false);
    repeated.clear();
    unplacedClues = 0;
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
    if (value.find('|', bar + 1) != std::string::npos) {
      Fail("the line holds a second \"|\"; a clue line holds the clue, one \"|\" and the "
           "response: remove the extra \"|\" or put the second clue on a line of its own");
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

  // The line of the category's clue of value `row` read so far, 0 for none.
  int SlotLine(int row) const {
    return slotFilled[row - 1] ? board.categories[categoriesRead - 1].clues[row - 1].lineNumber : 0;
  }

  void ReadClueLine(int row, const std::string& value) {
    if (skippingClues) return;
    // A value the full category already has is a line written twice; a 100 clue after a full
    // category starts the next one, whose "category:" line is missing.
    const bool full = categoriesRead > 0 && CluesInCategory() == kClueCount;
    const int run = lineNumber <= static_cast<int>(clueRuns.size()) ? clueRuns[lineNumber - 1] : 0;
    if (categoriesRead == 0 ||
        (full && (row == 1 || run >= 3) && categoriesRead < kCategoryCount)) {
      const std::string reason =
          categoriesRead == 0
              ? "a clue before the first \"category:\" line"
              : "the category \"" + board.categories[categoriesRead - 1].name +
                    "\" already has its five clues; is a \"category:\" line missing above this one?";
      // A missing category line: the clues that follow make a category without a name.
      FinishCategory();
      Note(reason);
      OpenCategory();
    }
    // Each clue takes the slot its value names, whatever the order of the lines.
    if (slotFilled[row - 1]) {
      const int first = SlotLine(row);
      if (!lineFaulted) repeated.push_back({lineNumber, row, first});
      lineFaulted = true;
      return;
    }
    // A clue with a fault still holds its slot, so that it gets no second message.
    slotFilled[row - 1] = true;
    Clue& slot = board.categories[categoriesRead - 1].clues[row - 1];
    slot.lineNumber = lineNumber;
    slot = ReadClue(value);
  }

  void ReadValueLine(const ValueKey& key) {
    const bool doubled = categoryLinesSeen < static_cast<int>(doubledCategories.size()) &&
                         doubledCategories[categoryLinesSeen];
    const int value = doubled ? key.value / 2 : key.value;
    if (doubled && !doubledTold) {
      doubledTold = true;
      Note("clue values are 100 to 500 on every board (the double board doubles them by "
           "itself): write \"100:\" to \"500:\" instead of \"200:\" to \"1000:\"");
    }
    if (value % 100 != 0 || value < 100 || value > 500) {
      // It stands for one of the values the category lacks: no second message for that.
      ++unplacedClues;
      Fail("a clue's value is 100, 200, 300, 400 or 500, not " + std::to_string(key.value) +
           "; write \"100: CLUE | What is ...?\"");
    }
    if (!key.wellWritten) {
      Note("write the value as \"" + std::to_string(key.value) + ":\", not \"" + key.written +
           "\" (a number 100 to 500 and a colon, as in \"100: CLUE | What is ...?\")");
    }
    ReadClueLine(value / 100, key.rest);
  }

  void ReadLine(const std::string& raw) {
    std::string invisibleFault;
    const std::string line = Trimmed(VisibleLine(raw, invisibleFault));
    if (line.empty() || line[0] == '#') return;
    const std::string utf8Fault = Utf8Fault(line);
    if (!utf8Fault.empty()) Note(utf8Fault);
    if (!invisibleFault.empty()) Note(invisibleFault);
    ValueKey valueKey;
    if (!IsCategoryLine(line) && ReadValueKey(line, valueKey)) {
      ReadValueLine(valueKey);
      return;
    }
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
      ++categoryLinesSeen;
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
      for (int k = 0; k + 1 < categoriesRead; ++k) {
        if (board.categories[k].name == category.name) {
          Fail("the category name \"" + category.name + "\" is also used on line " +
               std::to_string(board.categories[k].lineNumber) +
               "; give each category a name of its own");
        }
      }
    } else if (key == "final") {
      if (haveFinal) Fail("the final clue is given twice");
      haveFinal = true;
      board.finalClue = ReadClue(value);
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
  if (text.find('\0') != std::string::npos) {
    // UTF-16 without its byte-order mark: every other byte is zero for Latin letters.
    std::size_t zeros[2] = {0, 0};
    const std::size_t sample = std::min<std::size_t>(text.size(), 4096);
    for (std::size_t i = 0; i < sample; ++i) zeros[i % 2] += text[i] == '\0';
    if (std::max(zeros[0], zeros[1]) * 4 >= sample) {
      return "the file looks like UTF-16 (\"Unicode\") without a byte-order mark; save it as "
             "UTF-8";
    }
    return "this is not a text file (it holds zero bytes); a board file is plain text saved as "
           "UTF-8";
  }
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
  Parser parser{fileName, expectedName, bigLetters};
  parser.board.fileName = fileName;
  const std::string kByteOrderMark = "\xEF\xBB\xBF";
  const std::string body = text.rfind(kByteOrderMark, 0) == 0 ? text.substr(3) : text;
  const std::string wholeFault = WholeFileFault(body);
  if (!wholeFault.empty()) {
    parser.Report(0, wholeFault);
    return {parser.board, parser.errors};
  }
  const std::vector<std::string> lines = SplitLines(body);
  parser.doubledCategories = DoubledCategories(lines);
  parser.clueRuns = ClueRuns(lines);
  for (const std::string& line : lines) {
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
