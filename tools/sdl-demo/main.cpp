// Tries the desktop host by hand: a text screen with colours, a blinking line and the cursor,
// a graphics screen with lines and text, a few tones and a tune, then every key shown with its
// codes until Esc. Closing the window ends it at any point.
#include <cstdio>
#include <string>

#include "pc/machine.h"
#include "hosts/desktop/sdl_host.h"

namespace {

void ShowKeys() {
  pc::SetTextMode();
  pc::PrintText("Keys and their codes (Esc ends):", true);
  for (;;) {
    int character = 0, extended = 0;
    pc::ReadKeyWait(character, extended);
    char line[80];
    std::snprintf(line, sizeof line, "character %3d  extended %3d  locks %02X  %c", character,
                  extended, pc::LockState(), character >= 32 && character < 127 ? character : ' ');
    pc::PrintText(line, true);
    if (character == 27) return;
  }
}

int Run(hosts::desktop::SdlHost& host) {
  pc::PowerOn(host);
  if (!host.ColorGraphicsAvailable()) {
    host.ReportToUser("This program requires color/graphics capabilites.");
    return 1;
  }
  pc::SetTextMode();
  for (int colour = 1; colour < 16; ++colour) {
    pc::SetTextColors(colour, 0, 0);
    pc::PrintText("Colour " + std::to_string(colour) + " on black.  ", false);
  }
  pc::Locate(10, 1);
  pc::SetTextColors(14 + 16, 1, 0);
  pc::PrintText(" This line blinks. ", true);
  pc::SetTextColors(7, 0, 0);
  pc::PrintText("Press a key for the graphics screen.", false);
  int c = 0, e = 0;
  pc::ReadKeyWait(c, e);

  pc::SetGraphicsMode();
  for (int i = 0; i < 200; i += 8) pc::DrawLine(0, i, 319, 199 - i, 1 + (i / 8) % 3);
  pc::DrawLine(40, 40, 279, 159, 3, true);
  pc::Locate(12, 12);
  pc::PrintText("GRAPHICS 320x200", false);
  pc::PlayTone(440, 9.1);
  pc::PlayTone(660, 9.1);
  pc::PlayMusic("T180 O3 L8 C D E F G4 P8 G4");
  pc::Beep();
  pc::Locate(14, 9);
  pc::PrintText("Press a key for the keys", false);
  pc::ReadKeyWait(c, e);
  ShowKeys();
  return 0;
}

}  // namespace

int main() {
  hosts::desktop::SdlHost host;
  try {
    return Run(host);
  } catch (const pc::HostClosed&) {
    std::puts("window closed");
    return 0;
  }
}
