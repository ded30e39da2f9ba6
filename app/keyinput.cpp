// Key input, the keyboard locks the game wants, and the one whole-screen save slot.
#include "app/gamestate.h"
#include "console/console.h"
#include "pc/machine.h"

namespace game {

void GetKey() {
  std::string text;
  // Poll the keyboard; when nothing waits, rest at the host's idle point and look again.
  while ((text = pc::ReadKeyNoWait()).empty()) {
    pc::IdleForKey();
  }
  game.keyPress.text = text;
  game.keyPress.firstCode = static_cast<std::uint8_t>(text.front());
  game.keyPress.lastCode = static_cast<std::uint8_t>(text.back());
}

void ForceKeyboardLocks() {
  // Insert off, Caps Lock on, Num Lock off, Scroll Lock off.
  SetKeyboardToggles(0, 1, 0, 0);
}

void SaveScreen() {
  pc::SetGraphicsColors(0, 1);
  CopyScreenToBuffer(game.screenSave, 1);
}

void RestoreScreen() {
  pc::SetGraphicsColors(0, 1);
  CopyBufferToScreen(game.screenSave, 1);
}

}  // namespace game
