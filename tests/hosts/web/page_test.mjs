// The browser page in a real browser: opens build/web/quibblex.html from file:// in the system's
// Chromium (headless), plays setup, the chooser and a turn with real key events, and checks
// that every frame equals the scripted runner's snapshot of the same script pixel for pixel,
// that the page scheduled the same sounds as the runner's sound log, that F4 ends the game with
// the page's end message, and that unknown keys, focus loss, hiding, resizing and full-screen
// changes lose nothing. Also: game pads as team keys, and the messages for a browser without
// scripts or WebAssembly.
//
//   node page_test.mjs PAGE RUNNER   (the page, and quibblex-script of a native build)
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { launchChromium, readPng } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const [pagePath, runnerPath] = process.argv.slice(2);
if (!pagePath || !runnerPath) {
  console.error("usage: node page_test.mjs PAGE RUNNER");
  process.exit(2);
}
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;

let failures = 0;
function check(condition, what) {
  if (condition) {
    console.log(`ok    ${what}`);
  } else {
    failures++;
    console.log(`FAIL  ${what}`);
  }
}

// Script key names to the browser's key places.
function keyCode(name) {
  if (/^[a-z]$/.test(name)) return "Key" + name.toUpperCase();
  if (/^[0-9]$/.test(name)) return "Digit" + name;
  if (/^f[0-9]+$/.test(name)) return name.toUpperCase();
  const named = { enter: "Enter", space: "Space", esc: "Escape", tab: "Tab", up: "ArrowUp",
                  down: "ArrowDown", left: "ArrowLeft", right: "ArrowRight", pgup: "PageUp",
                  pgdn: "PageDown", home: "Home", end: "End", backspace: "Backspace" };
  if (named[name]) return named[name];
  throw new Error(`no browser key for '${name}'`);
}

// The script's commands: ["key", names...] or ["snap", name].
function readScript(file) {
  return fs.readFileSync(file, "utf8").split("\n")
      .map((line) => line.replace(/#.*/, "").trim()).filter((line) => line)
      .map((line) => line.split(/\s+/));
}

// A script's pad notes: the line's index among the commands -> [pad, button].
function readPadNotes(file) {
  const notes = new Map();
  fs.readFileSync(file, "utf8").split("\n").filter((line) => line.replace(/#.*/, "").trim())
      .forEach((line, index) => {
        const note = /#\s*pad (\d+) button (\d+)/.exec(line);
        if (note) notes.set(index, [Number(note[1]), Number(note[2])]);
      });
  return notes;
}

// The game has taken every page event and waits for a key (or has ended).
async function settled(page) {
  await page.waitForFunction(
      () => !QX.running || (QX.waitingForKey && QX.eventsTaken === QX.queued),
      { timeout: 30000, polling: 20 });
}

function sameFrame(frame, png) {
  if (frame.width !== png.width || frame.height !== png.height) {
    return `size ${frame.width}x${frame.height}, runner ${png.width}x${png.height}`;
  }
  let differing = 0, first = -1;
  for (let i = 0; i < png.width * png.height; i++) {
    if (frame.data[4 * i] !== png.rgb[3 * i] || frame.data[4 * i + 1] !== png.rgb[3 * i + 1] ||
        frame.data[4 * i + 2] !== png.rgb[3 * i + 2]) {
      if (first < 0) first = i;
      differing++;
    }
  }
  if (differing === 0) return "";
  return `${differing} pixels differ, the first at ${first % png.width},${Math.floor(first / png.width)}`;
}

// What the canvas itself holds, at its own (the display's) resolution.
async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, data: Array.from(data) };
  });
}

async function compareSnapshot(page, name, outDir, label = name) {
  const png = readPng(path.join(outDir, `${name}.png`));
  const frame = await page.evaluate(() => QX.snapshot());
  const diff = sameFrame(frame, png);
  check(diff === "", `frame '${label}' equals the runner's snapshot${diff ? ": " + diff : ""}`);
  // Without a cursor or blinking cell, the canvas shows exactly that frame too.
  const blinks = await page.evaluate(() => QX.blinking);
  if (!blinks) {
    const canvasDiff = sameFrame(await canvasPixels(page), png);
    check(canvasDiff === "", `canvas '${label}' equals the runner's snapshot${canvasDiff ? ": " + canvasDiff : ""}`);
  }
}

