// The program as a whole: start-up, the top-level loop that runs the screens which never return
// (a round, the game-over menu, the Final), and the ways the program ends.
#pragma once
#include <string>

#include "pc/host.h"

namespace game {

// The screens that are entered and never return to their caller. Entering one unwinds the stack
// to the top-level loop, which then runs it: a long session never grows the call stack, and
// nothing of the screen that was left runs afterwards.
enum class Screen {
  Round,                // PlayRound
  GameOver,             // GameOverMenu
  FinalThenGameOver,    // PlayFinal, then GameOverMenu
};

// Leaves the current screen for `next` (never returns).
[[noreturn]] void EnterScreen(Screen next);

// Ends the program at once with `status`; `where` names the place ("F4 on the board", ...).
[[noreturn]] void EndProgram(int status, const std::string& where);

// Runs the whole program on `host` from power-on to its end and returns the exit status.
// Run-time errors are reported to the user and give a non-zero status.
int RunQuibblex(pc::Host& host);

// How the last RunQuibblex ended, for the scripted runner's summary line.
const std::string& ProgramEndPlace();

}  // namespace game
