// Reads the screen back as text, for snapshots and checks: the 80x25 text mode cell by cell, and
// the 40x25 grid of the graphics mode by matching each 8x8 cell against the 8x8 font.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/video.h"

namespace hosts::script {

// What a graphics cell shows when it is neither blank nor one glyph in one colour over colour 0.
inline constexpr const char* kMixedCellText = "\u2592";

// The 25 rows of the screen in UTF-8, trailing blanks kept: 80 characters a row in text mode (the
// PC character set turned into Unicode), 40 in graphics mode (a cell all of colour 0 reads as a
// blank, a cell that shows exactly one glyph of codes 0-127 in one colour over colour 0 reads as
// that character, any other cell as kMixedCellText).
std::vector<std::string> ScreenTextRows(const pc::Video& video);

// One graphics grid cell (row and column from 1) read as above, with the given 8x8 font of
// codes 0-127.
std::string GraphicsCellText(const pc::Video& video, int row, int column,
                             const std::uint8_t* font8x8);

}  // namespace hosts::script
