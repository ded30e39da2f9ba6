// The desktop's audio device: a worker thread sets up and shuts down SDL's audio subsystem and
// the device; the game's thread only hands over timetable entries and says when it is quiet;
// SDL's audio thread renders the samples. One lock guards what they share.
#include "hosts/desktop/sdl_audio.h"

#include "hosts/shared/audiosettings.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace hosts::desktop {

namespace {

constexpr int kWantedSampleRateHz = kAudioSampleRateHz;
// A short buffer, about 10 ms: a sound due now is heard within a buffer and a half plus what the
// device itself holds. Shorter ones run dry on a busy machine (the sound server waits on the
// game's audio thread for every buffer). The device may give another size; the lead follows
// what it gives.
constexpr double kWantedBufferSeconds = 0.01;
// The volume, the ramps and the quiet spell after which the device is closed (and the audio
// subsystem shut down) are the ones every host uses: audiosettings.h.
// After a failure the next try waits this long, doubled after each further failure up to the
// longest.
constexpr double kFirstBackoffSeconds = 1.0;
constexpr double kLongestBackoffSeconds = 8.0;
// A device that ran dry is opened again with a buffer twice as long, up to this many samples
// (21 ms at 48 kHz: a key still sounds within about 50 ms), in a silence of at least
// kRegrowQuietSeconds; a device opened after this long without running dry gets a buffer half
// as long again, down to the wanted one. Longer buffers did not help where they were tried: a
// machine that holds the audio thread up for longer than 20 ms held it up for 70 ms too.
constexpr int kLongestBufferSamples = 1024;
constexpr double kRegrowQuietSeconds = 0.25;
constexpr double kShrinkAfterSeconds = 30.0;
// Two dry runs this close make a busy spell.
constexpr double kBusySpellSeconds = 10.0;
// The calls of a new device that take the longer lead of its first sound.
constexpr int kPreRollCalls = 4;
// A dry run seen within this many calls after the last that had sound may have cut into it.
constexpr int kDryRunCallsHeard = 2 * 8 + 2;
// Entries that ended this long before the device came up are not played late (the device took
// very long to come). Closing and opening again on a busy machine can take a few tenths of a
// second; the sound that came meanwhile is still played, late but whole.
constexpr double kStaleSeconds = 1.0;

constexpr char kSoundOffMessage[] = "No audio device: sound is off.";

// The audio library's own messages are not for the user: the host says in one line when there
// is no sound. ALSA prints its errors (no card, no default device) through a handler of its own,
// which is replaced by a silent one in the library SDL loads; SDL's audio log is dropped.
void SilentAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

SDL_LogOutputFunction defaultLogOutput = nullptr;
void* defaultLogUserdata = nullptr;

void SDLCALL LogWithoutAudio(void* userdata, int category, SDL_LogPriority priority,
                             const char* message) {
  if (category == SDL_LOG_CATEGORY_AUDIO) return;
  if (defaultLogOutput != nullptr) defaultLogOutput(userdata, category, priority, message);
}

void SilenceAudioLibraries() {
  static std::once_flag done;
  std::call_once(done, [] {
    // The library stays loaded for the whole run, so SDL's own loading of it finds this one.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
      using SetHandler = int (*)(Handler);
      if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&SilentAlsaHandler);
      }
    }
    SDL_LogGetOutputFunction(&defaultLogOutput, &defaultLogUserdata);
    SDL_LogSetOutputFunction(&LogWithoutAudio, defaultLogUserdata);
  });
}

// How far ahead of the device's next sample a sound due now is put: one buffer, as the device
// asks for samples a buffer at a time, and half a buffer (at least 2 ms) for the jitter of its
// calls.
std::int64_t LeadSamples(int bufferSamples, int sampleRateHz) {
  return bufferSamples + std::max(bufferSamples / 2, sampleRateHz / 500);
}

// The power of two nearest to kWantedBufferSeconds at `sampleRateHz` (SDL wants a power of two).
int BufferSamples(int sampleRateHz) {
  const double wanted = kWantedBufferSeconds * sampleRateHz;
  int samples = 64;
  while (samples < 8192 && samples * 3 / 2 < wanted) samples *= 2;
  return samples;
}

}  // namespace

SdlAudio::SdlAudio(std::function<pc::Cycles()> now)
    : now_(std::move(now)), bufferWanted_(BufferSamples(kWantedSampleRateHz)) {
  worker_ = std::thread([this] {
    Worker();
    SDL_TLSCleanup();  // what SDL kept for this thread (its last error), as for one of its own
  });
}

SdlAudio::~SdlAudio() { Shutdown(); }

