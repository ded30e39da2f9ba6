// The ".state" file: the game state as one "field=value" line per field (all but the screen
// save), arrays element by element, in a fixed order, so tests can compare or grep it.
#pragma once
#include <string>
#include <string_view>

#include "app/gamestate.h"

namespace hosts::script {

// A text in double quotes: '"' and '\' escaped with '\', bytes outside 32-126 as \xHH.
std::string QuoteText(std::string_view text);

// The whole file, every line ending in '\n'.
std::string FormatState(const game::GameState& state);

}  // namespace hosts::script
