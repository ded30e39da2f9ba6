// The page hears of the first board on the screen (web_round_watch.h).
#include "hosts/web/web_round_watch.h"

#include <emscripten.h>

EM_JS(void, qx_game_under_way, (), { QX.gameUnderWay(); });

namespace pc {

void RoundWatch::OnGameEvent(const GameEvent& event) {
  if (event.kind == GameEvent::Kind::RoundStart) qx_game_under_way();
}

}  // namespace pc