void SdlAudio::Shutdown() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void SdlAudio::Start() {
  const pc::Cycles now = now_();
  std::lock_guard<std::mutex> hold(lock_);
  if (started_) return;
  started_ = true;
  // The game's thread hands each tone of an effect over while the one before it sounds: it must
  // wake on time on a busy machine too, or the effect has a hole. (Where the system grants no
  // higher priority, it keeps its own.)
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  soundEnd_ = std::max(soundEnd_, now);  // released again after a quiet while
  if (phase_ == Phase::Closed) {
    phase_ = Phase::Opening;
    wake_.notify_all();
  }
}

void SdlAudio::Play(const pc::SoundEntry& entry) {
  if (entry.soundingLength <= 0) return;  // pauses are silence anyway
  const pc::Cycles now = now_();
  if (trace_.On() && now - entry.start > pc::SecondsToCycles(0.002)) {
    trace_.Line("late ms=%.2f", pc::CyclesToSeconds(now - entry.start) * 1000.0);
  }
  std::lock_guard<std::mutex> hold(lock_);
  started_ = true;
  soundEnd_ = std::max(soundEnd_, entry.start + entry.length);
  switch (phase_) {
    case Phase::Open:
      if (DeviceLost()) {
        Fail();
        return;
      }
      if (ringWritten_.load() - ringRead_.load() < kRingEntries) {
        ring_[ringWritten_.load() % kRingEntries] = entry;
        ringWritten_.fetch_add(1);
      }
      return;
    case Phase::Opening:
    case Phase::Closing:  // opened again once closed
      waiting_.push_back(entry);
      return;
    case Phase::Failed:
      if (now < retryAt_) return;
      [[fallthrough]];
    case Phase::Closed:
      waiting_.push_back(entry);
      phase_ = Phase::Opening;
      wake_.notify_all();
      return;
  }
}

void SdlAudio::Tend(pc::Cycles now) {
  trace_.Flush();
  std::lock_guard<std::mutex> hold(lock_);
  if (phase_ != Phase::Open) return;
  if (DeviceLost()) {
    Fail();
    return;
  }
  NoteDryRuns(now);
  const bool regrowNow = regrow_ && now >= soundEnd_ + pc::SecondsToCycles(kRegrowQuietSeconds);
  if (!regrowNow && now < soundEnd_ + pc::SecondsToCycles(kQuietSecondsBeforeRelease)) return;
  // The sound has ended on a ramp to silence, so closing makes no click.
  const bool handedOver = ringRead_.load() == ringWritten_.load();
  if (!handedOver || !deviceQuiet_.load()) return;  // the device is still behind
  phase_ = Phase::Closing;
  reopen_ = regrowNow;
  regrow_ = false;
  trace_.Line(regrowNow ? "closing for a longer buffer" : "closing");
  wake_.notify_all();
}

// A device that ran dry since the last look: the next one gets a longer buffer, and the one
// open now is opened again with it in the next silence.
void SdlAudio::NoteDryRuns(pc::Cycles now) {
  const int dryRuns = dryRuns_.load();
  if (dryRuns == dryRunsSeen_) return;
  // A single dry run now and then is not worth a longer lead for every sound: only a second
  // within a short while makes the buffer longer.
  const bool busy = dryRuns - dryRunsSeen_ >= 2 ||
                    (dryRunSeen_ && now - lastDryRun_ <= pc::SecondsToCycles(kBusySpellSeconds));
  dryRunsSeen_ = dryRuns;
  dryRunSeen_ = true;
  lastDryRun_ = now;
  // One step for each device: the dry runs of one busy spell come in a row.
  if (!busy || bufferWanted_ > status_.bufferSamples ||
      bufferWanted_ >= kLongestBufferSamples) {
    return;
  }
  bufferWanted_ *= 2;
  regrow_ = phase_ == Phase::Open;
}

pc::Cycles SdlAudio::WakeAt(pc::Cycles now) {
  std::lock_guard<std::mutex> hold(lock_);
  if (phase_ != Phase::Open) return pc::kForever;
  const double quietSeconds = regrow_ ? kRegrowQuietSeconds : kQuietSecondsBeforeRelease;
  return std::max(soundEnd_ + pc::SecondsToCycles(quietSeconds), now + pc::SecondsToCycles(0.1));
}

SdlAudio::Status SdlAudio::GetStatus() {
  std::lock_guard<std::mutex> hold(lock_);
  Status status = status_;
  status.open = phase_ == Phase::Open;
  status.busy = phase_ == Phase::Opening || phase_ == Phase::Closing;
  status.dryRuns = dryRuns_.load();
  status.holes = holes_.load();
  return status;
}

