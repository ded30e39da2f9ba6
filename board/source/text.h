// Small text helpers of the board sources: blanks trimmed, letter case, lines and words.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace boardsource {

// `text` without the blanks (by default blanks, tabs and carriage returns) at either end.
inline std::string Trimmed(std::string_view text, std::string_view blanks = " \t\r") {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

std::string Lower(std::string text);
// Only a to z are made capitals; other bytes are left as they are.
std::string Upper(std::string text);
// The lines of `text`, each without its carriage return.
std::vector<std::string> SplitLines(const std::string& text);
// The words of `text` between blanks and tabs.
std::vector<std::string> SplitWords(const std::string& text);

}  // namespace boardsource
