// The game's screens as the program runs them: the round (its loop over the board keys), the
// game-over menu, the help menu and its instructions, and the Final.
#pragma once

namespace game {

[[noreturn]] void PlayRound();
void StartRound();
void DispatchBoardKey();
void AdvanceCursor();
[[noreturn]] void GameOverMenu();
void HelpMenu();
void ShowInstructions();
void PlayFinal();

// Resets the round loop's own state (the last board key code) at program start.
void ResetRoundLoop();

}  // namespace game
