// The game's five pictures: three font sheets of big letters and the two board pictures, with
// the checks that each must pass before it is written.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "tools/pictures/canvas.h"
#include "tools/pictures/lettering.h"

namespace pictures {

// ---- Font sheets ---------------------------------------------------------------------------
inline constexpr int kSheetCount = 3;
inline constexpr int kSheetRows = 3;
inline constexpr int kSheetColumns = 10;
inline constexpr int kGlyphWidth = 29;
inline constexpr int kGlyphHeight = 51;
inline constexpr int kBannerPitch = 27;  // a banner covers each glyph's two rightmost columns
inline constexpr char kEmptyCell = '_';

inline int GlyphCellX(int column) { return 13 + 30 * column; }
inline int GlyphCellY(int row) { return 11 + 64 * row; }

// Which character stands in each cell: nine lines of ten, sheet 1 rows 0-2, then sheets 2, 3.
using SheetLayout = std::array<std::string, kSheetCount * kSheetRows>;
SheetLayout ReadSheetLayout(const std::string& path);

std::array<Canvas, kSheetCount> DrawFontSheets(const Lettering& font, const SheetLayout& layout);
// What is wrong with the sheets (empty when nothing is).
std::vector<std::string> CheckFontSheets(const std::array<Canvas, kSheetCount>& sheets,
                                         const SheetLayout& layout);
// A banner as the game draws it from these sheets (for looking at the letters in use).
Canvas SampleBanner(const std::array<Canvas, kSheetCount>& sheets, const SheetLayout& layout,
                    const std::string& text);

// ---- Board pictures ------------------------------------------------------------------------
inline int SeedX(int column) { return 50 * column; }   // column 1-6
inline int SeedY(int row) { return 30 * row + 30; }    // row 1-5

// The single-value board (100 to 500) or the double-value board (200 to 1000).
Canvas DrawBoard(const Lettering& font, bool doubleValues);
std::vector<std::string> CheckBoard(const Canvas& board);

}  // namespace pictures
