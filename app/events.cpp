// The one listener of the game's events.
#include "app/events.h"

namespace game {

namespace {

// Forwards game events synchronously to at most one listener, held in this process-wide pointer;
// while it is null, its starting value, TellGameEvent does nothing.
GameEventListener* currentListener = nullptr;

}  // namespace

// Replaces the earlier listener without telling it; the pointer is not owned or deleted here.
void SetGameEventListener(GameEventListener* listener) { currentListener = listener; }

void TellGameEvent(const GameEvent& event) {
  if (currentListener != nullptr) currentListener->OnGameEvent(event);
}

const char* GameEventKindName(GameEvent::Kind kind) {
  switch (kind) {
    case GameEvent::Kind::TeamKeyAsked: return "team-key-asked";
    case GameEvent::Kind::TeamSet: return "team-set";
    case GameEvent::Kind::RoundStart: return "round";
    case GameEvent::Kind::CellOpened: return "cell";
    case GameEvent::Kind::AnswerShown: return "answer";
    case GameEvent::Kind::BuzzInOpen: return "buzz-in-open";
    case GameEvent::Kind::BuzzInClosed: return "buzz-in-closed";
    case GameEvent::Kind::TeamNamed: return "team-named";
    case GameEvent::Kind::Final: return "final";
    case GameEvent::Kind::GameOver: return "game-over";
  }
  // Reached only by a value outside the enumerators, since the switch covers them all.
  return "?";
}

}  // namespace game
