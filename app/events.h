// What the game tells the outside while it plays: the round start, a cell opened, its answer
// shown, the buzz-in opening and closing, the team named, the Final, the game over, and the teams as setup makes them. One
// listener may be set by the host; without one the calls do nothing and the game plays exactly
// as it would anyway.
#pragma once
#include <string>

namespace game {

struct GameEvent {
  enum class Kind {
    TeamKeyAsked,  // setup asks team `team` for its key, one of the keys `text` offers
    TeamSet,       // team `team` has its key `key` and name `name`
    RoundStart,    // board `board` is on the screen; `doubleValues` for the double-value round
    CellOpened,    // cell `column`, `row` worth `value` is opened; `dailyDouble` when it is one;
                   // its answer `text` and its category `category` (as the board holds them)
    AnswerShown,   // the opened cell's answer `text` is on the screen
    BuzzInOpen,    // the game waits for the first team key (or the space bar)
    BuzzInClosed,  // the wait is over: a team key or the space bar ended it
    TeamNamed,     // team `team` buzzed first and is named
    Final,         // the Final's answer `text` is about to be shown
    GameOver,      // the end banner and the game-over menu
  };
  Kind kind = Kind::RoundStart;
  std::string board;
  bool doubleValues = false;
  int column = 0;
  int row = 0;
  int value = 0;
  bool dailyDouble = false;
  int team = 0;
  std::string key;
  std::string name;
  std::string text;
  std::string category;
  std::string response;  // CellOpened, Final: the expected response ("" when it is not known)
};

class GameEventListener {
 public:
  virtual ~GameEventListener() = default;
  // Called on the game's thread, in the middle of play: keep it short and never call back into
  // the game.
  virtual void OnGameEvent(const GameEvent& event) = 0;
};

// Sets the one listener (nullptr: nobody listens). The caller keeps it alive while it is set.
void SetGameEventListener(GameEventListener* listener);

// Tells the listener, if there is one.
void TellGameEvent(const GameEvent& event);

// The short name of an event's kind ("round", "cell", ...), as the scripted runner writes it.
const char* GameEventKindName(GameEvent::Kind kind);

}  // namespace game
