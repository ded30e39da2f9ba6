// The browser page's start-up and idle cost, measured in the system's Chromium (headless) with
// Chromium's own metrics: the time from opening the page to its first frame, and the CPU the
// page's main thread takes while the game waits at a prompt (TaskDuration and ScriptDuration
// over some seconds), with the wake-ups and frames drawn meanwhile.
//
//   node bench/web_page_bench.mjs [PAGE] [SECONDS]   (needs `npm ci` in tests/hosts/web)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { launchChromium } from "../tests/hosts/web/browser.mjs";

const pagePath = process.argv[2] || "build/web/quibblex.html";
const seconds = Number(process.argv[3] || 10);
const opens = 10;  // the first frame's median is over ten opens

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
  const browser = await launchChromium(path.join(work, "profile"));
  try {
    const times = [];
    for (let i = 0; i < opens; i++) {
      const page = await browser.newPage();
      await page.goto(url);
      await page.waitForFunction(() => QX.firstFrameMs !== null);
      times.push(await page.evaluate(() => QX.firstFrameMs));
      await page.close();
    }
    times.sort((a, b) => a - b);
    console.log(`opening to first frame: median ${times[opens >> 1].toFixed(0)} ms ` +
                `(${times.map((t) => t.toFixed(0)).join(", ")} ms over ${opens} opens)`);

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
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