bool SdlAudio::DeviceLost() {
  return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SdlAudio::Fail() {
  lostWhileOpen_ = true;
  phase_ = Phase::Closing;
  waiting_.clear();
  wake_.notify_all();
}

// The worker: sets up and shuts down as the phase asks, until the host goes.
void SdlAudio::Worker() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    wake_.wait(hold, [this] {
      return stopping_ || phase_ == Phase::Opening || phase_ == Phase::Closing;
    });
    if (phase_ == Phase::Opening && !stopping_) {
      hold.unlock();
      trace_.Line("opening");
      const bool opened = OpenDevice();  // Open on success
      hold.lock();
      if (!opened) {
        ++status_.failures;
        backoffSeconds_ = backoffSeconds_ == 0
                              ? kFirstBackoffSeconds
                              : std::min(2 * backoffSeconds_, kLongestBackoffSeconds);
        retryAt_ = now_() + pc::SecondsToCycles(backoffSeconds_);
        phase_ = Phase::Failed;
        waiting_.clear();
        if (!offSaid_) std::cerr << kSoundOffMessage << std::endl;
        offSaid_ = true;
      }
      continue;
    }
    if (phase_ == Phase::Closing || phase_ == Phase::Open) {  // Open: the host goes
      hold.unlock();
      const pc::Cycles closing = now_();
      CloseDevice();
      trace_.Line("closed took=%.1f", pc::CyclesToSeconds(now_() - closing) * 1000.0);
      hold.lock();
      if (lostWhileOpen_) {
        lostWhileOpen_ = false;
        ++status_.failures;
        backoffSeconds_ = kFirstBackoffSeconds;
        retryAt_ = now_() + pc::SecondsToCycles(backoffSeconds_);
        phase_ = Phase::Failed;
        waiting_.clear();
        if (!offSaid_) std::cerr << kSoundOffMessage << std::endl;
        offSaid_ = true;
      } else {
        NoteDryRuns(now_());
        // Opened again at once for a longer buffer, or for sound that came meanwhile.
        const bool again = reopen_ || !waiting_.empty();
        phase_ = again && !stopping_ ? Phase::Opening : Phase::Closed;
      }
      reopen_ = false;
      continue;
    }
    if (stopping_) return;
  }
}

// Sets up the subsystem and opens the device; the timeline starts at its first call for samples.
bool SdlAudio::OpenDevice() {
  const pc::Cycles asked = now_();
  int bufferSamples = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    const int shortest = BufferSamples(kWantedSampleRateHz);
    if (bufferWanted_ > shortest &&
        asked - lastDryRun_ > pc::SecondsToCycles(kShrinkAfterSeconds)) {
      bufferWanted_ /= 2;
      lastDryRun_ = asked;  // one step for each such while
      dryRunSeen_ = false;
    }
    bufferSamples = bufferWanted_;
  }
  SilenceAudioLibraries();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedSampleRateHz;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = static_cast<Uint16>(bufferSamples);
  wanted.callback = &SdlAudio::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &wanted, &obtained,
      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    device_ = device;
    const std::int64_t lead = LeadSamples(obtained.samples, obtained.freq);
    synth_.emplace(obtained.freq, kSpeakerVolume, RampSamples(obtained.freq));
    // The first sound gets a buffer more: a new device takes its first buffers in a burst, and
    // the tones that follow the first one must still join it.
    timeline_.emplace(obtained.freq, lead + obtained.samples);
    steadyLead_ = lead;
    callsSinceOpen_ = 0;
    lastSoundingCall_ = -kDryRunCallsHeard - 1;
    dryRunWatch_.emplace(obtained.freq, obtained.samples);
    timelineStarted_ = false;
    holeSamplesTraced_ = 0;
    deviceQuiet_.store(waiting_.empty());
    const pc::Cycles staleBefore = now_() - pc::SecondsToCycles(kStaleSeconds);
    int stale = 0;
    for (const pc::SoundEntry& entry : waiting_) {
      if (entry.start + entry.length >= staleBefore) {
        timeline_->Add(entry);
      } else {
        ++stale;
      }
    }
    if (stale > 0) trace_.Line("stale entries=%d", stale);
    waiting_.clear();
    phase_ = Phase::Open;
    regrow_ = false;
    backoffSeconds_ = 0;
    offSaid_ = false;
    ++status_.opens;
    status_.subsystemUp = true;
    status_.bufferSamples = obtained.samples;
    status_.sampleRateHz = obtained.freq;
    status_.leadSamples = lead;
  }
  trace_.Line("opened buffer=%d rate=%d lead=%lld took=%.1f", obtained.samples, obtained.freq,
              static_cast<long long>(LeadSamples(obtained.samples, obtained.freq)),
              pc::CyclesToSeconds(now_() - asked) * 1000.0);
  SDL_PauseAudioDevice(device, 0);
  return true;
}

