// Reading board sources and the glyph sheet list, laying clues out as big-letter banners,
// building the board records, the generated store source and the answer key.
#include "board/source/boardsource.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace boardsource {

namespace {

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string DescribeCharacter(unsigned char c) {
  if (c > 32 && c < 127) return std::string("\"") + static_cast<char>(c) + "\"";
  return "code " + std::to_string(static_cast<int>(c));
}

// Decodes the UTF-8 character at `at` into `code` and moves `at` past it; false (and `at` one
// byte on) for a byte that does not start a well-formed character.
bool NextCharacter(const std::string& text, std::size_t& at, char32_t& code) {
  const unsigned char first = static_cast<unsigned char>(text[at]);
  int length = 0;
  char32_t minimum = 0;
  if (first < 0x80) {
    code = first;
    ++at;
    return true;
  } else if (first >= 0xC2 && first <= 0xDF) {
    length = 2, code = first & 0x1F, minimum = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, code = first & 0x0F, minimum = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, code = first & 0x07, minimum = 0x10000;
  } else {
    ++at;
    return false;
  }
  if (at + length > text.size()) {
    ++at;
    return false;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return false;
    }
    code = (code << 6) | (next & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return false;
  }
  at += length;
  return true;
}

// Why `text` is not UTF-8 text, naming the first byte that is not; empty when it is.
std::string Utf8Fault(const std::string& text) {
  std::size_t at = 0;
  char32_t code = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    if (!NextCharacter(text, at, code)) {
      static const char kHex[] = "0123456789ABCDEF";
      const unsigned char byte = static_cast<unsigned char>(text[start]);
      return std::string("the line holds the byte 0x") + kHex[byte >> 4] + kHex[byte & 15] +
             ", which is not UTF-8 text; save the file as UTF-8";
    }
  }
  return "";
}

// Capital letters without their accents for the Latin letters U+00C0 to U+017F: "?" marks the
// few that stand for two letters (see TwoLetterSpelling), "-" a sign that is not a letter.
constexpr char kLatin1Bases[] =
    "AAAAAA?CEEEEIIII" "DNOOOOO-OUUUUY-?" "AAAAAA?CEEEEIIII" "DNOOOOO-OUUUUY-Y";
constexpr char kLatinExtendedBases[] =
    "AAAAAACCCCCCCCDD" "DDEEEEEEEEEEGGGG" "GGGGHHHHIIIIIIII" "II??JJKKKLLLLLLL"
    "LLLNNNNNNNNNOOOO" "OO??RRRRRRSSSSSS" "SSTTTTTTUUUUUUUU" "UUUUWWYYYZZZZZZS";

const char* TwoLetterSpelling(char32_t code) {
  switch (code) {
    case 0xC6: case 0xE6: return "AE";
    case 0xDF: return "SS";
    case 0x132: case 0x133: return "IJ";
    case 0x152: case 0x153: return "OE";
    default: return nullptr;
  }
}

// The reason a character has no big letter, naming it as it is written and saying what to
// write instead where there is a plain form.
std::string NoBigLetterReason(char32_t code, const std::string& written) {
  if (code < 32 || code == 127) {
    return "a control character (code " + std::to_string(code) + ") has no big letter; delete it";
  }
  if (code == 0xA0) return "a non-breaking space has no big letter; write a plain blank";
  const std::string named = "\"" + written + "\" has no big letter";
  if (const char* two = TwoLetterSpelling(code)) return named + "; write \"" + two + "\" instead";
  char base = '-';
  if (code >= 0xC0 && code <= 0xFF) base = kLatin1Bases[code - 0xC0];
  if (code >= 0x100 && code <= 0x17F) base = kLatinExtendedBases[code - 0x100];
  if (base != '-') return named + "; write it without the accent";
  switch (code) {
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: case 0xB4: case 0x60:
      return named + "; write a plain ' instead";
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: case 0xAB: case 0xBB:
      return named + "; write a plain \" instead";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212:
      return named + "; write a plain - instead";
    case 0x2026:
      return named + "; write three dots instead";
    default:
      return named;
  }
}

// The first character of `text` without a big letter, as a reason; empty when all have one.
// Invalid UTF-8 is reported for the whole line elsewhere; its bytes are skipped here.
std::string CharactersWithoutBigLetters(const std::string& text, const BigLetters& bigLetters) {
  std::size_t at = 0;
  char32_t code = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    if (!NextCharacter(text, at, code)) continue;
    if (code == ' ' || (code < 128 && bigLetters[code])) continue;
    return NoBigLetterReason(code, text.substr(start, at - start));
  }
  return "";
}

// The first character of a response that is not plain printable ASCII, as a reason.
std::string ResponseFault(const std::string& text) {
  std::size_t at = 0;
  char32_t code = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    if (!NextCharacter(text, at, code)) continue;
    if (code >= 32 && code <= 126) continue;
    std::string reason = NoBigLetterReason(code, text.substr(start, at - start));
    const std::size_t hint = reason.find("; ");
    const std::string named = code < 32 || code == 127
                                  ? "a control character (code " + std::to_string(code) + ")"
                                  : "\"" + text.substr(start, at - start) + "\"";
    return "the response holds " + named +
           "; use plain letters, digits and punctuation" +
           (hint != std::string::npos && code >= 128 && code != 0xA0
                ? " (" + reason.substr(hint + 2) + ")"
                : "");
  }
  return "";
}

