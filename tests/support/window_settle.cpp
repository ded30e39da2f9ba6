// qx_window_settle WINDOW QUIET_MS TIMEOUT_MS [FROM]: waits until the picture of the X window
// WINDOW differs from the picture FROM (when given) and then stays the same for QUIET_MS, and
// prints that picture's digest, for the next wait's FROM. Status 1 when TIMEOUT_MS pass first,
// 2 on a bad line or when the window cannot be read. The window tests drive the game with it:
// a key is typed when the game has drawn what the previous key asked for, with no fixed sleeps.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// FNV-1a over the window's pixels; 0 when the window cannot be read (unmapped, gone).
std::uint64_t PictureDigest(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
    return 0;
  }
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes,
                            ZPixmap);
  if (!image) return 0;
  std::uint64_t digest = 1469598103934665603ull;
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  for (std::size_t i = 0; i < bytes; ++i) {
    digest = (digest ^ static_cast<unsigned char>(image->data[i])) * 1099511628211ull;
  }
  XDestroyImage(image);
  return digest == 0 ? 1 : digest;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: qx_window_settle WINDOW QUIET_MS TIMEOUT_MS [FROM]\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const auto quiet = std::chrono::milliseconds(std::atol(argv[2]));
  const auto timeout = std::chrono::milliseconds(std::atol(argv[3]));
  const std::uint64_t from = argc == 5 ? std::strtoull(argv[4], nullptr, 16) : 0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "qx_window_settle: no display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + timeout;
  std::uint64_t last = 0;
  bool changed = from == 0;
  Clock::time_point stillSince = Clock::now();
  // A bounded poll: the picture is read every 20 ms until it has settled or the time is up.
  while (Clock::now() < deadline) {
    const std::uint64_t digest = PictureDigest(display, window);
    if (digest != last) {
      last = digest;
      stillSince = Clock::now();
    }
    if (digest != 0 && digest != from) changed = true;
    if (changed && digest != 0 && Clock::now() - stillSince >= quiet) {
      std::printf("%llx\n", static_cast<unsigned long long>(digest));
      XCloseDisplay(display);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XCloseDisplay(display);
  return 1;
}
