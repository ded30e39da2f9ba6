// The check that SDL's video driver really shows a window.
#include "hosts/desktop/sdl_display.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayDriverUsable, RefusesAQuietFallbackToAnInvisibleDriver) {
  const struct {
    const char* current;
    const char* requested;
    bool usable;
  } cases[] = {
      {"x11", nullptr, true},
      {"wayland", "wayland,x11", true},
      {"KMSDRM", nullptr, true},
      {"offscreen", nullptr, false},
      {"dummy", nullptr, false},
      {"dummy", "x11", false},
      {"dummy", "dummy", true},
      {"offscreen", "x11, offscreen", true},
      {"dummy", "DUMMY", true},
      {"dummy", "dummyish", false},
      {nullptr, nullptr, false},
      {"", "x11", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.current ? c.current : "(none)") << " / "
                                    << (c.requested ? c.requested : "(unset)"));
    EXPECT_EQ(pc::DisplayDriverUsable(c.current, c.requested), c.usable);
  }
}

}  // namespace
