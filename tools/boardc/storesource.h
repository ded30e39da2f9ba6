// The C++ source of the built-in board store that the game is compiled with.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "board/source/boardsource.h"

namespace boardc {

// The store's source: the built-in boards' names in chooser order, the glyph index, then the
// eight boards' records, each written backwards and cut into the store's seven pieces; and
// beside the store, the boards' expected responses (`boards`, in the same order).
std::string GenerateStoreSource(
    const std::array<std::int16_t, boardsource::kGlyphIndexEntries>& glyphIndex,
    const std::array<std::string, boardsource::kBoardCount>& names,
    const std::array<std::string, boardsource::kBoardCount>& records,
    const std::array<boardsource::BoardSource, boardsource::kBoardCount>& boards);

}  // namespace boardc
