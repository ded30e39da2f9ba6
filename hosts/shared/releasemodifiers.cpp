// Letting go of the modifier keys when the host loses focus.
#include "hosts/shared/releasemodifiers.h"

namespace pc {

void ReleaseModifiers(Keyboard& keyboard) {
  for (KeyId key : {KeyId::LeftShift, KeyId::RightShift, KeyId::LeftCtrl, KeyId::RightCtrl,
                    KeyId::LeftAlt, KeyId::RightAlt}) {
    keyboard.KeyUp(key);
  }
}

}  // namespace pc