std::string ValueName(int row) { return std::to_string(row * 100); }

}  // namespace

SourceError::SourceError(const std::string& fileName, int lineNumber, const std::string& reason)
    : std::runtime_error(fileName + (lineNumber > 0 ? ":" + std::to_string(lineNumber) : "") +
                         ": " + reason),
      fileName(fileName),
      lineNumber(lineNumber),
      reason(reason) {}

std::array<std::int16_t, kGlyphIndexEntries> ParseGlyphSheets(const std::string& text,
                                                              const std::string& fileName) {
  std::array<std::int16_t, kGlyphIndexEntries> glyphIndex{};
  int rowsRead = 0;
  int lineNumber = 0;
  for (const std::string& line : SplitLines(text)) {
    ++lineNumber;
    // Comment lines start with "#" and hold blanks; a row of cells never holds a blank.
    if (line.empty() || (line[0] == '#' && line.find(' ') != std::string::npos)) continue;
    if (static_cast<int>(line.size()) != 10) {
      throw SourceError(fileName, lineNumber, "a row of glyph cells must have ten characters");
    }
    if (rowsRead == kGlyphIndexEntries / 10) {
      throw SourceError(fileName, lineNumber, "more than nine rows of glyph cells");
    }
    for (int cell = 0; cell < 10; ++cell) {
      unsigned char c = static_cast<unsigned char>(line[cell]);
      std::int16_t entry = 0;
      if (c != '_') {
        if (c < 33 || c > 90) {
          throw SourceError(fileName, lineNumber,
                            "the character " + DescribeCharacter(c) +
                                " cannot be a big letter (codes 33 to 90, \"_\" for empty)");
        }
        entry = static_cast<std::int16_t>(c - 32);
      }
      glyphIndex[rowsRead * 10 + cell] = entry;
    }
    ++rowsRead;
  }
  if (rowsRead != kGlyphIndexEntries / 10) {
    throw SourceError(fileName, lineNumber, "nine rows of glyph cells are needed, found " +
                                                std::to_string(rowsRead));
  }
  return glyphIndex;
}

BigLetters BigLettersOf(const std::array<std::int16_t, kGlyphIndexEntries>& glyphIndex) {
  BigLetters letters;
  letters[' '] = true;
  for (std::int16_t entry : glyphIndex) {
    if (entry > 0 && entry <= 58) letters[32 + entry] = true;
  }
  return letters;
}

std::string LayOutBanner(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& word : SplitWords(text)) {
    if (static_cast<int>(word.size()) > kBannerLineLength) {
      throw std::invalid_argument("the word \"" + word + "\" is longer than ten letters");
    }
    if (!lines.empty() &&
        static_cast<int>(lines.back().size() + 1 + word.size()) <= kBannerLineLength) {
      lines.back() += " " + word;
    } else {
      lines.push_back(word);
    }
  }
  if (lines.empty()) throw std::invalid_argument("the clue is empty");
  if (static_cast<int>(lines.size()) > kBannerLineCount) {
    throw std::invalid_argument("the clue does not fit in three lines of ten letters");
  }
  std::array<std::string, kBannerLineCount> placed;
  placed.fill(std::string(kBannerLineLength, ' '));
  const int firstLine = lines.size() == 1 ? 1 : 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int leftBlanks = (kBannerLineLength - static_cast<int>(lines[i].size())) / 2;
    placed[firstLine + i].replace(leftBlanks, lines[i].size(), lines[i]);
  }
  return placed[0] + placed[1] + placed[2];
}

std::array<std::string, kBannerLineCount> BannerLines(const std::string& banner) {
  std::array<std::string, kBannerLineCount> lines;
  std::string padded = banner;
  padded.resize(kBannerLength, ' ');
  for (int i = 0; i < kBannerLineCount; ++i) {
    lines[i] = padded.substr(i * kBannerLineLength, kBannerLineLength);
  }
  return lines;
}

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
    clue.text = Upper(Trim(value.substr(0, bar)));
    clue.response = Trim(value.substr(bar + 1));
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
    line = Trim(line);
    if (line.empty() || line[0] == '#') return;
    const std::string utf8Fault = Utf8Fault(line);
    if (!utf8Fault.empty()) Note(utf8Fault);
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      Fail("a line must start with \"name:\", \"daily double:\", \"category:\", \"100:\" to "
           "\"500:\" or \"final:\"");
    }
    const std::string key = Lower(Trim(line.substr(0, colon)));
    const std::string value = Trim(line.substr(colon + 1));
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
    const std::string trimmed = Trim(line);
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