// Closes the device and shuts the whole audio subsystem down: none of its threads stays.
void SdlAudio::CloseDevice() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::lock_guard<std::mutex> hold(lock_);
  device_ = 0;
  synth_.reset();
  timeline_.reset();
  dryRunWatch_.reset();
  ringRead_.store(ringWritten_.load());  // what a lost device had not taken
  status_.subsystemUp = false;
}

void SDLCALL SdlAudio::Callback(void* userdata, Uint8* stream, int bytes) {
  SdlAudio& audio = *static_cast<SdlAudio*>(userdata);
  const int count = bytes / static_cast<int>(sizeof(float));
  const pc::Cycles now = audio.now_();
  float* out = reinterpret_cast<float*>(stream);
  if (!audio.timeline_ || !audio.synth_) {
    std::fill(out, out + count, 0.0f);
    return;
  }
  const int rateHz = audio.status_.sampleRateHz;
  const std::int64_t position = audio.synth_->Position();
  if (!audio.timelineStarted_) {
    audio.firstCall_ = now;
    audio.trace_.Put(SdlAudioTrace::Event::First, position, count);
  } else if (now - audio.lastCall_ > pc::SecondsToCycles(1.5 * count / rateHz)) {
    audio.trace_.Put(SdlAudioTrace::Event::Call, position, count,
                     std::llround(pc::CyclesToSeconds(now - audio.lastCall_) * 1e6));
  }
  audio.lastCall_ = now;
  ++audio.callsSinceOpen_;
  const std::int64_t elapsed = std::llround(pc::CyclesToSeconds(now - audio.firstCall_) * rateHz);
  if (const std::int64_t fell = audio.dryRunWatch_->Call(position, elapsed)) {
    // Only a dry run that may have cut into sound counts (the watch sees it up to two of its
    // windows late): one in silence is heard by nobody, and a longer buffer costs every sound
    // some lead.
    const bool heard = audio.callsSinceOpen_ - audio.lastSoundingCall_ <= kDryRunCallsHeard;
    if (heard) audio.dryRuns_.fetch_add(1);
    audio.trace_.Put(SdlAudioTrace::Event::Behind, fell, heard ? 1 : 0);
  }
  if (!audio.timelineStarted_ || (!audio.timeline_->Pending() && audio.synth_->Quiet())) {
    // Sound due now plays a lead after this buffer's first sample. In silence the mapping
    // starts afresh at every buffer: a device that took many buffers at once as it started
    // (filling its own) leaves no lag behind for the next sound.
    if (audio.callsSinceOpen_ > kPreRollCalls && audio.timeline_->Lead() != audio.steadyLead_) {
      audio.timeline_->SetLead(audio.steadyLead_);
      audio.trace_.Put(SdlAudioTrace::Event::Lead, audio.steadyLead_);
    }
    if (!audio.timelineStarted_) {
      // The sound server may lose the first few milliseconds of a new stream as it takes it up
      // (up to 5 ms were seen): the first sound waits 10 ms into it.
      audio.timeline_->HoldBackUntil(position + rateHz / 100);
    }
    audio.timeline_->Start(now, position);
    audio.timelineStarted_ = true;
  }
  for (std::size_t read = audio.ringRead_.load(); read != audio.ringWritten_.load(); ++read) {
    audio.timeline_->Add(audio.ring_[read % kRingEntries]);
    audio.ringRead_.store(read + 1);
  }
  audio.timeline_->Feed(now, position, count, *audio.synth_);
  if (audio.timeline_->HoleSamples() != audio.holeSamplesTraced_) {
    // A tone came too late to join the one before (its hand-over or the device was late):
    // later sounds get that much more lead.
    const std::int64_t hole = audio.timeline_->HoleSamples() - audio.holeSamplesTraced_;
    audio.holeSamplesTraced_ = audio.timeline_->HoleSamples();
    audio.holes_.fetch_add(1);
    audio.trace_.Put(SdlAudioTrace::Event::Hole, hole, position);
    audio.steadyLead_ = std::min(audio.steadyLead_ + hole, std::int64_t{3} * count);
    if (audio.timeline_->Lead() < audio.steadyLead_) audio.timeline_->SetLead(audio.steadyLead_);
    audio.trace_.Put(SdlAudioTrace::Event::Lead, audio.steadyLead_);
  }
  audio.synth_->Render(out, count);
  if (!audio.synth_->Quiet()) audio.lastSoundingCall_ = audio.callsSinceOpen_;
  audio.deviceQuiet_.store(!audio.timeline_->Pending() && audio.synth_->Quiet());
}

}  // namespace hosts::desktop
