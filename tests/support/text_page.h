// Reading and preparing the 80-column text page in tests: cells by row and column from 1, the
// character byte then the attribute byte, page 0 at the start of display memory.
#pragma once
#include <cstdint>
#include <string>

#include "pc/machine.h"

namespace testing_support {

inline int CellOffset(int row, int column, int page = 0) {
  return 2 * ((row - 1) * 80 + column - 1) + page * 4096;
}

inline std::uint8_t CharAt(int row, int column, int page = 0) {
  return pc::VideoMemory()[CellOffset(row, column, page)];
}

inline std::uint8_t AttrAt(int row, int column, int page = 0) {
  return pc::VideoMemory()[CellOffset(row, column, page) + 1];
}

// `length` characters from (row, column) on, running on into the next row like the memory does.
inline std::string TextAt(int row, int column, int length, int page = 0) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    text += static_cast<char>(pc::VideoMemory()[CellOffset(row, column, page) + 2 * i]);
  }
  return text;
}

// The rest of a row from `column` on, trailing blanks removed.
inline std::string RowFrom(int row, int column) {
  std::string text = TextAt(row, column, 80 - column + 1);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Every cell of display memory (both text pages and beyond) set to one character and attribute,
// so that a test can tell which cells a routine wrote.
inline void FillDisplay(std::uint8_t character, std::uint8_t attribute) {
  std::uint8_t* memory = pc::VideoMemory();
  for (int i = 0; i < pc::kVideoMemoryBytes; i += 2) {
    memory[i] = character;
    memory[i + 1] = attribute;
  }
}

}  // namespace testing_support
