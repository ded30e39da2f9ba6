// The browser page at rest, in each browser engine (Chromium, Firefox ESR, WebKitGTK; headless):
// the CPU time the browser's processes take (from /proc, user and system) while a blank page is
// open, and while the game waits on the board with sound on after a key made a click (its audio
// has had its quiet spell and should rest), over the same number of seconds. The page's own
// processes (Chromium's renderers, Firefox's content processes, WebKit's web process) are shown
// apart from the whole browser (every process it started; a virtual X display not counted).
//
//   node bench/web_idle_bench.mjs [PAGE] [SECONDS] [ENGINES]
//   (ENGINES: a comma-separated list, all three by default; needs `npm ci` in tests/hosts/web)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { engines, launchBrowser } from "../tests/hosts/web/browser.mjs";

const pagePath = process.argv[2] || "build/web/quibblex.html";
const seconds = Number(process.argv[3] || 20);
const chosen = (process.argv[4] || engines.join(",")).split(",");
const ticksPerSecond = 100;  // USER_HZ, as /proc counts CPU time

// Every process below this one (the browser and its helpers): pid -> { name, page, ticks }.
function processes() {
  const all = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const close = stat.lastIndexOf(")");
      const name = stat.slice(stat.indexOf("(") + 1, close);
      const fields = stat.slice(close + 2).split(" ");
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, "utf8").replace(/\0/g, " ");
      all.set(Number(entry), { name, ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]),
                               cmdline });
    } catch (e) { /* it ended meanwhile */ }
  }
  const ours = new Map();
  const isOurs = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 50; p = all.get(p)?.ppid, hops++) {
      if (p === process.pid) return true;
      if (!all.has(p)) return false;
    }
    return false;
  };
  for (const [pid, info] of all) {
    if (pid === process.pid || info.name === "Xvfb" || !isOurs(pid)) continue;
    // The page's own process: where its script and its audio graph run.
    const page = /--type=renderer/.test(info.cmdline) ||
                 /-contentproc/.test(info.cmdline) && /\btab\b/.test(info.cmdline) ||
                 info.name.startsWith("WebKitWebProc");
    ours.set(pid, { name: info.name, page, ticks: info.ticks });
  }
  return ours;
}

// CPU seconds over `seconds`: [the page's processes, the whole browser].
async function cpuOver() {
  const before = processes();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = processes();
  let page = 0, all = 0;
  for (const [pid, info] of after) {
    const used = info.ticks - (before.get(pid)?.ticks || 0);
    all += used;
    if (info.page) page += used;
  }
  return [page / ticksPerSecond, all / ticksPerSecond];
}

async function measure(engine, url, blankUrl, work) {
  const browser = await launchBrowser(engine, path.join(work, engine));
  const rows = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(blankUrl);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    rows.push({ version: browser.version, label: "blank page", cpu: await cpuOver() });

    await page.goto(url);
    const settled = () => page.waitFor(
        () => !QX.running || (QX.waitingForKey && QX.eventsTaken === QX.queued), 30000);
    await settled();
    // Two teams, sound on, the first board; a click; the quiet spell after it.
    for (const code of ["Digit2", "KeyQ", "KeyO", "KeyW", "KeyL", "KeyS", "Enter", "Space", "KeyZ",
                        "KeyF", "KeyO", "KeyX", "KeyE", "KeyS", "Enter", "Space", "KeyN", "KeyY", "Enter",
                        "ArrowRight"]) {
      await page.press(code);
      await settled();
    }
    await new Promise((resolve) => setTimeout(resolve, 4000));
    const cpu = await cpuOver();
    const audio = await page.evaluate(() => ({ ran: QX.audioRan, rests: QX.audioRests }));
    rows.push({ version: browser.version, label: "board, sound on, after a click", cpu,
                note: audio.ran ? `audio ran, rested ${audio.rests} times` : "audio never ran" });
    await page.close();
  } finally {
    await browser.close();
  }
  return rows;
}

async function main() {
  const url = pathToFileURL(path.resolve(pagePath)).href;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-idle-bench-"));
  const blank = path.join(work, "blank.html");
  fs.writeFileSync(blank, "<!doctype html><html><head><title>blank</title></head><body></body></html>\n");
  const rows = [];
  try {
    for (const engine of chosen) rows.push(...await measure(engine, url, pathToFileURL(blank).href, work));
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`CPU seconds over ${seconds} s at rest (page: the page's own processes; all: the whole browser)`);
  console.log("engine                   | open                           | page s  | all s   |");
  for (const r of rows) {
    console.log(`${r.version.padEnd(24)} | ${r.label.padEnd(30)} | ${r.cpu[0].toFixed(2).padStart(7)} | ` +
                `${r.cpu[1].toFixed(2).padStart(7)} | ${r.note || ""}`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