std::string BuildBoardRecord(const BoardSource& board) {
  std::string record;
  record.reserve(kRecordLength);
  for (const Category& category : board.categories) {
    for (const Clue& clue : category.clues) record += clue.banner;
  }
  for (int k = 0; k < kCategoryCount; ++k) {
    std::string name = board.categories[k].name;
    name.resize(kCategoryNameLength, ' ');
    record += name;
    if (k < kCategoryCount - 1) record += "  ";  // two characters the game never shows
  }
  record += board.finalClue.banner;
  record += static_cast<char>('0' + board.dailyDoubleColumn);
  record += static_cast<char>('0' + board.dailyDoubleRow);
  if (static_cast<int>(record.size()) != kRecordLength) {
    throw std::logic_error("board record of " + std::to_string(record.size()) + " characters");
  }
  return record;
}

std::array<std::string, kPieceCount> CutIntoStorePieces(const std::string& record) {
  std::string backwards(record.rbegin(), record.rend());
  std::array<std::string, kPieceCount> pieces;
  std::size_t at = 0;
  for (int i = 0; i < kPieceCount; ++i) {
    pieces[i] = backwards.substr(at, kPieceLengths[i]);
    at += kPieceLengths[i];
  }
  return pieces;
}

namespace {

std::string CppLiteral(const std::string& text) {
  std::string literal = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') literal += '\\';
    literal += c;
  }
  return literal + "\"";
}

}  // namespace

std::string GenerateStoreSource(const std::array<std::int16_t, kGlyphIndexEntries>& glyphIndex,
                                const std::array<std::string, kBoardCount>& records) {
  std::ostringstream out;
  out << "// The built-in board store, written by the board compiler from board/boards/ and\n"
         "// assets/glyphsheets.txt. Do not edit: edit the board sources instead.\n"
         "#include \"board/boardstore.h\"\n\n"
         "const BoardStoreImage kBuiltInBoardStore = {\n"
         "    // The glyph index: the big letter's slot for each font sheet cell.\n"
         "    {{\n";
  for (int row = 0; row < kGlyphIndexEntries / 10; ++row) {
    out << "        ";
    for (int cell = 0; cell < 10; ++cell) {
      out << glyphIndex[row * 10 + cell] << (row * 10 + cell + 1 < kGlyphIndexEntries ? "," : "")
          << (cell < 9 ? " " : "");
    }
    out << "\n";
  }
  out << "    }},\n"
         "    // The eight boards, each written backwards in seven pieces.\n"
         "    {{\n";
  for (int b = 0; b < kBoardCount; ++b) {
    out << "        // " << kSourceBoardNames[b] << "\n        {{\n";
    for (const std::string& piece : CutIntoStorePieces(records[b])) {
      out << "            " << CppLiteral(piece) << ",\n";
    }
    out << "        }},\n";
  }
  out << "    }},\n"
         "};\n";
  return out.str();
}

namespace {

std::string Padded(const std::string& text, std::size_t width) {
  std::string padded = text;
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

std::string TrimmedRight(const std::string& text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? "" : text.substr(0, last + 1);
}

// One clue as a framed block of three lines with its value column and response.
void PrintClue(std::ostream& out, const std::string& value, bool dailyDouble, const Clue& clue) {
  const auto lines = BannerLines(clue.banner);
  const std::string labels[3] = {value, dailyDouble ? "DAILY" : "", dailyDouble ? "DOUBLE" : ""};
  for (int i = 0; i < 3; ++i) {
    out << "   " << Padded(labels[i], 10) << "|" << lines[i] << "|";
    if (i == 0) out << "  " << clue.response;
    out << "\n";
  }
  out << "             +----------+\n";
}

}  // namespace

std::string AnswerKeyText(const BoardSource& board, const std::string& title) {
  std::ostringstream out;
  const Category& ddCategory = board.categories[board.dailyDoubleColumn - 1];
  out << "QUIBBLEX ANSWER KEY: board " << title << "\n\n"
      << "Values: single board / double board. Each clue is shown exactly as the big\n"
      << "letters show it, followed by the expected response.\n"
      << "Daily Double: " << ddCategory.name << " (column " << board.dailyDoubleColumn << "), "
      << board.dailyDoubleRow * 100 << "/" << board.dailyDoubleRow * 200 << "\n";
  for (int k = 0; k < kCategoryCount; ++k) {
    const Category& category = board.categories[k];
    out << "\n" << k + 1 << ". " << category.name << "   (column " << k + 1
        << ", the board shows \"" << TrimmedRight(Padded(category.name, 5).substr(0, 5))
        << "\")\n"
        << "             +----------+\n";
    for (int row = 1; row <= kClueCount; ++row) {
      const bool dailyDouble = board.dailyDoubleColumn == k + 1 && board.dailyDoubleRow == row;
      PrintClue(out, std::to_string(row * 100) + "/" + std::to_string(row * 200), dailyDouble,
                category.clues[row - 1]);
    }
  }
  out << "\nFINAL QUIBBLEX\n"
      << "             +----------+\n";
  PrintClue(out, "", false, board.finalClue);
  return out.str();
}

}  // namespace boardsource
