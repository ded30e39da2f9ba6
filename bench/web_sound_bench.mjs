// Key to sound in the browser page: from a key's event to the start of the tone it makes, on
// the audio clock, in each browser engine (Chromium, Firefox ESR, WebKitGTK). The game is
// played to the board with sound on; then each arrow key (once the sounds before are over)
// moves the highlight with a click, and the page's Web Audio schedule of that click is read in
// the page: the oscillator's start time on the audio clock minus the audio clock at the key
// event's time stamp. Also shown: how far ahead of the audio clock the tone was scheduled when
// the page handed it over, and the output latency the engine adds after that.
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
const presses = Number(process.argv[4] || 11);

// Watches the page's audio: the context it makes, every oscillator it starts and stops, and the
// audio clock at each key event (read in the event's handler, taken back to the event's time
// stamp on the page's clock). Installed before the first key.
function watchAudio() {
  const Base = window.AudioContext || window.webkitAudioContext;
  const watch = window.__audio = { contexts: [], keys: [], starts: [], lastStop: 0 };
  class Watched extends Base {
    constructor(...args) {
      super(...args);
      watch.contexts.push(this);
    }
  }
  window.AudioContext = Watched;
  if (window.webkitAudioContext) window.webkitAudioContext = Watched;
  const start = OscillatorNode.prototype.start, stop = OscillatorNode.prototype.stop;
  // How far after the machine's present the game put the tone, as the host hands it over.
  const sound = QX.sound;
  QX.sound = function (start, sounding, frequency, now) {
    watch.machineAhead = start - now;
    return sound.apply(this, arguments);
  };
  OscillatorNode.prototype.start = function (when = 0) {
    watch.starts.push({ when, now: this.context.currentTime, machineAhead: watch.machineAhead });
    return start.call(this, when);
  };
  OscillatorNode.prototype.stop = function (when = 0) {
    watch.lastStop = Math.max(watch.lastStop, when);
    return stop.call(this, when);
  };
  window.addEventListener("keydown", (e) => {
    const context = watch.contexts[0];
    watch.keys.push(context ? context.currentTime - (performance.now() - e.timeStamp) / 1000 : null);
  }, true);
}

// Arrow keys on the board, each once the sounds before have been over for `quietMs`: the key
// to sound times, how far ahead of the audio clock each click went, and how far after the
// machine's present the game put it; null when no tone came.
async function clickRun(page, settled, quietMs) {
  const arrows = ["ArrowRight", "ArrowDown", "ArrowLeft", "ArrowUp"];
  const clicks = { keyToSound: [], ahead: [], machineAhead: [] };
  for (let i = 0; i < presses; i++) {
    await page.waitFor(() => !window.__audio.contexts.length ||
                             window.__audio.contexts[0].currentTime > window.__audio.lastStop + 0.05, 30000);
    await new Promise((resolve) => setTimeout(resolve, quietMs));
    const before = await page.evaluate(() => [window.__audio.starts.length, window.__audio.keys.length]);
    await page.press(arrows[i % arrows.length]);
    await settled();
    try {
      await page.waitFor((n) => window.__audio.starts.length > n, 2000, before[0]);
    } catch (e) {
      return null;  // the engine gave no running audio
    }
    const click = await page.evaluate((n, k) => {
      const s = window.__audio.starts[n], keyOnAudioClock = window.__audio.keys[k];
      return { keyToSound: (s.when - keyOnAudioClock) * 1000, ahead: (s.when - s.now) * 1000,
               machineAhead: s.machineAhead * 1000 };
    }, before[0], before[1]);
    for (const what in clicks) clicks[what].push(click[what]);
  }
  return clicks;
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
    const state = () => page.evaluate(() => window.__audio.contexts.map((c) =>
        `${c.state}, ${c.sampleRate} Hz, base latency ${(1000 * (c.baseLatency || 0)).toFixed(1)} ms, ` +
        `output latency ${(1000 * (c.outputLatency || 0)).toFixed(1)} ms`).join("; "));
    // Clicks after a quiet spell (the page sets its audio clock again after two quiet seconds),
    // then clicks in a quick run (the clock set once carries on).
    for (const [label, quietMs] of [["after a quiet spell", 2500], ["in a run of keys", 150]]) {
      const clicks = await clickRun(page, settled, quietMs);
      if (!clicks) {
        console.log(`${browser.version}: no tone was scheduled (audio: ${(await state()) || "none made"})`);
        break;
      }
      console.log(`${browser.version}, ${label}: key to sound median ${median(clicks.keyToSound).toFixed(1)} ms ` +
                  `(min ${Math.min(...clicks.keyToSound).toFixed(1)}, max ${Math.max(...clicks.keyToSound).toFixed(1)}, ` +
                  `${clicks.keyToSound.length} clicks); scheduled ${median(clicks.ahead).toFixed(1)} ms ahead of the ` +
                  `audio clock, of which ${median(clicks.machineAhead).toFixed(1)} ms the game's own start after ` +
                  `the machine's present (medians)`);
    }
    console.log(`${browser.version}: audio ${await state()}`);
    await page.close();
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