// The picture fills the window in its 4:3 shape, centred between black bars.
async function checkPlacement(page, label) {
  const r = await page.evaluate(() => {
    const s = document.getElementById("screen").getBoundingClientRect();
    return { x: s.x, y: s.y, w: s.width, h: s.height,
             vw: document.documentElement.clientWidth, vh: document.documentElement.clientHeight };
  });
  const fourThree = Math.abs(r.w * 3 - r.h * 4) <= 4;
  const centred = Math.abs(r.x * 2 + r.w - r.vw) <= 2 && Math.abs(r.y * 2 + r.h - r.vh) <= 2;
  const fills = r.w <= r.vw && r.h <= r.vh && (r.w >= r.vw * 0.85 || r.h >= r.vh * 0.85);
  check(fourThree && centred && fills,
        `${label}: picture ${r.w}x${r.h} at ${r.x},${r.y} in ${r.vw}x${r.vh} is 4:3, centred, filling`);
}

// Runner sound-log lines against the page's: the same entries, and the same spacing between
// entries that follow each other in the queue. The page's start times are real time: an entry
// that starts when the game asks for it (the one before has ended and the game went on) starts
// a moment after the runner's, never before; one queued ahead is spaced exactly.
function compareSound(runnerLines, pageLines, pageAhead) {
  const parse = (line) => {
    const [start, hz, length, kind] = line.split(" ");
    return { start: Number(start), rest: `${hz} ${length} ${kind}`, length: Number(length) };
  };
  const a = runnerLines.map(parse), b = pageLines.map(parse);
  check(a.length === b.length, `${b.length} sound entries scheduled, the runner logged ${a.length}`);
  let sameEntries = true, sameSpacing = true;
  for (let i = 0; i < Math.min(a.length, b.length); i++) {
    if (a[i].rest !== b[i].rest) {
      if (sameEntries) console.log(`  entry ${i}: page '${pageLines[i]}', runner '${runnerLines[i]}'`);
      sameEntries = false;
    }
    if (i > 0 && Math.abs(a[i].start - (a[i - 1].start + a[i - 1].length)) < 0.015) {
      const spacingA = a[i].start - a[i - 1].start, spacingB = b[i].start - b[i - 1].start;
      const off = pageAhead[i] ? Math.abs(spacingA - spacingB) > 0.015 : spacingB < spacingA - 0.015;
      if (off) {
        if (sameSpacing) console.log(`  entry ${i}: spacing ${spacingB.toFixed(2)}, runner ${spacingA.toFixed(2)}`);
        sameSpacing = false;
      }
    }
  }
  check(sameEntries, "every sound entry has the runner's pitch, length and kind");
  check(sameSpacing, "entries queued one after another are spaced as in the runner's log");
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-page-"));
  const outDir = path.join(work, "runner");
  const scriptFile = path.join(here, "play.qxs");
  const soundLog = path.join(outDir, "sound.log");
  execFileSync(runnerPath, [scriptFile, "--out", outDir, "--sound-log", soundLog], { stdio: "inherit" });
  const runnerSound = fs.readFileSync(soundLog, "utf8").split("\n").filter((l) => l);

  const browser = await launchChromium(path.join(work, "profile"));
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    page.on("dialog", (d) => d.dismiss());
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(pageUrl);
    await settled(page);
    check(await page.evaluate(() => QX.firstFrameMs !== null), "the page shows a first frame");
    await checkPlacement(page, "1024x768");

    for (const [command, ...args] of readScript(scriptFile)) {
      if (command === "snap") {
        await compareSnapshot(page, args[0], outDir);
        if (args[0] === "chooser") await survivesPageChanges(page, outDir);
      } else if (command === "key") {
        for (const name of args) {
          await page.keyboard.press(keyCode(name));
          await settled(page);
        }
      }
    }

    // F4 on the board has ended the game: the page says so and offers another game.
    const end = await page.evaluate(() => ({
      running: QX.running, status: QX.endStatus, place: QX.endPlace,
      shown: !document.getElementById("end").hidden,
      title: document.getElementById("end-title").textContent,
      button: document.getElementById("again").textContent }));
    check(!end.running && end.status === 0 && end.place === "F4 on the board",
          `F4 ended the game (status ${end.status}, ${end.place})`);
    check(end.shown && end.title === "QUIBBLEX has ended." && end.button === "Play again",
          `the page shows "${end.title}" with "${end.button}"`);

    check(await page.evaluate(() => QX.padLooks === 0), "without a pad the page never looks for one");
    const pageSound = await page.evaluate(() => [QX.soundLog, QX.soundAhead]);
    compareSound(runnerSound, ...pageSound);
    await checkAudio(page);
    check(errors.length === 0, `no page errors${errors.length ? ": " + errors.join("; ") : ""}`);

    // Play again: a fresh game in the same page.
    await Promise.all([page.waitForNavigation(), page.click("#again")]);
    await settled(page);
    await compareSnapshot(page, "teams", outDir, "teams after Play again");
    await page.close();

    await checkPads(browser, work);
    await checkTeachersBoards(browser, work);
    await checkWithoutScripts(browser);
    await checkWithoutWebAssembly(browser);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

async function resize(page, viewport) {
  const before = await page.evaluate(() => QX.layoutChanges);
  await page.setViewport(viewport);
  await page.waitForFunction((count) => QX.layoutChanges > count, { timeout: 10000 }, before);
  await settled(page);
}

// At the chooser: keys the table does not know, losing focus, hiding, resizing and full-screen
// changes leave the game where it was.
async function survivesPageChanges(page, outDir) {
  for (const code of ["MetaLeft", "ContextMenu", "F13", "Pause", "PrintScreen", "AudioVolumeMute"]) {
    await page.keyboard.press(code);
    await settled(page);
  }
  // Key events no keyboard sends: an unknown place, a character no US key types, no code.
  await page.evaluate(() => {
    for (const init of [{ code: "Xyzzy", key: "é" }, { code: "", key: "€" }, { code: "", key: "" },
                        { code: "KeyQ".repeat(40), key: "Unidentified" }]) {
      window.dispatchEvent(new KeyboardEvent("keydown", init));
      window.dispatchEvent(new KeyboardEvent("keyup", init));
    }
  });
  await settled(page);
  await compareSnapshot(page, "chooser", outDir, "chooser after unknown keys");

  await page.keyboard.down("ShiftLeft");
  await page.evaluate(() => window.dispatchEvent(new Event("blur")));
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
    Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await settled(page);
  await resize(page, { width: 700, height: 900 });
  await checkPlacement(page, "700x900");
  await resize(page, { width: 1600, height: 900, deviceScaleFactor: 2 });
  await checkPlacement(page, "1600x900 at 2 device pixels a pixel");
  await page.click("#fullscreen");
  await settled(page);
  await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
  await settled(page);
  await resize(page, { width: 1024, height: 768 });
  await page.keyboard.up("ShiftLeft");
  await settled(page);
  const shiftHeld = await page.evaluate(() => QX.shiftHeld());
  check(!shiftHeld, "no Shift stays held after the page lost focus");
  await compareSnapshot(page, "chooser", outDir, "chooser after blur, hide, resize, full screen");
}

// With sound on, the page played the speaker's tones on the audio clock, each at its machine
// time and at the exact pitch of its timer divisor.
async function checkAudio(page) {
  const played = await page.evaluate(() => QX.played);
  if (played.length === 0 && !(await page.evaluate(() => QX.audioRan))) {
    console.log("note  this browser gave no running audio: the game played silently");
    return;
  }
  check(played.length > 0, `${played.length} tones played on the audio clock`);
  check(played.every((t) => t.late || Math.abs(t.begin - (t.start + t.offset)) < 1e-9),
        "every tone starts on the audio clock at its machine time");
  check(played.every((t) => Math.abs(1193182 / Math.round(1193182 / t.frequency) - t.frequency) < 1e-9),
        "every tone sounds at the exact pitch of its timer divisor");
}

// Teachers' boards in the page: added with the button and by a drop, kept over a reload, in the
// chooser after the eight exactly as the runner shows them with the same files, the bad one left
// out with the runner's message, a printable answer key, and gone again when removed.
async function checkTeachersBoards(browser, work) {
  const folder = path.join(work, "boards");
  fs.mkdirSync(folder);
  const sample = fs.readFileSync(path.join(here, "../../../board/boards/Sample.board"), "utf8");
  const boardFile = (file, text) => {
    fs.writeFileSync(path.join(folder, file), text);
    return path.join(folder, file);
  };
  const volcano = boardFile("volcano.board", sample.replace(/^name: Sample$/m, "name: Volcano"));
  const broken = boardFile("broken.board", sample.replace(/^name: Sample$/m, "name: Broken")
      .replace("100: IT IS THE RED PLANET", "100: IT IS THE RED PLANET NEXT TO THE EARTH AND FAR FROM THE SUN"));
  const riversText = sample.replace(/^name: Sample$/m, "name: Rivers");
  boardFile("rivers.board", riversText);

  const outDir = path.join(work, "boards-runner");
  const scriptFile = path.join(here, "boards.qxs");
  const run = spawnSync(runnerPath, [scriptFile, "--out", outDir, "--boards", folder], { encoding: "utf8" });
  // The runner tells the boards left out as the game does, one indented line each.
  const runnerErrors = run.stderr.split("\n").map((l) => l.trimStart()).filter((l) => l.startsWith(folder + "/"))
      .map((l) => l.slice(folder.length + 1));
  const boardsTool = path.join(path.dirname(runnerPath), "quibblex-boards");
  const key = execFileSync(boardsTool, ["key", volcano], { encoding: "utf8" });

  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("dialog", (d) => d.accept());  // leaving the page while a game runs asks first
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(pageUrl);
  await settled(page);
  const input = await page.$("#board-files");
  await input.uploadFile(volcano, broken);
  await page.waitForFunction(() => QX.boards.names.length + QX.boards.errors.length >= 2);
  await page.evaluate((text) => {
    const drop = new DataTransfer();
    drop.items.add(new File([text], "rivers.board"));
    drop.items.add(new File(["not a board"], "notes.txt"));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: drop, cancelable: true }));
  }, riversText);
  await page.waitForFunction(() => QX.boards.names.includes("Rivers"));
  let state = await page.evaluate(() => ({
    names: QX.boards.names, errors: QX.boards.errors,
    notes: document.getElementById("board-notes").textContent,
    panel: !document.getElementById("boards").hidden,
    listed: Array.from(document.querySelectorAll("#board-list .file")).map((e) => e.textContent),
    shownErrors: document.getElementById("board-list").innerText }));
  check(JSON.stringify(state.names) === JSON.stringify(["Rivers", "Volcano"]),
        `added boards in the chooser: ${state.names.join(", ")}`);
  check(state.panel && JSON.stringify(state.listed) === JSON.stringify(["broken.board", "rivers.board", "volcano.board"]),
        `the files are listed beside the game: ${state.listed.join(", ")}`);
  check(runnerErrors.length > 0 && JSON.stringify(state.errors) === JSON.stringify(runnerErrors),
        `the bad board is left out with the runner's message: ${state.errors.join(" / ")}`);
  check(runnerErrors.every((line) => state.shownErrors.includes(line)), "its message is shown beside the game");
  check(state.notes.includes("notes.txt: not a board file"), "a dropped file that is no board file is named");
  // The open panel leaves the corner's buttons on top: a real click on Boards closes it again.
  await page.click("#boards-button");
  const closed = await page.evaluate(() => document.getElementById("boards").hidden);
  await page.click("#boards-button");
  check(closed && await page.evaluate(() => !document.getElementById("boards").hidden),
        "the Boards button closes and opens the panel");

  // Kept over a reload; the game then plays with them as the runner does.
  await page.reload();
  await settled(page);
  state = await page.evaluate(() => QX.boards.names);
  check(JSON.stringify(state) === JSON.stringify(["Rivers", "Volcano"]), "the boards are there after a reload");
  for (const [command, ...args] of readScript(scriptFile)) {
    if (command === "snap") await compareSnapshot(page, args[0], outDir, `${args[0]} with teachers' boards`);
    else for (const name of args) {
      await page.keyboard.press(keyCode(name));
      await settled(page);
    }
  }

  // The answer key, as quibblex-boards prints it, in a view for printing.
  await page.evaluate(() => {
    const items = Array.from(document.querySelectorAll("#board-list li"));
    items.find((li) => li.querySelector(".file").textContent === "volcano.board")
        .querySelectorAll("button")[0].click();
  });
  const shownKey = await page.evaluate(() => !document.getElementById("key-view").hidden &&
                                             document.getElementById("key-text").textContent);
  check(shownKey === key, "the answer key equals quibblex-boards key of the same file");
  // Over the answer key, keys are not the game's; Esc closes it.
  for (const code of ["KeyQ", "Enter", "ArrowDown"]) await page.keyboard.press(code);
  await page.keyboard.press("Escape");
  check(await page.evaluate(() => document.getElementById("key-view").hidden), "Esc closes the answer key");
  await settled(page);
  await compareSnapshot(page, "board", outDir, "board after keys over the answer key");

  // Removed: out of the list and the storage.
  await page.evaluate(() => {
    const items = Array.from(document.querySelectorAll("#board-list li"));
    items.find((li) => li.querySelector(".file").textContent === "volcano.board")
        .querySelectorAll("button")[1].click();
  });
  check(JSON.stringify(await page.evaluate(() => QX.boards.names)) === JSON.stringify(["Rivers"]),
        "a removed board leaves the chooser's list");
  await page.reload();
  await settled(page);
  const after = await page.evaluate(() => ({
    names: QX.boards.names,
    listed: Array.from(document.querySelectorAll("#board-list .file")).map((e) => e.textContent) }));
  check(JSON.stringify(after.names) === JSON.stringify(["Rivers"]) &&
        JSON.stringify(after.listed) === JSON.stringify(["broken.board", "rivers.board"]),
        "and stays removed after a reload");
  check(errors.length === 0, `no page errors with teachers' boards${errors.length ? ": " + errors.join("; ") : ""}`);
  await page.close();
}

