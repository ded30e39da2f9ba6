// The desktop's sound: the speaker's timetable played as a square wave on an SDL audio device,
// on the device's own clock. The device and the whole audio subsystem are set up at the first
// sound, closed and shut down after a quiet while, and set up again for the next sound. All of
// that runs on a thread of its own, so the game never waits for a device mid-effect. When the
// device fails or goes away (the sound server stopped), the subsystem is shut down and tried
// again at a later sound, after a back-off that grows, so sound comes back by itself. The
// buffer is short (about 10 ms), and the lead (how far ahead a sound due now is put) follows
// the buffer the device really gave, with a buffer more for the first sound after an opening
// (a new device takes its first buffers in a burst), which also never starts within the first
// 10 ms of the new stream (the sound server can lose them). A device that runs dry twice within
// a few seconds while it plays sound (a busy machine) is opened again with a buffer twice as long in the next silence,
// so a busy machine plays its sounds a little later rather than with holes; after a quiet
// while without running dry the buffer shortens again.
#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "pc/pctime.h"
#include "pc/speaker.h"
#include "hosts/shared/audiotimeline.h"
#include "hosts/shared/dryrunwatch.h"
#include "hosts/shared/squarewave.h"
#include "hosts/desktop/sdl_audio_trace.h"

namespace hosts::desktop {

class SdlAudio {
 public:
  // `now` is machine time; it is also called from the audio threads.
  explicit SdlAudio(std::function<pc::Cycles()> now);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Looks for the device once (the window's first picture shows, or there is no window).
  void Start();
  // An entry of the speaker's timetable, as it is scheduled. Never waits for the device.
  void Play(const pc::SoundEntry& entry);
  // From the host's idle loop: releases the device after a quiet while, and lets go of one
  // that failed.
  void Tend(pc::Cycles now);
  // When Tend has something to do next.
  pc::Cycles WakeAt(pc::Cycles now);

  // Closes the device and shuts the subsystem down for good (before SDL_Quit).
  void Shutdown();

  // What the device and the back-off are doing, for tests and benchmarks.
  struct Status {
    bool open = false;        // the device plays
    bool busy = false;        // being set up or shut down
    bool subsystemUp = false; // SDL's audio subsystem is initialised
    int opens = 0;            // devices opened so far
    int failures = 0;         // failed set-ups and lost devices so far
    int bufferSamples = 0;    // of the device open last
    int sampleRateHz = 0;
    std::int64_t leadSamples = 0;  // the steady lead of the device open last
    int dryRuns = 0;      // times a device ran dry so far
    int holes = 0;        // tones that came too late to join the one before, so far
  };
  Status GetStatus();

 private:
  enum class Phase {
    Closed,   // no device, no subsystem: set up at the next sound
    Opening,  // the worker sets up the subsystem and the device
    Open,     // the device plays
    Closing,  // the worker closes the device and shuts the subsystem down
    Failed,   // set up again at a sound after `retryAt_`
  };

  void Worker();
  bool OpenDevice();   // worker: subsystem and device; false when either fails
  void CloseDevice();  // worker
  bool DeviceLost();   // main thread, phase Open
  void Fail();  // the device failed while open; lock held
  void NoteDryRuns(pc::Cycles now);  // lock held
  static void Callback(void* userdata, unsigned char* stream, int bytes);

  std::function<pc::Cycles()> now_;
  // Guards the phase and what the game's thread and the worker share. SDL's audio thread never
  // takes it: it must not wait for a game thread that the system has put aside.
  std::mutex lock_;
  std::condition_variable wake_;
  std::thread worker_;
  bool stopping_ = false;
  Phase phase_ = Phase::Closed;
  bool lostWhileOpen_ = false;  // the device closing now had failed
  bool started_ = false;
  unsigned device_ = 0;
  // The audio thread's own while the device plays; the worker's while it does not.
  std::optional<SquareWaveSynth> synth_;
  std::optional<AudioTimeline> timeline_;
  bool timelineStarted_ = false;  // set at the device's first call for samples
  std::int64_t steadyLead_ = 0;   // the audio thread's: the lead once the device is running
  int callsSinceOpen_ = 0;        // the audio thread's
  int lastSoundingCall_ = 0;      // the audio thread's: the last call that had sound
  pc::Cycles firstCall_ = 0;          // the audio thread's: machine time of the device's first call
  std::optional<DryRunWatch> dryRunWatch_;  // the audio thread's while the device plays
  std::atomic<int> dryRuns_{0};
  std::atomic<int> holes_{0};
  // The buffer asked of the next device, and when a device last ran dry (lock held).
  int bufferWanted_ = 0;
  int dryRunsSeen_ = 0;
  bool dryRunSeen_ = false;
  pc::Cycles lastDryRun_ = 0;
  bool regrow_ = false;  // open again with the longer buffer at the next silence
  bool reopen_ = false;  // the device closing now opens again at once
  pc::Cycles lastCall_ = 0;           // the audio thread's: when the device last asked for samples
  std::int64_t holeSamplesTraced_ = 0;  // the audio thread's: the timeline's holes traced so far
  // Entries on their way from the game's thread to the audio thread while the device plays.
  static constexpr std::size_t kRingEntries = 256;
  std::array<pc::SoundEntry, kRingEntries> ring_{};
  std::atomic<std::size_t> ringWritten_{0};
  std::atomic<std::size_t> ringRead_{0};
  std::atomic<bool> deviceQuiet_{true};  // the audio thread has nothing left to play
  std::vector<pc::SoundEntry> waiting_;  // for the device being set up
  pc::Cycles soundEnd_ = 0;               // when the last sound ends
  pc::Cycles retryAt_ = 0;
  double backoffSeconds_ = 0;
  bool offSaid_ = false;  // the terminal was told sound is off since the last device played
  Status status_;
  SdlAudioTrace trace_;
};

}  // namespace hosts::desktop
