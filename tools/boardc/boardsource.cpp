// Reading board sources and the glyph sheet list, laying clues out as big-letter banners, and
// building the board records and the generated store source.
#include "tools/boardc/boardsource.h"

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

// The first character of `text` without a big letter, as a reason; empty when all have one.
std::string CharactersWithoutBigLetters(const std::string& text, const BigLetters& bigLetters) {
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == ' ') continue;
    if (c >= 128 || !bigLetters[c]) {
      return "the character " + DescribeCharacter(c) + " has no big letter";
    }
  }
  return "";
}

std::string ValueName(int row) { return std::to_string(row * 100); }

}  // namespace

SourceError::SourceError(const std::string& fileName, int lineNumber, const std::string& reason)
    : std::runtime_error(fileName + ":" + std::to_string(lineNumber) + ": " + reason),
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

namespace {

struct Parser {
  const std::string& fileName;
  const BigLetters& bigLetters;
  BoardSource board;
  int lineNumber = 0;
  bool haveName = false;
  bool haveDailyDouble = false;
  bool haveFinal = false;
  int categoriesRead = 0;
  int cluesInCategory = 0;

  [[noreturn]] void Fail(const std::string& reason) const {
    throw SourceError(fileName, lineNumber, reason);
  }

  void FinishCategory() const {
    if (categoriesRead == 0 || cluesInCategory == kClueCount) return;
    const Category& category = board.categories[categoriesRead - 1];
    throw SourceError(fileName, category.lineNumber,
                      "the category \"" + category.name + "\" has no " +
                          ValueName(cluesInCategory + 1) + " clue");
  }

  Clue ReadClue(const std::string& value) const {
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
    for (char c : clue.response) {
      unsigned char u = static_cast<unsigned char>(c);
      if (u < 32 || u > 126) {
        Fail("the response holds the character " + DescribeCharacter(u) +
             "; use plain letters, digits and punctuation");
      }
    }
    if (clue.response.back() != '?') Fail("the expected response must be a question ending in \"?\"");
    if (static_cast<int>(clue.response.size()) > kResponseMaxLength) {
      Fail("the expected response is longer than " + std::to_string(kResponseMaxLength) +
           " characters");
    }
    return clue;
  }

  void ReadDailyDouble(std::string value) {
    for (char& c : value) {
      if (c == ',') c = ' ';
    }
    std::vector<std::string> numbers;
    for (const std::string& word : SplitWords(value)) {
      std::string lower = Lower(word);
      if (lower != "column" && lower != "row") numbers.push_back(word);
    }
    if (numbers.size() != 2) {
      Fail("the Daily Double needs a column and a row, e.g. \"daily double: column 4, row 2\"");
    }
    const int highest[2] = {kCategoryCount, kClueCount};
    const char* what[2] = {"column", "row"};
    int digits[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      const std::string& n = numbers[i];
      if (n.size() != 1 || n[0] < '1' || n[0] > '0' + highest[i]) {
        Fail(std::string("the Daily Double ") + what[i] + " \"" + n + "\" names no cell: use 1 to " +
             std::to_string(highest[i]));
      }
      digits[i] = n[0] - '0';
    }
    board.dailyDoubleColumn = digits[0];
    board.dailyDoubleRow = digits[1];
  }

  void ReadLine(const std::string& rawLine, const std::string& expectedName) {
    std::string line = Trim(rawLine);
    if (line.empty() || line[0] == '#') return;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      Fail("a line must start with \"name:\", \"daily double:\", \"category:\", \"100:\" to "
           "\"500:\" or \"final:\"");
    }
    const std::string key = Lower(Trim(line.substr(0, colon)));
    const std::string value = Trim(line.substr(colon + 1));
    if (key == "name") {
      if (haveName) Fail("the board's name is given twice");
      if (value.empty()) Fail("the board's name is missing");
      if (!expectedName.empty() && value != expectedName) {
        Fail("this file names the board \"" + value + "\"; it must be \"" + expectedName + "\"");
      }
      board.name = value;
      haveName = true;
    } else if (key == "daily double") {
      if (haveDailyDouble) Fail("the Daily Double is given twice");
      ReadDailyDouble(value);
      haveDailyDouble = true;
    } else if (key == "category") {
      FinishCategory();
      if (categoriesRead == kCategoryCount) Fail("a board has six categories; this is a seventh");
      Category& category = board.categories[categoriesRead];
      category.lineNumber = lineNumber;
      category.name = Upper(value);
      if (category.name.empty()) Fail("the category name is missing");
      std::string fault = CharactersWithoutBigLetters(category.name, bigLetters);
      if (!fault.empty()) Fail("in the category name, " + fault);
      if (static_cast<int>(category.name.size()) > kCategoryNameLength) {
        Fail("the category name \"" + category.name + "\" is longer than ten characters");
      }
      ++categoriesRead;
      cluesInCategory = 0;
    } else if (key == "final") {
      if (haveFinal) Fail("the final clue is given twice");
      board.finalClue = ReadClue(value);
      haveFinal = true;
    } else if (key.size() == 3 && key[0] >= '1' && key[0] <= '5' && key.substr(1) == "00") {
      if (categoriesRead == 0) Fail("a clue before the first \"category:\" line");
      const int row = key[0] - '0';
      if (cluesInCategory == kClueCount) {
        Fail("the category \"" + board.categories[categoriesRead - 1].name +
             "\" already has its five clues");
      }
      if (row != cluesInCategory + 1) {
        Fail("expected the " + ValueName(cluesInCategory + 1) + " clue here, not the " +
             ValueName(row) + " clue");
      }
      board.categories[categoriesRead - 1].clues[cluesInCategory] = ReadClue(value);
      ++cluesInCategory;
    } else {
      Fail("unknown line \"" + key + ":\"; expected \"name:\", \"daily double:\", "
           "\"category:\", \"100:\" to \"500:\" or \"final:\"");
    }
  }

  void Finish() {
    FinishCategory();
    if (!haveName) Fail("the board's name is missing (\"name: ...\")");
    if (!haveDailyDouble) Fail("the Daily Double is missing (\"daily double: column C, row R\")");
    if (categoriesRead < kCategoryCount) {
      Fail("the board has " + std::to_string(categoriesRead) + " categories; it needs six");
    }
    if (!haveFinal) Fail("the final clue is missing (\"final: CLUE | RESPONSE?\")");
  }
};

}  // namespace

BoardSource ParseBoardSource(const std::string& text, const std::string& fileName,
                             const std::string& expectedName, const BigLetters& bigLetters) {
  Parser parser{fileName, bigLetters, {}};
  parser.board.fileName = fileName;
  for (const std::string& line : SplitLines(text)) {
    ++parser.lineNumber;
    parser.ReadLine(line, expectedName);
  }
  parser.Finish();
  return parser.board;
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

}  // namespace boardsource
