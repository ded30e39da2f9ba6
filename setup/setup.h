// The setup dialogs asked once at start-up (teams, team keys and names, game clock, sound), the
// framed text panel they are asked in, its unframed form and the two bottom-line prompts.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace game {

// Fills the text panel: its corner at `row`, `column`, the given lines as lines 1 to N (every
// other line empty) and the width every panel has, the length of line 2 plus 2.
void FillTextPanel(std::int16_t row, std::int16_t column,
                   std::initializer_list<std::string> lines);

void RunSetup();
void ShowTextPanel();
void ShowTextLines();
void WaitAnyKey();
void WaitForSpace();

}  // namespace game
