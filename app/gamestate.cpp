// The one game state of the process.
#include "app/gamestate.h"

namespace game {

GameState game;

}  // namespace game
