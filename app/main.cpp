// The game in a desktop window: full-screen, Alt+Enter for a window, real sound.
#include "app/program.h"
#include "platform/sdl/sdl_host.h"

int main() {
  pc::SdlHost host;
  return RunQuibblex(host);
}
