// The desktop audio's trace: a ring from SDL's audio thread, written out by the other threads.
#include "hosts/desktop/sdl_audio_trace.h"

#include <cstdarg>
#include <cstdlib>
#include <ctime>

namespace hosts::desktop {

namespace {

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

// Tracing is on only when the variable names a file. Unset or empty, no file is opened and the
// other methods return at once. Append mode keeps the lines of earlier runs.
SdlAudioTrace::SdlAudioTrace() {
  const char* path = std::getenv("QUIBBLEX_AUDIO_TRACE");
  if (path != nullptr && *path != '\0') file_ = std::fopen(path, "a");
}

SdlAudioTrace::~SdlAudioTrace() {
  if (file_ == nullptr) return;
  Flush();
  std::fclose(file_);
}

void SdlAudioTrace::Put(Event event, std::int64_t a, std::int64_t b, std::int64_t c) {
  if (file_ == nullptr) return;
  const std::size_t at = written_.load(std::memory_order_relaxed);
  // The counters run on without wrapping to the ring's size, so their difference is the number of
  // unwritten records. When the ring is full the new record is dropped, as the audio thread must
  // not wait.
  if (at - read_.load(std::memory_order_acquire) >= kRecords) return;
  ring_[at % kRecords] = Record{MonotonicNs(), event, a, b, c};
  // Release publishes the record only once it is filled in; WriteRecords' acquire load pairs with
  // it.
  written_.store(at + 1, std::memory_order_release);
}

// Callers hold lock_, so that one thread at a time moves read_.
void SdlAudioTrace::WriteRecords() {
  const std::size_t end = written_.load(std::memory_order_acquire);
  for (std::size_t at = read_.load(std::memory_order_relaxed); at != end; ++at) {
    const Record& r = ring_[at % kRecords];
    const long long ns = r.ns;
    const long long a = r.a, b = r.b, c = r.c;
    switch (r.event) {
      case Event::First:
        std::fprintf(file_, "%lld first position=%lld count=%lld\n", ns, a, b);
        break;
      case Event::Call:
        // The gap comes in microseconds and is written in milliseconds: 12500 gives 12.50.
        std::fprintf(file_, "%lld call position=%lld count=%lld gap=%.2f\n", ns, a, b, c / 1000.0);
        break;
      case Event::Hole:
        std::fprintf(file_, "%lld hole samples=%lld position=%lld\n", ns, a, b);
        break;
      case Event::Behind:
        std::fprintf(file_, "%lld behind samples=%lld heard=%lld\n", ns, a, b);
        break;
      case Event::Lead:
        std::fprintf(file_, "%lld lead samples=%lld\n", ns, a);
        break;
    }
    // The slot is handed back only after its record is written, or Put could overwrite it
    // meanwhile.
    read_.store(at + 1, std::memory_order_release);
  }
}

void SdlAudioTrace::Line(const char* format, ...) {
  if (file_ == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  // Waiting records go first, keeping the file close to time order.
  WriteRecords();
  std::fprintf(file_, "%lld ", static_cast<long long>(MonotonicNs()));
  va_list args;
  va_start(args, format);
  std::vfprintf(file_, format, args);
  va_end(args);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void SdlAudioTrace::Flush() {
  if (file_ == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  if (read_.load() == written_.load()) return;
  WriteRecords();
  std::fflush(file_);
}

}  // namespace hosts::desktop
