// The messages a teacher gets for a board source: a table of bad sources with every message each
// gets (exactly: one mistake gives one message, with no follow-on ones), and the forms a
// teacher's editor may produce that are read as meant (the Daily Double's words, a byte-order
// mark, tabs, Windows line ends).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "board/boardstore.h"
#include "board/source/boardsource.h"

namespace {

// The table is built at the first call and then shared by all tests of this file. The reference
// stays valid because the table is static.
const boardsource::BigLetters& Letters() {
  static const boardsource::BigLetters letters =
      boardsource::BigLettersOf(game::kBuiltInBoardStore.glyphIndex);
  return letters;
}

// A valid board: line 1 a comment, 2 the name, 3 the Daily Double, 4 blank, category c on line
// 5 + 6 (c - 1) with its clues on the five lines below it, the final on line 41.
std::vector<std::string> Lines() {
  // The tests edit a copy of these 41 lines: four at the top, six blocks of six and the final.
  // Changing their number or order means changing kCategory, kClue and kFinal too, and the line
  // numbers written out in the expected messages.
  std::vector<std::string> lines = {"# a teacher's board", "name: Quiz",
                                    "daily double: column 2, row 3", ""};
  for (int c = 1; c <= 6; ++c) {
    lines.push_back("category: TOPIC " + std::to_string(c));
    for (int r = 1; r <= 5; ++r) {
      // Clue and response both carry the column and the row, so a clue that lands in the wrong
      // slot can be recognised: clue (3, 2) is "CLUE 3 2" with the response "What is 32?".
      lines.push_back(std::to_string(r * 100) + ": CLUE " + std::to_string(c) + " " +
                      std::to_string(r) + " | What is " + std::to_string(c * 10 + r) + "?");
    }
  }
  lines.push_back("final: THE FINAL CLUE | What is the end?");
  return lines;
}
// Line numbers count from 1, so an index into the vector is one less. kCategory(3) is 5 + 12 = 17
// and kClue(3, 2) is 19. They hold for the unedited lines only: once a line is removed, those
// below it stand one higher.
constexpr int kCategory(int c) { return 5 + 6 * (c - 1); }
constexpr int kClue(int c, int r) { return kCategory(c) + r; }
constexpr int kFinal = 41;

// Each line gets the ending, the last one too. The parameter lets a test write the same board with
// Windows or old Mac line ends.
std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Lines changed: {line, new text}; an empty new text removes the line, a line past the end is
// added before the final.
struct Edit {
  // The number refers to the lines before any removal, so the edits of one case can be written
  // without allowing for each other.
  int line;
  const char* text;
};

struct MessageCase {
  const char* what;
  std::vector<Edit> edits;
  std::vector<std::string> messages;  // every message, in order, without "quiz.board:"
  // Null means that the edited lines are used. Any other pointer is taken as the file, even if its
  // text is empty.
  const char* wholeText = nullptr;    // the file instead of the edited lines
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.what; }

std::string SourceOf(const MessageCase& c) {
  if (c.wholeText) return c.wholeText;
  std::vector<std::string> lines = Lines();
  // Removals wait until all other edits are done. Erasing at once would shift the lines that later
  // edits name by their original numbers.
  std::vector<int> removed;
  for (const Edit& edit : c.edits) {
    if (edit.line > static_cast<int>(lines.size())) {
      lines.insert(lines.end() - 1, edit.text);
    } else if (std::string(edit.text).empty()) {
      removed.push_back(edit.line);
    } else {
      lines[edit.line - 1] = edit.text;
    }
  }
  for (auto at = removed.rbegin(); at != removed.rend(); ++at) lines.erase(lines.begin() + *at - 1);
  return Joined(lines);
}

class SourceMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SourceMessageTest, EveryMessageNamesFileLineAndReason) {
  // CheckBoardSource returns its errors as a list beside the board, where ParseBoardSource throws.
  // That lets a case see more than one message and prove that there are no others.
  const auto check = boardsource::CheckBoardSource(SourceOf(GetParam()), "quiz.board", "", Letters());
  std::vector<std::string> messages;
  for (const auto& error : check.errors) messages.push_back(error.what());
  std::vector<std::string> expected;
  for (const std::string& message : GetParam().messages) expected.push_back("quiz.board" + message);
  // Comparing the whole lists makes an extra, a missing or a reordered message fail, and so does
  // any change of wording.
  EXPECT_EQ(messages, expected);
}

