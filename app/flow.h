// Game flow: the round loop, the game-over menu and the help menu.
#pragma once

[[noreturn]] void PlayRound();
void StartRound();
void DispatchBoardKey();
void AdvanceCursor();
[[noreturn]] void GameOverMenu();
void HelpMenu();
void ShowInstructions();

// Resets the round loop's own state (the last board key code) at program start.
void ResetRoundLoop();
