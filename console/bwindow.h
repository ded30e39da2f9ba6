// BWINDOW: a framed window on the text screen in one of five frame styles, with an optional
// title in its top edge, an optional drop shadow and an optional growing animation. It writes
// straight into text display memory and writes back into its arguments (title, shadow and grow
// hold for one call only; style 0 becomes 5).
#pragma once
#include <cstdint>
#include <string>

namespace game {

void BWINDOW(std::int16_t& top, std::int16_t& left, std::int16_t& bottom, std::int16_t& right,
             std::int16_t& style, std::int16_t& foreground, std::int16_t& background,
             std::int16_t& grow, std::int16_t& shadow, std::int16_t& titleColour,
             std::string& title, std::int16_t& page, std::int16_t& fast);

}  // namespace game
