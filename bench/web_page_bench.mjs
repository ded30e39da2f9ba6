// The browser page's start-up and idle cost: the time from opening the page to its first frame
// in each of the system's browser engines (Chromium, Firefox ESR, WebKitGTK; headless), and in
// Chromium, with its own metrics, the CPU the page's main thread takes while the game waits at
// a prompt (TaskDuration and ScriptDuration over some seconds), with the wake-ups and frames
// drawn meanwhile. (The browser's CPU at rest in every engine, against a blank page:
// web_idle_bench.mjs.)
//
//   node bench/web_page_bench.mjs [PAGE] [SECONDS] [ENGINES]
//   (ENGINES: a comma-separated list, all three by default; needs `npm ci` in tests/hosts/web)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { engines, launchBrowser, launchChromium } from "../tests/hosts/web/browser.mjs";

const pagePath = process.argv[2] || "build/web/quibblex.html";
const seconds = Number(process.argv[3] || 10);
const chosen = (process.argv[4] || engines.join(",")).split(",");
const opens = 10;

async function firstFrame(engine, url, work) {
  const browser = await launchBrowser(engine, path.join(work, `first-frame-${engine}`));
  try {
    const times = [];
    for (let i = 0; i < opens; i++) {
      const page = await browser.newPage();
      await page.goto(url);
      await page.waitFor(() => QX.firstFrameMs !== null, 30000);
      times.push(await page.evaluate(() => QX.firstFrameMs));
      await page.close();
    }
    times.sort((a, b) => a - b);
    console.log(`${browser.version}: opening to first frame: median ${times[opens >> 1].toFixed(0)} ms ` +
                `(${times.map((t) => t.toFixed(0)).join(", ")} ms over ${opens} opens)`);
  } finally {
    await browser.close();
  }
}

async function idleCost(page, label) {
  await page.waitForFunction(() => QX.waitingForKey && QX.eventsTaken === QX.queued);
  await new Promise((resolve) => setTimeout(resolve, 500));
  const before = await page.metrics();
  const qxBefore = await page.evaluate(() => [QX.sleeps, QX.framesShown]);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await page.metrics();
  const qxAfter = await page.evaluate(() => [QX.sleeps, QX.framesShown]);
  const task = after.TaskDuration - before.TaskDuration;
  const script = after.ScriptDuration - before.ScriptDuration;
  console.log(`${label}: main thread busy ${(100 * task / seconds).toFixed(3)}% ` +
              `(tasks ${(1000 * task).toFixed(1)} ms, script ${(1000 * script).toFixed(1)} ms ` +
              `in ${seconds} s), ${qxAfter[0] - qxBefore[0]} wake-ups, ` +
              `${qxAfter[1] - qxBefore[1]} frames drawn`);
}

async function main() {
  const url = pathToFileURL(path.resolve(pagePath)).href;
  console.log(`page ${pagePath}: ${fs.statSync(pagePath).size} bytes`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-bench-"));
  try {
    for (const engine of chosen) await firstFrame(engine, url, work);
    if (chosen.includes("chromium")) await idleCosts(url, work);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// Chromium's metrics of the page's main thread at three prompts.
async function idleCosts(url, work) {
  const browser = await launchChromium(path.join(work, "profile"));
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 960 });
    await page.goto(url);
    await idleCost(page, "setup's first prompt (text mode)");
    const keys = async (...codes) => {
      for (const code of codes) {
        await page.keyboard.press(code);
        await page.waitForFunction(() => QX.waitingForKey && QX.eventsTaken === QX.queued);
      }
    };
    await keys("Digit1", "KeyQ");
    await idleCost(page, "team name prompt (text mode)");
    await keys("KeyO", "KeyW", "KeyL", "KeyS", "Enter", "Space", "KeyN", "KeyN", "Enter");
    await idleCost(page, "board waiting for a key (graphics, nothing blinks)");
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
