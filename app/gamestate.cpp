// The one game state of the process.
#include "app/gamestate.h"

GameState game;
