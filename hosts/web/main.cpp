// The game in a web page: the pictures are embedded at the file system's root; the teacher's
// boards that the page keeps are installed before the game starts.
#include <emscripten.h>

#include "app/program.h"
#include "pc/machine.h"
#include "hosts/web/web_host.h"

EM_JS(void, qx_ended, (int status, const char* place), {
  QX.ended(status, UTF8ToString(place));
});

extern "C" void qx_install_boards();

int main() {
  pc::SetPictureDirectory("/");
  qx_install_boards();
  int status = 0;
  {
    pc::WebHost host;
    status = RunQuibblex(host);
  }
  qx_ended(status, ProgramEndPlace().c_str());
  return status;
}
