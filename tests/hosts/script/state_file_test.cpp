// The ".state" file: texts quoted with escapes, numbers and the float as written, arrays element
// by element from index 1, fields in a fixed order.
#include "hosts/script/state_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using hosts::script::FormatState;
using hosts::script::QuoteText;

// Splits on newlines and drops them. A final newline adds no empty element, so lines.back() is the
// last field written. A newline inside a text can't break a line in two, because QuoteText turns
// it into \x0A.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares whole lines, so a wanted "teamCount=2" is not met by "teamCount=20".
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

TEST(StateFileTest, QuotesTexts) {
  // The explicit length 2 keeps the zero byte, at which a plain C string would end. Space and
  // tilde, the two ends of printable ASCII, stay as they are, while 0x7F and the bytes above it
  // become \x and two capital hex digits.
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"", R"("")"},
      {"Q", R"("Q")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {std::string("\0H", 2), R"("\x00H")"},
      {"\xC9\xCD\n\x7F", R"("\xC9\xCD\x0A\x7F")"},
      {" ~", R"(" ~")"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteText(c.text), c.quoted) << c.quoted;
}

TEST(StateFileTest, FieldsInRecordOrder) {
  const std::vector<std::string> lines = Lines(FormatState(game::GameState{}));
  const std::vector<std::string> head = {
      "teamCount=0",        "teamKey[1]=\"\"",  "teamKey[2]=\"\"",     "teamKey[3]=\"\"",
      "allTeamKeys=\"\"",   "teamName[1]=\"\"", "teamName[2]=\"\"",    "teamName[3]=\"\"",
      "clockOn=0",          "clockMinutes=0",   "clockStart=0.00",     "clockStartDay=0",
      "soundSwitch=\"\"",
      "doubleBoard=\"\"",   "fontLoaded=\"\"",  "cursorRow=0",         "cursorColumn=0",
      "usedCells[1][1]=0",  "usedCells[1][2]=0"};
  // Stops the test here if there are too few lines, since begin() + head.size() would then point
  // past the end.
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  const std::vector<std::string> tail = {
      "chosenBoard=0",       "bannerText=\"\"",    "keyPress.text=\"\"", "keyPress.firstCode=0",
      "keyPress.lastCode=0", "panel.row=0",        "panel.column=0",     "panel.lineCount=0",
      "panel.width=0",       "panel.lines[1]=\"\""};
  // The lines between head and tail are not compared here, so the tail is found by its first
  // field.
  const auto at = std::find(lines.begin(), lines.end(), "chosenBoard=0");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(std::vector<std::string>(at, at + tail.size()), tail);
  EXPECT_EQ(lines.back(), "panel.lines[12]=\"\"");
  // The unused index 0 of the arrays is left out.
  for (const std::string& line : lines) EXPECT_EQ(line.find("[0]"), std::string::npos) << line;
}

TEST(StateFileTest, ValuesOfAGameInPlay) {
  game::GameState state;
  state.teamCount = 2;
  state.teamKey[1] = "Q";
  state.teamName[2] = "The \"Owls\"";
  // The float nearest to 32400.456 is about 32400.4551, which rounds to 32400.46 at two decimals.
  state.clockStart = 32400.456f;
  // Only [2][3] is set and [3][2] is expected to stay 0, so swapped row and column indexes would
  // show.
  state.usedCells[2][3] = 1;
  state.board.answers[1][1] = "THIS PLANET IS CLOSEST TO SUN";
  state.board.answers[6][5] = "LAST";
  state.board.categoryNames[4] = "SCIENCE";
  state.board.dailyDoubleColumn = 4;
  state.keyPress.text = std::string("\0H", 2);
  state.keyPress.lastCode = 72;
  // The leading space must survive inside the quotes.
  state.panel.lines[2] = " Type in your team name=>";
  const std::vector<std::string> lines = Lines(FormatState(state));
  for (const char* expected : {
           "teamCount=2",
           "teamKey[1]=\"Q\"",
           "teamName[2]=\"The \\\"Owls\\\"\"",
           "clockStart=32400.46",
           "usedCells[2][3]=1",
           "usedCells[3][2]=0",
           "board.answers[1][1]=\"THIS PLANET IS CLOSEST TO SUN\"",
           "board.answers[6][5]=\"LAST\"",
           "board.categoryNames[4]=\"SCIENCE\"",
           "board.dailyDoubleColumn=4",
           "keyPress.text=\"\\x00H\"",
           "keyPress.lastCode=72",
           "panel.lines[2]=\" Type in your team name=>\"",
       }) {
    // HasLine gives only true or false, so the wanted line is added to the failure message.
    EXPECT_TRUE(HasLine(lines, expected)) << expected;
  }
}

}  // namespace
