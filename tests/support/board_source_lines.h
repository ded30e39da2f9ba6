// A complete, valid board source as lines, for tests that change one line of it, and the line
// numbers of its categories and clues.
#pragma once
#include <string>
#include <vector>

namespace testboards {

// A complete, valid board source; tests change one line of it.
inline std::vector<std::string> ValidSourceLines() {
  std::vector<std::string> lines = {"# a test board", "name: Sample",
                                    "daily double: column 2, row 3", ""};
  for (int c = 1; c <= 6; ++c) {
    lines.push_back("category: TOPIC " + std::to_string(c));
    for (int r = 1; r <= 5; ++r) {
      lines.push_back(std::to_string(r * 100) + ": Clue " + std::to_string(c) + " " +
                      std::to_string(r) + " | What is " + std::to_string(c * 10 + r) + "?");
    }
  }
  lines.push_back("final: THE FINAL CLUE | What is the end?");
  return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Line numbers in ValidSourceLines (counted from 1).
inline int CategoryLine(int column) { return 5 + (column - 1) * 6; }
inline int ClueLine(int column, int row) { return CategoryLine(column) + row; }

}  // namespace testboards
