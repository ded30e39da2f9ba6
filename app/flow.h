// Game flow: the round loop, the game-over menu, the help menu and the Final.
#pragma once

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
