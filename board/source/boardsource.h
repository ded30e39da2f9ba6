// Board sources: reading the teacher-editable board files, laying every clue out as the three
// lines of ten big letters it will show as, building each board's 1,002-character record and
// its store pieces, and the printable answer key. One set of rules and messages for the
// build-time board compiler (tools/boardc), the game's own boards read at run time and the
// quibblex-boards tool. Plain C++ over texts; only ReadWholeFile touches the file system.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace boardsource {

inline constexpr int kBoardCount = 8;
inline constexpr int kCategoryCount = 6;
inline constexpr int kClueCount = 5;
inline constexpr int kBannerLineLength = 10;
inline constexpr int kBannerLineCount = 3;
inline constexpr int kBannerLength = kBannerLineLength * kBannerLineCount;
inline constexpr int kCategoryNameLength = 10;
inline constexpr int kRecordLength = 1002;
inline constexpr int kGlyphIndexEntries = 90;
inline constexpr int kPieceCount = 7;
inline constexpr std::array<int, kPieceCount> kPieceLengths = {102, 150, 150, 150, 150, 150, 150};
// The longest expected response, so that the printed answer key stays within 80 columns.
inline constexpr int kResponseMaxLength = 52;

// Board NAME is read from NAME + kSourceExtension.
inline constexpr const char* kSourceExtension = ".board";

// The longest board name: the chooser's column holds eight characters.
inline constexpr int kBoardNameMaxLength = 8;

// A fault in a board source or the glyph sheet list: where it is and why. what() is the whole
// line "FILE:LINE: reason", or "FILE: reason" for a fault of the whole file (line 0).
struct SourceError : std::runtime_error {
  SourceError(const std::string& fileName, int lineNumber, const std::string& reason);
  std::string fileName;
  int lineNumber;
  std::string reason;
};

// The characters that have a big letter (code 32, the blank, always has one).
using BigLetters = std::bitset<128>;

struct Clue {
  int lineNumber = 0;
  std::string text;      // as written, small letters made capitals, blanks collapsed
  std::string banner;    // the 30 characters the big letters show
  std::string response;  // the expected response, a question
};

struct Category {
  int lineNumber = 0;
  std::string name;  // at most 10 characters, capitals
  std::array<Clue, kClueCount> clues;  // value order: 100 to 500
};

struct BoardSource {
  std::string fileName;
  std::string name;
  int nameLineNumber = 0;
  int dailyDoubleColumn = 0;  // 1-6
  int dailyDoubleRow = 0;     // 1-5
  std::array<Category, kCategoryCount> categories;
  Clue finalClue;
};

// The glyph index of the three font sheets from the sheet list (assets/glyphsheets.txt): one
// entry per cell in loading order, character code - 32, 0 for an empty cell "_".
std::array<std::int16_t, kGlyphIndexEntries> ParseGlyphSheets(const std::string& text,
                                                              const std::string& fileName);
BigLetters BigLettersOf(const std::array<std::int16_t, kGlyphIndexEntries>& glyphIndex);

// Lays a clue out into three lines of ten: words wrapped greedily and never split, each line
// centred (an odd spare blank goes to the right); one line stands in the middle, two lines
// stand on top. Throws std::invalid_argument with the reason when it does not fit.
std::string LayOutBanner(const std::string& text);
// The three 10-character lines of a banner.
std::array<std::string, kBannerLineCount> BannerLines(const std::string& banner);

// Why `name` cannot name a board (at most eight letters, digits, "_" and "-"); empty when it can.
std::string BoardNameFault(const std::string& name);

// A board source read to its end: the board and every fault found, in file order. Reading goes
// on after a fault, one fault per line at most, and a line that a fault made meaningless (a clue
// of a category that was refused, a clue whose category line is missing) is taken as well as it
// can be, so that one mistake gives one message.
struct BoardCheck {
  BoardSource board;
  std::vector<SourceError> errors;
};

// Reads one board source. `expectedName` is the board the file must declare (empty: any).
// A UTF-8 byte-order mark at the start is skipped; a tab counts as a blank.
BoardCheck CheckBoardSource(const std::string& text, const std::string& fileName,
                            const std::string& expectedName, const BigLetters& bigLetters);
// The same, throwing the first fault.
BoardSource ParseBoardSource(const std::string& text, const std::string& fileName,
                             const std::string& expectedName, const BigLetters& bigLetters);
// Reads board `name` from `folder`.
BoardSource LoadBoardSource(const std::string& folder, const std::string& name,
                            const BigLetters& bigLetters);
std::string ReadWholeFile(const std::string& path);

// The board's 1,002-character record in reading order.
std::string BuildBoardRecord(const BoardSource& board);
// The record written backwards and cut into the store's seven pieces.
std::array<std::string, kPieceCount> CutIntoStorePieces(const std::string& record);

// The moderator's printable answer key of a board: every clue as the big letters show it, with
// its values and expected response, the Daily Double and the Final. `title` follows "board ".
std::string AnswerKeyText(const BoardSource& board, const std::string& title);

}  // namespace boardsource
