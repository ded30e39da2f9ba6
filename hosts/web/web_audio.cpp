// The page's audio output: the page's audio clock is read here, the blocks due are made at once
// when a tone comes (and on the page's pump while the audio runs, qx_audio_pump), and each one
// is handed to Web Audio at its sample.
#include "hosts/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "hosts/web/page_sound.h"
#include "pc/machine.h"

// A tone is due: the page makes (or wakes) its audio and pumps it. True when there is an audio
// clock to read.
EM_JS(int, qx_audio_wanted, (), { return QX.audio.wanted() ? 1 : 0; });

// The audio clock now: its playhead in samples, its rate, render quantum and base latency in
// samples, and whether it runs. False without one.
EM_JS(int, qx_audio_clock, (double* clock), {
  const c = QX.audio.clock();
  if (!c) return 0;
  for (let i = 0; i < 5; i++) HEAPF64[(clock >> 3) + i] = c[i];
  return 1;
});

// One block of samples, to sound from sample `atSample` of the audio clock (silent: all zero).
EM_JS(void, qx_audio_block, (const float* samples, int count, double atSample, int silent), {
  QX.audio.play(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), atSample, silent !== 0);
});

namespace hosts::web {

namespace {

PageSound pageSound;

// Pumps the page's sound with its audio clock as it is now: the milliseconds until the next
// pump, or -1 when the audio may rest.
int PumpNow() {
  pc::Host* host = pc::M().host;
  double reading[5];
  if (host == nullptr || qx_audio_clock(reading) == 0 || reading[1] <= 0) return -1;
  PageAudioClock clock;
  clock.playheadSample = std::llround(reading[0]);
  clock.sampleRateHz = static_cast<int>(std::lround(reading[1]));
  clock.quantumSamples = std::max(1, static_cast<int>(std::lround(reading[2])));
  clock.baseLatencySamples = std::max(0, static_cast<int>(std::lround(reading[3])));
  clock.running = reading[4] != 0;
  const bool running = pageSound.Pump(
      host->Now(), clock, [](const float* samples, int count, std::int64_t at) {
        const bool silent = std::all_of(samples, samples + count, [](float s) { return s == 0; });
        qx_audio_block(samples, count, static_cast<double>(at), silent ? 1 : 0);
      });
  return running ? PageSound::NextPumpMs() : -1;
}

}  // namespace

void PlayOnPage(const pc::SoundEntry& entry, pc::Cycles now) {
  // Its first block goes to the page at once: the tone is heard a lead after it is due.
  if (pageSound.Add(entry, now) && qx_audio_wanted() != 0) PumpNow();
}

}  // namespace hosts::web

extern "C" {

// The page's pump while its audio runs: the milliseconds until the next, or -1 when the audio
// may rest.
EMSCRIPTEN_KEEPALIVE int qx_audio_pump() { return hosts::web::PumpNow(); }

}  // extern "C"
