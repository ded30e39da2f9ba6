// Letting go of the modifier keys when the host loses focus.
#include "hosts/shared/releasemodifiers.h"

namespace hosts {

void ReleaseModifiers(pc::Keyboard& keyboard) {
  for (pc::KeyId key : {pc::KeyId::LeftShift, pc::KeyId::RightShift, pc::KeyId::LeftCtrl,
                        pc::KeyId::RightCtrl, pc::KeyId::LeftAlt, pc::KeyId::RightAlt}) {
    keyboard.KeyUp(key);
  }
}

}  // namespace hosts
