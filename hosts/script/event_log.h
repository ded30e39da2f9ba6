// The events file of a scripted run: every event the game tells, one line each, with the tick
// it happened at.
#pragma once
#include <string>

#include "app/events.h"

namespace hosts::script {

// One line without its line end: "TICK KIND field=value ...", texts quoted as in state files.
std::string EventLine(const game::GameEvent& event, long tick);

}  // namespace hosts::script