// The expected wording for a character that cannot be seen. It is shared by the zero-width space
// and the byte-order mark; control characters have a sentence of their own, written out in their
// cases.
std::string kInvisible(const std::string& named) {
  return "the line holds an invisible character, " + named +
         "; delete it (retype the line if you cannot find it)";
}

// The cases wrap this in std::string before joining it, because two character arrays cannot be
// added with +.
const char kDailyDoubleExample[] = "e.g. \"daily double: column 4, row 2\"";

INSTANTIATE_TEST_SUITE_P(
    Teachers, SourceMessageTest,
    ::testing::Values(
        // The Daily Double: the words decide; a word twice, or without its number, is an error.
        MessageCase{"row named twice", {{3, "daily double: row 4, row 3"}},
                    {":3: the Daily Double names the row twice; " + std::string(kDailyDoubleExample)}},
        MessageCase{"column named twice", {{3, "daily double: column 2 column 5"}},
                    {":3: the Daily Double names the column twice; " +
                     std::string(kDailyDoubleExample)}},
        MessageCase{"row without its number", {{3, "daily double: column 2, row"}},
                    {":3: the word \"row\" needs its number after it; " +
                     std::string(kDailyDoubleExample)}},
        MessageCase{"three numbers", {{3, "daily double: column 4, row 2, 5"}},
                    {":3: the Daily Double needs a column and a row, " +
                     std::string(kDailyDoubleExample)}},
        MessageCase{"row out of range with the words", {{3, "daily double: row 6, column 1"}},
                    {":3: the Daily Double row \"6\" names no cell: use 1 to 5"}},
        // Letters without a big letter, named as written.
        MessageCase{"accented capital", {{kClue(2, 3), "300: CAF\xC3\x89 AU LAIT | What is coffee?"}},
                    {":" + std::to_string(kClue(2, 3)) +
                     ": in the clue, \"\xC3\x89\" has no big letter; write it without the accent"}},
        MessageCase{"accented small letter", {{kClue(1, 1), "100: cr\xC3\xA8me | What is cream?"}},
                    {":" + std::to_string(kClue(1, 1)) +
                     ": in the clue, \"\xC3\xA8\" has no big letter; write it without the accent"}},
        MessageCase{"sharp s", {{kCategory(4), "category: STRA\xC3\x9F" "E"}},
                    {":" + std::to_string(kCategory(4)) +
                     ": in the category name, \"\xC3\x9F\" has no big letter; write \"SS\" instead"}},
        MessageCase{"curly apostrophe", {{kClue(6, 2), "200: IT\xE2\x80\x99S RED | What is it?"}},
                    {":" + std::to_string(kClue(6, 2)) +
                     ": in the clue, \"\xE2\x80\x99\" has no big letter; write a plain ' instead"}},
        MessageCase{"euro sign", {{kClue(6, 3), "300: 5 \xE2\x82\xAC | What is five euros?"}},
                    {":" + std::to_string(kClue(6, 3)) +
                     ": in the clue, \"\xE2\x82\xAC\" has no big letter"}},
        MessageCase{"underscore", {{kClue(4, 1), "100: SNAKE_CASE | What?"}},
                    {":" + std::to_string(kClue(4, 1)) + ": in the clue, \"_\" has no big letter"}},
        MessageCase{"accent in the response", {{kClue(3, 3), "300: A FOOTBALLER | Who is Pel\xC3\xA9?"}},
                    {":" + std::to_string(kClue(3, 3)) +
                     ": the response holds \"\xC3\xA9\"; use plain letters, digits and punctuation "
                     "(write it without the accent)"}},
        // A file that is not UTF-8: one message for the line, not one per fault in it.
        MessageCase{"Latin-1 byte", {{kClue(2, 3), "300: CAF\xC9 AU LAIT | What is coffee?"}},
                    {":" + std::to_string(kClue(2, 3)) +
                     ": the line holds the byte 0xC9, which is not UTF-8 text; save the file as UTF-8"}},
        // Board names.
        MessageCase{"name too long", {{2, "name: Geography"}},
                    {":2: the board's name \"Geography\" has 9 characters; the chooser shows at most 8"}},
        MessageCase{"name with a blank", {{2, "name: My Quiz"}},
                    {":2: the board's name \"My Quiz\" holds a blank; a name may hold only letters A "
                     "to Z, digits, \"_\" and \"-\""}},
        MessageCase{"name with an accent", {{2, "name: Caf\xC3\xA9"}},
                    {":2: the board's name \"Caf\xC3\xA9\" holds \"\xC3\xA9\"; a name may hold only "
                     "letters A to Z, digits, \"_\" and \"-\""}},
        // Faults of the whole file.
        MessageCase{"empty file", {}, {": the file is empty; a board file holds a name, six categories and a final"}, ""},
        MessageCase{"comments only", {},
                    {": the file holds only blank lines and comments; a board file holds a name, six "
                     "categories and a final"},
                    "# my board\n\n   \n# to do\n"},
        MessageCase{"UTF-16", {}, {": the file is saved as UTF-16 (\"Unicode\"); save it as UTF-8"},
                    "\xFF\xFEn\0a\0m\0e\0"},
        // One mistake, one message: reading goes on in step after it.
        MessageCase{"a category line missing", {{kCategory(3), ""}},
                    {":" + std::to_string(kCategory(3)) +
                     ": the category \"TOPIC 2\" already has its five clues; is a \"category:\" line "
                     "missing above this one?"}},
        MessageCase{"the first category line missing", {{kCategory(1), ""}},
                    {":" + std::to_string(kCategory(1)) +
                     ": a clue before the first \"category:\" line"}},
        MessageCase{"a value given twice", {{kClue(2, 3), "200: CLUE TWO | What is 2?"}},
                    {":" + std::to_string(kClue(2, 3)) + ": the category \"TOPIC 2\" has a 200 "
                     "clue already (line " + std::to_string(kClue(2, 2)) + ") and no 300 clue: is "
                     "this the 300 clue? Write its value as \"300:\""}},
        MessageCase{"a clue line pasted twice", {{99, "500: CLUE 6 5 | What is 65?"}},
                    {":41: the category \"TOPIC 6\" already has a 500 clue (line 40); each value "
                     "100 to 500 comes once: delete one"}},
        MessageCase{"a category line missing, its clues from 500 down",
                    {{kClue(3, 1), "500: CLUE 3 5 | What is 35?"}, {kClue(3, 2), "400: CLUE 3 4 | What is 34?"},
                     {kClue(3, 3), "300: CLUE 3 3 | What is 33?"}, {kClue(3, 4), "200: CLUE 3 2 | What is 32?"},
                     {kClue(3, 5), "100: CLUE 3 1 | What is 31?"}, {kCategory(3), ""}},
                    {":" + std::to_string(kCategory(3)) +
                     ": the category \"TOPIC 2\" already has its five clues; is a \"category:\" line "
                     "missing above this one?"}},
        MessageCase{"an ideographic space in a clue", {{kClue(1, 2), "200: CLUE\xE3\x80\x80" "1 2 | What is 12?"}},
                    {":" + std::to_string(kClue(1, 2)) + ": in the clue, an invisible character, "
                     "U+3000, has no big letter; delete it or write a plain blank"}},
        MessageCase{"two values missing", {{kClue(3, 2), ""}, {kClue(3, 4), ""}},
                    {":" + std::to_string(kCategory(3)) +
                     ": the category \"TOPIC 3\" has no 200 or 400 clue"}},
        // Invisible characters are named by their code point, never quoted as themselves.
        MessageCase{"a zero-width space in a clue", {{kClue(2, 1), "100: CLUE 2\xE2\x80\x8B 1 | What is 21?"}},
                    {":" + std::to_string(kClue(2, 1)) + ": " + kInvisible("U+200B (a zero-width space)")}},
        MessageCase{"a byte-order mark before the name", {{2, "\xEF\xBB\xBFname: Quiz"}},
                    {":2: " + kInvisible("U+FEFF (a byte-order mark)")}},
        MessageCase{"a byte-order mark in the middle of the file",
                    {{kCategory(4), "\xEF\xBB\xBF" "category: TOPIC 4"}},
                    {":" + std::to_string(kCategory(4)) + ": " + kInvisible("U+FEFF (a byte-order mark)")}},
        MessageCase{"a control character", {{kClue(3, 3), "300: CLUE\x07 3 3 | What is 33?"}},
                    {":" + std::to_string(kClue(3, 3)) +
                     ": the line holds a control character, U+0007, which cannot be seen; delete it "
                     "(retype the line if you cannot find it)"}},
        MessageCase{"a control character in the name", {{2, "name: Qu\x1Biz"}},
                    {":2: the line holds a control character, U+001B, which cannot be seen; delete "
                     "it (retype the line if you cannot find it)"}},
        // A value written another way: one message for that line, none for the lines after it.
        MessageCase{"a dollar before the value", {{kClue(3, 1), "$100: CLUE 3 1 | What is 31?"}},
                    {":" + std::to_string(kClue(3, 1)) + ": write the value as \"100:\", not "
                     "\"$100:\" (a number 100 to 500 and a colon, as in \"100: CLUE | What is ...?\")"}},
        MessageCase{"a dot after the value", {{kClue(3, 2), "200. CLUE 3 2 | What is 32?"}},
                    {":" + std::to_string(kClue(3, 2)) + ": write the value as \"200:\", not "
                     "\"200.\" (a number 100 to 500 and a colon, as in \"100: CLUE | What is ...?\")"}},
        MessageCase{"the double board's values",
                    {{kClue(1, 1), "200: CLUE 1 1 | What is 11?"}, {kClue(1, 2), "400: CLUE 1 2 | What is 12?"},
                     {kClue(1, 3), "600: CLUE 1 3 | What is 13?"}, {kClue(1, 4), "800: CLUE 1 4 | What is 14?"},
                     {kClue(1, 5), "1000: CLUE 1 5 | What is 15?"}, {kClue(4, 1), "200: CLUE 4 1 | What is 41?"},
                     {kClue(4, 2), "400: CLUE 4 2 | What is 42?"}, {kClue(4, 3), "600: CLUE 4 3 | What is 43?"},
                     {kClue(4, 4), "800: CLUE 4 4 | What is 44?"}, {kClue(4, 5), "1000: CLUE 4 5 | What is 45?"}},
                    {":" + std::to_string(kClue(1, 1)) + ": clue values are 100 to 500 on every board "
                     "(the double board doubles them by itself): write \"100:\" to \"500:\" instead "
                     "of \"200:\" to \"1000:\""}},
        MessageCase{"a value no board has", {{kClue(2, 5), "700: CLUE 2 5 | What is 25?"}},
                    {":" + std::to_string(kClue(2, 5)) + ": a clue's value is 100, 200, 300, 400 or "
                     "500, not 700; write \"100: CLUE | What is ...?\""}},
        // Faults a clue line or a category line used to pass in silence.
        MessageCase{"a second bar", {{kClue(5, 2), "200: CLUE A | What is A? | What is B?"}},
                    {":" + std::to_string(kClue(5, 2)) + ": the line holds a second \"|\"; a clue "
                     "line holds the clue, one \"|\" and the response: remove the extra \"|\" or "
                     "put the second clue on a line of its own"}},
        MessageCase{"a category name used twice", {{kCategory(3), "category: Topic 1"}},
                    {":" + std::to_string(kCategory(3)) + ": the category name \"TOPIC 1\" is also "
                     "used on line 5; give each category a name of its own"}},
        MessageCase{"a clue that wraps onto five lines",
                    {{kClue(4, 2), "200: THE LONGEST BONE IN THE HUMAN BODY | What is the femur?"}},
                    {":" + std::to_string(kClue(4, 2)) + ": the clue does not fit in three lines of "
                     "ten letters; it wraps as \"THE\" / \"LONGEST\" / \"BONE IN\" / \"THE HUMAN\" / "
                     "\"BODY\" (5 lines): shorten it or use shorter words"}},
        MessageCase{"a missing clue", {{kClue(2, 5), ""}},
                    {":" + std::to_string(kCategory(2)) + ": the category \"TOPIC 2\" has no 500 clue"}},
        MessageCase{"a seventh category with its clues",
                    {{99, "category: EXTRA"}, {99, "100: A | What?"}, {99, "200: B | What?"}},
                    {":" + std::to_string(kFinal) + ": a board has six categories; this is a seventh"}},
        MessageCase{"an empty clue line", {{kClue(5, 4), "400:"}},
                    {":" + std::to_string(kClue(5, 4)) +
                     ": the clue is missing: write the clue, then \"|\" and the expected question"}},
        MessageCase{"faults in three places",
                    {{kClue(1, 2), "200: A CATERPILLAR | What is it?"},
                     {kCategory(5), "category: GEOGRAPHICAL"},
                     {kFinal, "final: THE END | The end"}},
                    {":" + std::to_string(kClue(1, 2)) +
                         ": the word \"CATERPILLAR\" is longer than ten letters",
                     ":" + std::to_string(kCategory(5)) +
                         ": the category name \"GEOGRAPHICAL\" is longer than ten characters",
                     ":" + std::to_string(kFinal) +
                         ": the expected response must be a question ending in \"?\""}},
        MessageCase{"name and final missing", {{2, ""}, {kFinal, ""}},
                    {":39: the board's name is missing (\"name: ...\")",
                     ":39: the final clue is missing (\"final: CLUE | RESPONSE?\")"}}),
    [](const ::testing::TestParamInfo<MessageCase>& info) {
      // Turns the description into a valid googletest name by writing "_" for everything but
      // letters and digits. "UTF-16" becomes "UTF_16", so two descriptions that differ only in
      // punctuation would clash.
      std::string name;
      for (const char* c = info.param.what; *c; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      return name;
    });

TEST(SourceMessages, OldMacLineEndsAreAFaultOfTheWholeFile) {
  // With "\r" alone the text holds no line feed at all, so it cannot be split into lines in the
  // usual way, and the message gives no line number.
  const auto check = boardsource::CheckBoardSource(Joined(Lines(), "\r"), "mac.board", "", Letters());
  // The assertion ends the test if the list is empty, before errors[0] is read. It also shows that
  // the 41 lines do not each bring an error of their own.
  ASSERT_EQ(check.errors.size(), 1u);
  EXPECT_STREQ(check.errors[0].what(),
               "mac.board: the lines end in a carriage return only (old Mac line ends); save the "
               "file with Windows or Unix line ends");
}

TEST(SourceMessages, TheDailyDoublesWordsDecideWhichNumberIsWhich) {
  // All five forms mean column 3, row 4. Where the words are there they decide, in either order,
  // with or without the comma and in capitals or not; two bare numbers are read as column, then
  // row.
  const char* const kForms[] = {"row 4, column 3", "column 3, row 4", "3 4", "Row 4 Column 3",
                                "column 3 row 4"};
  for (const char* form : kForms) {
    std::vector<std::string> lines = Lines();
    lines[2] = std::string("daily double: ") + form;
    const auto check = boardsource::CheckBoardSource(Joined(lines), "q.board", "", Letters());
    EXPECT_TRUE(check.errors.empty()) << form;
    EXPECT_EQ(check.board.dailyDoubleColumn, 3) << form;
    EXPECT_EQ(check.board.dailyDoubleRow, 4) << form;
  }
}

TEST(SourceMessages, ByteOrderMarkTabsAndWindowsLineEndsReadAsMeant) {
  // The record of the untouched lines is the yardstick: the edited file below has to give the same
  // 1002 characters.
  const std::string record = boardsource::BuildBoardRecord(
      boardsource::ParseBoardSource(Joined(Lines()), "q.board", "", Letters()));
  std::vector<std::string> lines = Lines();
  lines[1] = "name:\tQuiz";
  // Tabs stand here after the value, inside the clue and on both sides of the bar. The blank, tab
  // and blank between 3 and 2 count as one blank, so the clue is still "CLUE 3 2".
  lines[kClue(3, 2) - 1] = "200:\tCLUE\t3 \t 2\t|\tWhat is 32?";
  lines[kCategory(6) - 1] = "category: TOPIC\t6";
  // The byte-order mark is accepted here because it opens the file. In front of a later line it is
  // an invisible character and gets a message, as the cases of the table show.
  const std::string edited = "\xEF\xBB\xBF" + Joined(lines, "\r\n");
  const auto check = boardsource::CheckBoardSource(edited, "q.board", "", Letters());
  // The text after << is evaluated only when the assertion fails, and then the list is not empty,
  // so front() has an element to return.
  ASSERT_TRUE(check.errors.empty()) << check.errors.front().what();
  // The board's name is not part of the record, so the comparison of the records below would not
  // notice a tab left in it.
  EXPECT_EQ(check.board.name, "Quiz");
  EXPECT_EQ(boardsource::BuildBoardRecord(check.board), record);
}

TEST(SourceMessages, Utf16WithoutAByteOrderMarkIsNamed) {
  // The explicit length keeps the zero bytes; built from the literal alone, the string would end
  // at the first one. Eight characters of two bytes make 16, with the zero second here and first
  // in the other byte order.
  const std::string little("n\0a\0m\0e\0:\0 \0Q\0\n\0", 16);
  const std::string big("\0n\0a\0m\0e\0:\0 \0Q\0\n", 16);
  for (const std::string& text : {little, big}) {
    const auto check = boardsource::CheckBoardSource(text, "u.board", "", Letters());
    // The whole file gets one message that names the encoding, not one for each zero byte in it.
    ASSERT_EQ(check.errors.size(), 1u);
    EXPECT_STREQ(check.errors[0].what(),
                 "u.board: the file looks like UTF-16 (\"Unicode\") without a byte-order mark; "
                 "save it as UTF-8");
  }
}

// A non-breaking space (a word processor's, or a web page's) is a blank wherever it stands, and
// each clue takes the slot its value names whatever the order of the lines.
TEST(SourceMessages, NonBreakingSpacesAndCluesInAnyOrderReadAsMeant) {
  const std::string record = boardsource::BuildBoardRecord(
      boardsource::ParseBoardSource(Joined(Lines()), "q.board", "", Letters()));
  std::vector<std::string> lines = Lines();
  // The spaces around the name have to be taken off like plain blanks, since a blank inside a name
  // is refused.
  lines[1] = "name:\xC2\xA0Quiz\xC2\xA0";
  // The literal is split before the 2, which would otherwise be read as one more digit of the hex
  // escape. The same holds for the C of CLUE in the next edit.
  lines[2] = "daily double: column\xC2\xA0" "2,\xC2\xA0row 3";
  // Two kinds of space are used: U+00A0, written C2 A0, and the narrow U+202F, written E2 80 AF.
  // One of them also stands in the response.
  lines[kClue(3, 2) - 1] = "200:\xC2\xA0" "CLUE\xC2\xA0" "3\xE2\x80\xAF" "2 | What\xC2\xA0is 32?";
  // Whole lines change places, so each value moves together with its clue.
  std::swap(lines[kClue(1, 3) - 1], lines[kClue(1, 4) - 1]);  // 300 and 400 swapped
  std::reverse(lines.begin() + kClue(5, 1) - 1, lines.begin() + kClue(5, 5));  // 500 down to 100
  const auto check = boardsource::CheckBoardSource(Joined(lines), "q.board", "", Letters());
  ASSERT_TRUE(check.errors.empty()) << check.errors.front().what();
  EXPECT_EQ(check.board.name, "Quiz");
  // The record holds no responses, so the space inside this one is checked on the board itself:
  // category 3, clue 200, where it has become a plain blank.
  EXPECT_EQ(check.board.categories[2].clues[1].response, "What is 32?");
  // Equal records show that the clues were placed by value. Placed by line order, categories 1 and
  // 5 would differ.
  EXPECT_EQ(boardsource::BuildBoardRecord(check.board), record);
}

}  // namespace
