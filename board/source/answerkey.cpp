// The moderator's printable answer key of a board.
#include "board/source/boardsource.h"

#include <sstream>

#include "board/source/text.h"

namespace boardsource {

namespace {

// Only lengthens: text already at or past the width comes back whole, so a caller that needs an
// exact width has to cut the result too.
std::string Padded(const std::string& text, std::size_t width) {
  std::string padded = text;
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

// One clue as a framed block of three lines with its value column and response.
void PrintClue(std::ostream& out, const std::string& value, bool dailyDouble, const Clue& clue) {
  // Yields three lines even when the banner is empty, so the frame keeps its shape.
  const auto lines = BannerLines(clue.banner);
  const std::string labels[3] = {value, dailyDouble ? "DAILY" : "", dailyDouble ? "DOUBLE" : ""};
  for (int i = 0; i < 3; ++i) {
    // Three blanks and a ten-character label put the bar in column 14, right under the "+" of the
    // border, which follows 13 blanks.
    out << "   " << Padded(labels[i], 10) << "|" << lines[i] << "|";
    if (i == 0) out << "  " << clue.response;
    out << "\n";
  }
  out << "             +----------+\n";
}

}  // namespace

std::string AnswerKeyText(const BoardSource& board, const std::string& title) {
  std::ostringstream out;
  // The column counts from 1 and is not checked here, so the board must already hold a Daily
  // Double column from 1 to 6.
  const Category& ddCategory = board.categories[board.dailyDoubleColumn - 1];
  out << "QUIBBLEX ANSWER KEY: board " << title << "\n\n"
      << "Values: single board / double board. Each clue is shown exactly as the big\n"
      << "letters show it, followed by the expected response.\n"
      << "Daily Double: " << ddCategory.name << " (column " << board.dailyDoubleColumn << "), "
      << board.dailyDoubleRow * 100 << "/" << board.dailyDoubleRow * 200 << "\n";
  for (int k = 0; k < kCategoryCount; ++k) {
    const Category& category = board.categories[k];
    // Padding to five and cutting to five gives what the board shows: "SCIENCE" becomes "SCIEN",
    // while "ART" loses its padding again.
    out << "\n" << k + 1 << ". " << category.name << "   (column " << k + 1
        << ", the board shows \"" << Trimmed(Padded(category.name, 5).substr(0, 5))
        << "\")\n"
        << "             +----------+\n";
    for (int row = 1; row <= kClueCount; ++row) {
      const bool dailyDouble = board.dailyDoubleColumn == k + 1 && board.dailyDoubleRow == row;
      // Row 3 is labelled "300/600".
      PrintClue(out, std::to_string(row * 100) + "/" + std::to_string(row * 200), dailyDouble,
                category.clues[row - 1]);
    }
  }
  out << "\nFINAL QUIBBLEX\n"
      << "             +----------+\n";
  // The empty value still pads to ten blanks, which keeps this block aligned with the others.
  PrintClue(out, "", false, board.finalClue);
  return out.str();
}

}  // namespace boardsource