// Game pads, stubbed: two pads plugged in, their buttons pressed where the runner's script
// presses the keys they give. Setup looks exactly as with the keyboard, a pad's button is its
// team's key on the board and in the buzz-in, and the pads are looked at only while plugged in.
async function checkPads(browser, work) {
  const outDir = path.join(work, "pads-runner");
  const scriptFile = path.join(here, "pads.qxs");
  execFileSync(runnerPath, [scriptFile, "--out", outDir], { stdio: "inherit" });

  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("dialog", (d) => d.dismiss());
  await page.evaluateOnNewDocument(() => {
    const pad = (index) => ({ index, connected: true, id: `test pad ${index}`, mapping: "standard",
                              buttons: Array.from({ length: 8 }, () => ({ pressed: false, value: 0 })) });
    window.testPads = [pad(0), pad(1)];
    navigator.getGamepads = () => window.testPads;
  });
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(pageUrl);
  await settled(page);
  await page.evaluate(() => window.dispatchEvent(new Event("gamepadconnected")));

  // Down until the page has handed the press on, then up until it has seen the button up.
  const press = async (pad, button) => {
    for (const down of [true, false]) {
      const looks = await page.evaluate((p, b, d) => {
        window.testPads[p].buttons[b].pressed = d;
        window.testPads[p].buttons[b].value = d ? 1 : 0;
        return QX.padLooks;
      }, pad, button, down);
      await page.waitForFunction((n) => QX.padLooks > n, { timeout: 30000, polling: 20 }, looks);
      await settled(page);
    }
  };

  const notes = readPadNotes(scriptFile);
  const commands = readScript(scriptFile);
  for (let i = 0; i < commands.length; i++) {
    const [command, ...args] = commands[i];
    if (command === "snap") await compareSnapshot(page, args[0], outDir, `${args[0]} with pads`);
    else if (notes.has(i)) await press(...notes.get(i));
    else for (const name of args) {
      await page.keyboard.press(keyCode(name));
      await settled(page);
    }
  }
  const ended = await page.evaluate(() => !QX.running && QX.endPlace === "F4 on the board");
  check(ended, "the game with pads played to F4");

  // Unplugged: no more looks.
  await page.evaluate(() => {
    window.testPads = [];
    window.dispatchEvent(new Event("gamepaddisconnected"));
  });
  const looks = await page.evaluate(() => QX.padLooks);
  await new Promise((resolve) => setTimeout(resolve, 300));
  check(await page.evaluate((n) => QX.padLooks <= n + 1, looks), "unplugged, the pads are no longer looked at");
  check(errors.length === 0, `no page errors with pads${errors.length ? ": " + errors.join("; ") : ""}`);
  await page.close();
}

async function checkWithoutScripts(browser) {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(pageUrl);
  const text = await page.evaluate(() => document.body.innerText);
  check(text.includes("QUIBBLEX needs JavaScript"), "scripts blocked: the page says scripts are needed");
  await page.close();
}

async function checkWithoutWebAssembly(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await page.goto(pageUrl);
  await new Promise((resolve) => setTimeout(resolve, 500));
  const shown = await page.evaluate(() => !document.getElementById("unsupported").hidden &&
                                          document.getElementById("unsupported").innerText);
  check(typeof shown === "string" && shown.includes("QUIBBLEX needs WebAssembly"),
        "no WebAssembly: the page says WebAssembly is needed");
  await page.close();
}

main().then(() => {
  console.log(failures === 0 ? "page test passed" : `page test: ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}, (error) => {
  console.error(error);
  process.exit(1);
});
