// The page hears of the first board on the screen (web_round_watch.h).
#include "hosts/web/web_round_watch.h"

#include <emscripten.h>

EM_JS(void, qx_game_under_way, (), { QX.gameUnderWay(); });

namespace hosts::web {

void RoundWatch::OnGameEvent(const game::GameEvent& event) {
  if (event.kind == game::GameEvent::Kind::RoundStart) qx_game_under_way();
}

}  // namespace hosts::web
