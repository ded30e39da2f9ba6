// Shared set-up for the display tests: a powered-on machine on the test host, and helpers that
// read and draw small pixel pictures written as rows of colour digits.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/machine.h"
#include "tests/support/fake_host.h"

namespace videotest {

// Rows of colour digits '0'-'3' of the screen rectangle x..x+width-1, y..y+height-1.
inline std::vector<std::string> ScreenRows(int x, int y, int width, int height) {
  std::vector<std::string> rows;
  for (int r = 0; r < height; ++r) {
    std::string row;
    for (int c = 0; c < width; ++c) row += char('0' + pc::ReadPixel(pc::M().video, x + c, y + r));
    rows.push_back(row);
  }
  return rows;
}

// Paints a picture of colour digits onto the screen with its top-left corner at x, y.
inline void PaintRows(int x, int y, const std::vector<std::string>& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      pc::WritePixel(pc::M().video, x + int(c), y + int(r), rows[r][c] - '0');
}

// Number of screen pixels of a colour.
inline int CountPixels(int colour) {
  int count = 0;
  for (int y = 0; y < pc::kScreenHeight; ++y)
    for (int x = 0; x < pc::kScreenWidth; ++x) count += pc::ReadPixel(pc::M().video, x, y) == colour;
  return count;
}

class TextScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::PowerOn(host);
    pc::SetTextMode();
  }
  testing_support::FakeHost host;
};

class GraphicsScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::PowerOn(host);
    pc::SetGraphicsMode();
  }
  testing_support::FakeHost host;
};

}  // namespace videotest
