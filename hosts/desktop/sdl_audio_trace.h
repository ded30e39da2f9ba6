// The desktop audio's trace, for the sound tests and benchmarks: what the device, the timeline
// and the game's thread did, each line with a monotonic time stamp (nanoseconds), into the file
// QUIBBLEX_AUDIO_TRACE names. Without that variable nothing is kept. SDL's audio thread only
// puts fixed records into a ring of its own (it never waits for a lock or a file); the other
// threads write out what it put there along with their own lines.
//   <ns> opening
//   <ns> opened buffer=<samples> rate=<Hz> lead=<samples> took=<ms>
//   <ns> first position=<sample> count=<samples>       the device's first call after opening
//   <ns> call position=<sample> count=<samples> gap=<ms>  a call later than a buffer and a half
//   <ns> hole samples=<n> position=<sample>            a tone came too late to join the one before
//   <ns> behind samples=<n> heard=<0|1>                the device fell behind machine time (ran
//                                                      dry), maybe while sound played
//   <ns> lead samples=<n>                              the lead changed
//   <ns> late ms=<ms>                                  a tone handed over this late after its start
//   <ns> stale entries=<n>                             entries too old to play once the device came
//   <ns> closing [for a longer buffer]
//   <ns> closed took=<ms>
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace hosts::desktop {

class SdlAudioTrace {
 public:
  enum class Event : std::uint8_t { First, Call, Hole, Behind, Lead };

  SdlAudioTrace();
  ~SdlAudioTrace();
  SdlAudioTrace(const SdlAudioTrace&) = delete;
  SdlAudioTrace& operator=(const SdlAudioTrace&) = delete;

  bool On() const { return file_ != nullptr; }
  // From SDL's audio thread only; a record that finds the ring full is dropped.
  void Put(Event event, std::int64_t a, std::int64_t b = 0, std::int64_t c = 0);
  // From any other thread: a line of its own, after what the audio thread put so far.
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Writes out what the audio thread put.
  void Flush();

 private:
  struct Record {
    std::int64_t ns = 0;
    Event event = Event::First;
    std::int64_t a = 0, b = 0, c = 0;
  };
  void WriteRecords();  // lock held

  std::FILE* file_ = nullptr;
  std::mutex lock_;
  static constexpr std::size_t kRecords = 1024;
  std::array<Record, kRecords> ring_{};
  std::atomic<std::size_t> written_{0};
  std::atomic<std::size_t> read_{0};
};

}  // namespace hosts::desktop
