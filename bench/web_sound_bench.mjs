// Key to sound in the browser page, in each browser engine (Chromium, Firefox ESR, WebKitGTK):
// the game is played to the board with sound on, then arrow keys move the highlight with a
// click, each once the click before is over: with the audio running (a key soon after the
// last sound) and after a quiet spell (the page's audio has rested and must start again).
//
// What is measured, for each key, from the key event's time stamp (the page's clock):
//   to the audio clock: until the audio clock renders the click's first sample. The click's
//     first sample is found in the blocks the page queues (AudioBufferSourceNode.start and the
//     block's samples), and its audio-clock time is taken to the page's clock by the audio
//     clock's readings (currentTime against performance.now) once it runs, the freshest one.
//   heard: until that sample leaves the engine for the sound device, by getOutputTimestamp()
//     (the engine's own output latency included), where the engine gives a usable one.
// Also counted: blocks queued for a time the audio clock had already passed (late blocks).
//
//   node bench/web_sound_bench.mjs [PAGE] [ENGINES] [KEYS]
//   (ENGINES: a comma-separated list, all three by default; KEYS per case, 20 by default;
//   needs `npm ci` in tests/hosts/web)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { engines, launchBrowser } from "../tests/hosts/web/browser.mjs";

const pagePath = process.argv[2] || "build/web/quibblex.html";
const chosen = (process.argv[3] || engines.join(",")).split(",");
const keys = Number(process.argv[4] || 20);

// Watches the page's audio, installed before the first key: the context it makes, every block
// it starts (and where in it the first sound is), the key events, and readings of the audio
// clock after each key.
function watchAudio() {
  const Base = window.AudioContext || window.webkitAudioContext;
  const watch = window.__audio = { context: null, keys: [], starts: [], late: 0, readings: [] };
  class Watched extends Base {
    constructor(...args) {
      super(...args);
      watch.context = this;
    }
  }
  window.AudioContext = Watched;
  if (window.webkitAudioContext) window.webkitAudioContext = Watched;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
    const data = this.buffer.getChannelData(0);
    let first = -1;
    for (let i = 0; i < data.length; i++) {
      if (data[i] !== 0) { first = i; break; }
    }
    const c = this.context;
    if (c.state === "running" && when < c.currentTime) watch.late++;
    if (first >= 0) watch.starts.push({ at: when + first / c.sampleRate, end: when + data.length / c.sampleRate,
                                        perf: performance.now() });
    return start.call(this, when, ...rest);
  };
  // Readings of the audio clock for a while after each key: the freshest maps audio-clock time
  // to the page's clock.
  function read(until) {
    const c = watch.context;
    if (c && c.state === "running") {
      const now = performance.now();
      const reading = { now, current: c.currentTime };
      if (c.getOutputTimestamp) {
        const t = c.getOutputTimestamp();
        // (An engine's output time stamp is of use only on the page's clock, before now.)
        if (t.performanceTime > 0 && t.performanceTime <= now + 1 && t.performanceTime > now - 1000) {
          reading.outContext = t.contextTime;
          reading.outPerf = t.performanceTime;
        }
      }
      watch.readings.push(reading);
    }
    if (performance.now() < until) setTimeout(() => read(until), 2);
  }
  window.addEventListener("keydown", (e) => {
    watch.keys.push({ stamp: e.timeStamp, starts: watch.starts.length, readings: watch.readings.length });
    setTimeout(() => read(performance.now() + 600), 2);
  }, true);
}

// The key's click on the page's clock: [to the audio clock, heard] in ms (heard null where the
// engine gives no output time stamp), or null when no click came.
function keyToSound() {
  const watch = window.__audio;
  const key = watch.keys[watch.keys.length - 1];
  const click = watch.starts.slice(key.starts)[0];
  const readings = watch.readings.slice(key.readings);
  if (!click || !readings.length) return null;
  // The audio clock at its freshest: the reading furthest ahead of the page's clock.
  const offset = Math.max(...readings.map((r) => r.current * 1000 - r.now));
  const rendered = click.at * 1000 - offset;
  const out = readings.filter((r) => r.outPerf !== undefined).pop();
  const heard = out ? out.outPerf + (click.at - out.outContext) * 1000 : null;
  return [rendered - key.stamp, heard === null ? null : heard - key.stamp];
}

const sorted = (list) => list.slice().sort((a, b) => a - b);
const median = (list) => sorted(list)[list.length >> 1];
const p90 = (list) => sorted(list)[Math.min(list.length - 1, Math.ceil(0.9 * list.length) - 1)];
const ms = (value) => (value === undefined || value === null || Number.isNaN(value) ? "-" : value.toFixed(1));

async function measure(engine, url, work) {
  const browser = await launchBrowser(engine, path.join(work, engine));
  const rows = [];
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
    for (const [label, quietMs] of [["audio running", 300], ["after a quiet spell", 3000]]) {
      const rendered = [], heard = [];
      let missing = 0;
      const lateBefore = await page.evaluate(() => window.__audio.late);
      for (let i = 0; i < keys; i++) {
        await new Promise((resolve) => setTimeout(resolve, quietMs));
        await page.press(arrows[i % arrows.length]);
        await settled();
        await new Promise((resolve) => setTimeout(resolve, 650));  // the readings after the key
        const result = await page.evaluate(keyToSound);
        if (!result) {
          missing++;
          continue;
        }
        rendered.push(result[0]);
        if (result[1] !== null) heard.push(result[1]);
      }
      const late = (await page.evaluate(() => window.__audio.late)) - lateBefore;
      rows.push({ version: browser.version, label, count: rendered.length, missing, late,
                  rendered: [median(rendered), p90(rendered)],
                  heard: heard.length ? [median(heard), p90(heard)] : null });
    }
    const audio = await page.evaluate(() => {
      const c = window.__audio.context;
      return c ? `${c.sampleRate} Hz, base latency ${(1000 * (c.baseLatency || 0)).toFixed(1)} ms, ` +
                 `output latency ${(1000 * (c.outputLatency || 0)).toFixed(1)} ms` : "none made";
    });
    rows.forEach((row) => { row.audio = audio; });
    await page.close();
  } finally {
    await browser.close();
  }
  return rows;
}

async function main() {
  const url = pathToFileURL(path.resolve(pagePath)).href;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-sound-bench-"));
  const rows = [];
  try {
    for (const engine of chosen) {
      rows.push(...await measure(engine, url, work));
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`key to sound, ${keys} keys a case (ms from the key event's time stamp; median / p90)`);
  console.log("engine                   | case                | to the audio clock | heard          | late blocks | no click");
  for (const r of rows) {
    console.log(`${r.version.padEnd(24)} | ${r.label.padEnd(19)} | ` +
                `${(ms(r.rendered[0]) + " / " + ms(r.rendered[1])).padEnd(18)} | ` +
                `${(r.heard ? ms(r.heard[0]) + " / " + ms(r.heard[1]) : "-").padEnd(14)} | ` +
                `${String(r.late).padEnd(11)} | ${r.missing}`);
  }
  for (const engine of [...new Set(rows.map((r) => r.version))]) {
    console.log(`${engine}: audio ${rows.find((r) => r.version === engine).audio}`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
