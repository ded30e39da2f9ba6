// The game in a web page: the pictures are embedded at the file system's root; the teacher's
// boards that the page keeps are installed before the game starts.
#include <emscripten.h>

#include <iostream>
#include <memory>

#include "app/program.h"
#include "app/start.h"
#include "pc/machine.h"
#include "hosts/web/web_host.h"

EM_JS(void, qx_ended, (int status, const char* place), {
  QX.ended(status, UTF8ToString(place));
});

extern "C" void qx_install_boards();

int main() {
  pc::SetPictureDirectory("/");
  game::HostStart start;
  start.installKeptBoards = [] { qx_install_boards(); };
  start.makeHost = [](const game::GameOptions&) { return std::make_unique<hosts::web::WebHost>(); };
  const int status = game::StartQuibblex({}, start, std::cout, std::cerr);
  qx_ended(status, game::ProgramEndPlace().c_str());
  return status;
}
