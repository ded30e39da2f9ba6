// The page's audio output: the page asks for blocks while its audio clock runs (qx_audio_pump),
// and hands each one to Web Audio at its sample.
#include "hosts/web/web_audio.h"

#include <emscripten.h>

#include <cmath>

#include "hosts/web/page_sound.h"
#include "pc/machine.h"

// A tone is due: the page starts (or wakes) its audio and pumps it.
EM_JS(void, qx_audio_wanted, (), { QX.audio.wanted(); });

// One block of samples, to sound from sample `atSample` of the audio clock.
EM_JS(void, qx_audio_block, (const float* samples, int count, double atSample), {
  QX.audio.play(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), atSample);
});

namespace pc {

namespace {
PageSound pageSound;
}  // namespace

void PlayOnPage(const SoundEntry& entry, Cycles now) {
  if (pageSound.Add(entry, now)) qx_audio_wanted();
}

}  // namespace pc

extern "C" {

// The page's audio clock plays sample `playheadSample` now: the blocks due go to the page. The
// milliseconds until the next pump, or -1 when the audio may rest.
EMSCRIPTEN_KEEPALIVE int qx_audio_pump(double playheadSample, int sampleRateHz) {
  pc::Host* host = pc::M().host;
  if (host == nullptr || sampleRateHz <= 0) return -1;
  const bool running = pc::pageSound.Pump(
      host->Now(), std::llround(playheadSample), sampleRateHz,
      [](const float* samples, int count, std::int64_t at) {
        qx_audio_block(samples, count, static_cast<double>(at));
      });
  return running ? pc::pageSound.NextPumpMs() : -1;
}

}  // extern "C"
