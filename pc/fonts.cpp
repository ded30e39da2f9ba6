// The display's character fonts in PC code-page order, converted at build time from the
// system's console fonts by tools/fontconv (the generated fonts.inc holds the arrays).
#include <cstdint>

#include "pc/codepage.h"

namespace pc {

#include "fonts.inc"

}  // namespace pc
