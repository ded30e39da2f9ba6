// Key to sound in the browser page: from a key's event to the start of the tone it makes, on
// the audio clock as the output presents it, in each browser engine (Chromium, Firefox ESR,
// WebKitGTK). The game is played to the board with sound on; then each arrow key moves the
// highlight with a click, and the page's Web Audio schedule of that click is read in the page:
// the oscillator's start time on the audio clock, mapped to the page's clock through the audio
// context's output time stamp, minus the key event's time stamp. Also shown: how far ahead of
// the audio clock the tone was scheduled when the page handed it over.
//
//   node bench/web_sound_bench.mjs [PAGE] [ENGINES] [PRESSES]
//   (ENGINES: a comma-separated list, all three by default; needs `npm ci` in tests/hosts/web)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { engines, launchBrowser } from "../tests/hosts/web/browser.mjs";

const pagePath = process.argv[2] || "build/web/quibblex.html";
const chosen = (process.argv[3] || engines.join(",")).split(",");
const presses = Number(process.argv[4] || 24);

// Watches the page's audio: the context it makes, and every oscillator it starts, with the
// audio clock's place against the page's clock at that moment. Installed before the first key.
function watchAudio() {
  const Base = window.AudioContext || window.webkitAudioContext;
  window.__audio = { contexts: [], keys: [], starts: [] };
  const clockAt = (context) => {
    const stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
    if (stamp && stamp.performanceTime > 0) return { audio: stamp.contextTime, page: stamp.performanceTime };
    return { audio: context.currentTime, page: performance.now() };
  };
  class Watched extends Base {
    constructor(...args) {
      super(...args);
      window.__audio.contexts.push(this);
    }
  }
  window.AudioContext = Watched;
  if (window.webkitAudioContext) window.webkitAudioContext = Watched;
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (when = 0) {
    const context = this.context;
    window.__audio.starts.push({ when, now: context.currentTime, clock: clockAt(context) });
    return start.call(this, when);
  };
  window.addEventListener("keydown", (e) => window.__audio.keys.push(e.timeStamp), true);
}

const median = (list) => {
  const sorted = list.slice().sort((a, b) => a - b);
  return sorted.length ? sorted[sorted.length >> 1] : NaN;
};

async function measure(engine, url, work) {
  const browser = await launchBrowser(engine, path.join(work, engine));
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(url);
    await page.evaluate(watchAudio);
    const settled = () => page.waitFor(
        () => !QX.running || (QX.waitingForKey && QX.eventsTaken === QX.queued), 30000);
    await settled();
    // Two teams, sound on, the first board.
    for (const code of ["Digit2", "KeyQ", "KeyO", "KeyW", "KeyL", "KeyS", "Enter", "Space", "KeyZ",
                        "KeyF", "KeyO", "KeyX", "KeyE", "KeyS", "Enter", "Space", "KeyN", "KeyY", "Enter"]) {
      await page.press(code);
      await settled();
    }
    const arrows = ["ArrowRight", "ArrowDown", "ArrowLeft", "ArrowUp"];
    const samples = [], ahead = [];
    for (let i = 0; i < presses; i++) {
      await new Promise((resolve) => setTimeout(resolve, 250));  // the click before is over
      const before = await page.evaluate(() => [window.__audio.starts.length, window.__audio.keys.length]);
      await page.press(arrows[i % arrows.length]);
      await settled();
      try {
        await page.waitFor((n) => window.__audio.starts.length > n, 2000, before[0]);
      } catch (e) {
        break;  // no tone: the engine gave no running audio
      }
      const sample = await page.evaluate((n, k) => {
        const s = window.__audio.starts[n], key = window.__audio.keys[k];
        const startOnPageClock = s.clock.page + (s.when - s.clock.audio) * 1000;
        return { keyToSound: startOnPageClock - key, ahead: (s.when - s.now) * 1000 };
      }, before[0], before[1]);
      samples.push(sample.keyToSound);
      ahead.push(sample.ahead);
    }
    const state = await page.evaluate(() => window.__audio.contexts.map((c) =>
        `${c.state}, ${c.sampleRate} Hz, base latency ${(1000 * (c.baseLatency || 0)).toFixed(1)} ms, ` +
        `output latency ${(1000 * (c.outputLatency || 0)).toFixed(1)} ms`).join("; "));
    await page.close();
    if (samples.length === 0) {
      console.log(`${browser.version}: no tone was scheduled (audio: ${state || "none made"})`);
      return;
    }
    console.log(`${browser.version}: key to sound median ${median(samples).toFixed(1)} ms ` +
                `(min ${Math.min(...samples).toFixed(1)}, max ${Math.max(...samples).toFixed(1)}, ` +
                `${samples.length} clicks); scheduled ${median(ahead).toFixed(1)} ms ahead of the ` +
                `audio clock (median); audio ${state}`);
  } finally {
    await browser.close();
  }
}

async function main() {
  const url = pathToFileURL(path.resolve(pagePath)).href;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-sound-bench-"));
  try {
    for (const engine of chosen) await measure(engine, url, work);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
