// Small text helpers of the board sources.
#include "board/source/text.h"

#include <cctype>
#include <sstream>

namespace boardsource {

// Changes letter case and breaks text into lines or words, each function working on its own copy
// or result.
std::string Lower(std::string text) {
  // Bytes from 0x80 up can be negative as plain char, which std::tolower does not accept in
  // general.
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
    // getline removes only the newline, so a CRLF line still ends in a carriage return here.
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
      // A run of blanks gives no empty words.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word may have no blank after it.
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace boardsource
