// A clue laid out as the three lines of ten big letters it shows as.
#include "board/source/boardsource.h"

#include <stdexcept>

#include "board/source/text.h"

namespace boardsource {

// Fills each line with as many whole words as fit, then centres the lines and joins them without
// separators, the form BannerLines cuts apart again. Text that cannot be laid out throws
// std::invalid_argument with a message meant for the board's writer.
std::string LayOutBanner(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& word : SplitWords(text)) {
    if (static_cast<int>(word.size()) > kBannerLineLength) {
      throw std::invalid_argument("the word \"" + word + "\" is longer than ten letters");
    }
    // The 1 is the blank between words: "NEW JERSEY" makes exactly ten and stays together, "WHITE
    // HOUSE" makes eleven and breaks.
    if (!lines.empty() &&
        static_cast<int>(lines.back().size() + 1 + word.size()) <= kBannerLineLength) {
      lines.back() += " " + word;
    } else {
      lines.push_back(word);
    }
  }
  if (lines.empty()) throw std::invalid_argument("the clue is empty");
  if (static_cast<int>(lines.size()) > kBannerLineCount) {
    // Show the wrap, so that the teacher sees which words spill over.
    std::string wrap;
    for (const std::string& line : lines) wrap += (wrap.empty() ? "\"" : " / \"") + line + "\"";
    throw std::invalid_argument("the clue does not fit in three lines of ten letters; it wraps as " +
                                wrap + " (" + std::to_string(lines.size()) +
                                " lines): shorten it or use shorter words");
  }
  std::array<std::string, kBannerLineCount> placed;
  placed.fill(std::string(kBannerLineLength, ' '));
  // A single line goes in the middle; two lines take the top and middle, leaving the bottom blank.
  const int firstLine = lines.size() == 1 ? 1 : 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // An odd blank ends up on the right: seven letters get one blank before and two after.
    const int leftBlanks = (kBannerLineLength - static_cast<int>(lines[i].size())) / 2;
    placed[firstLine + i].replace(leftBlanks, lines[i].size(), lines[i]);
  }
  return placed[0] + placed[1] + placed[2];
}

std::array<std::string, kBannerLineCount> BannerLines(const std::string& banner) {
  std::array<std::string, kBannerLineCount> lines;
  std::string padded = banner;
  // Without this, substr would throw std::out_of_range on a banner too short to reach a later
  // line.
  padded.resize(kBannerLength, ' ');
  for (int i = 0; i < kBannerLineCount; ++i) {
    lines[i] = padded.substr(i * kBannerLineLength, kBannerLineLength);
  }
  return lines;
}

}  // namespace boardsource
