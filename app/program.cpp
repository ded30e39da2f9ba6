// Start-up and the top-level loop. The screens that never return (a round, the game-over menu,
// the Final) are entered by unwinding to this loop, so a whole school day of rounds runs at a
// constant stack depth and nothing of a screen that was left runs on.
#include "app/program.h"

#include "app/screens.h"
#include "app/gamestate.h"
#include "board/board.h"
#include "gfx/gfx.h"
#include "pc/machine.h"
#include "setup/setup.h"

namespace game {

namespace {

struct ScreenJump {
  Screen next;
};

struct ProgramEnd {
  int status;
  std::string where;
};

std::string endPlace;

const char kNoGraphicsMessage[] = "This program requires color/graphics capabilites.";

void StartUp(pc::Host& host) {
  pc::ClearScreen();
  // The graphics check: the one place where a run-time error is caught.
  bool failed = false;
  try {
    pc::SetGraphicsMode();
  } catch (const pc::GraphicsUnavailable&) {
    pc::ClearScreen();
    pc::PrintText(kNoGraphicsMessage, true);
    failed = true;
  }
  if (failed) {
    host.ReportToUser(kNoGraphicsMessage);
    EndProgram(1, "start-up: no colour graphics");
  }
  RunSetup();
  pc::SetTextMode();
  ForceKeyboardLocks();
}

}  // namespace

void EnterScreen(Screen next) { throw ScreenJump{next}; }

void EndProgram(int status, const std::string& where) { throw ProgramEnd{status, where}; }

const std::string& ProgramEndPlace() { return endPlace; }

int RunQuibblex(pc::Host& host) {
  pc::PowerOn(host);
  game = GameState{};
  ResetBoardLibrary();
  ResetRoundLoop();
  endPlace.clear();
  try {
    StartUp(host);
    Screen next = Screen::Round;
    for (;;) {
      try {
        switch (next) {
          case Screen::Round:
            PlayRound();
          case Screen::GameOver:
            GameOverMenu();
          case Screen::FinalThenGameOver:
            PlayFinal();
            next = Screen::GameOver;
            break;
        }
      } catch (const ScreenJump& jump) {
        next = jump.next;
      }
    }
  } catch (const ProgramEnd& end) {
    endPlace = end.where;
    return end.status;
  } catch (const pc::HostClosed&) {
    endPlace = "window closed";
    return 0;
  } catch (const pc::RunTimeError& error) {
    host.ReportToUser(error.what());
    endPlace = std::string("run-time error: ") + error.what();
    return 3;
  }
}

}  // namespace game
