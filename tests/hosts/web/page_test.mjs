// The browser page in a real browser: opens build/web/quibblex.html from file:// in one of the
// system's browser engines (Chromium, Firefox or WebKitGTK, headless), plays setup, the chooser,
// a turn and the help menu with real key events, and checks that every frame equals the
// scripted runner's snapshot of the same script pixel for pixel, that the page scheduled the
// same sounds as the runner's sound log, that the game's keys stay away from the browser, that
// F4 ends the game with the page's end message and Play again starts another, that unknown
// keys, focus loss, hiding, resizing and full screen lose nothing, and that teachers' boards
// are kept; game pads as team keys. Also: the messages for a browser without scripts or WebAssembly. What an engine
// cannot do, the page says, and the test checks that it does.
//
//   node page_test.mjs [--engine chromium|firefox|webkit] PAGE RUNNER
//   (the page, and quibblex-script of a native build; the engine also from QUIBBLEX_ENGINE)
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { check, finish, sameFrame } from "../../support/harness.mjs";
import { engines, launchBrowser, testArguments, readPng } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const { engine, pagePath, runnerPath } = testArguments("page_test.mjs");
// "#test" asks the page to keep its logs of sound for the test.
const pageUrl = pathToFileURL(path.resolve(pagePath)).href + "#test";
let can = null;  // what this engine's driver can do
const counts = { snapshots: 0, soundEntries: 0 };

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
  await page.waitFor(() => !QX.running || (QX.waitingForKey && QX.eventsTaken === QX.queued), 30000);
}

// Opens the page and notes every key of a running game that the browser would have acted on as
// well (a real key whose default was not prevented); F11 and F12 are the browser's on purpose.
async function open(page, how = () => page.goto(pageUrl)) {
  await how();
  await page.evaluate(() => {
    window.__keptFromBrowser = [];
    for (const type of ["keydown", "keyup"]) {
      window.addEventListener(type, (e) => {
        if (e.isTrusted && QX.running && !e.defaultPrevented && e.code !== "F11" && e.code !== "F12") {
          window.__keptFromBrowser.push(`${type} ${e.code}`);
        }
      });
    }
  });
  await settled(page);
}

async function checkKeysKept(page, label) {
  const leaked = await page.evaluate(() => window.__keptFromBrowser);
  check(leaked.length === 0, `${label}: every key stayed the game's${leaked.length ? ", not " + leaked.join(" ") : ""}`);
}

async function pressKeys(page, names) {
  for (const name of names) {
    await page.press(keyCode(name));
    await settled(page);
  }
}

// RGBA pixels out of the page as base64 (a frame as a JSON array is slow over WebDriver).
function decodeFrame(frame) {
  return { width: frame.width, height: frame.height, data: Buffer.from(frame.data, "base64") };
}
const inPageBase64 = `function (data) {
  let text = "";
  for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
  return btoa(text);
}`;

// What the canvas itself holds, at its own (the display's) resolution.
async function canvasPixels(page) {
  return decodeFrame(await page.evaluate((toBase64) => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, data: eval(`(${toBase64})`)(data) };
  }, inPageBase64));
}

async function compareSnapshot(page, name, outDir, label = name) {
  const png = readPng(path.join(outDir, `${name}.png`));
  const frame = decodeFrame(await page.evaluate((toBase64) => {
    const f = QX.snapshot();
    return { width: f.width, height: f.height, data: eval(`(${toBase64})`)(new Uint8Array(f.data)) };
  }, inPageBase64));
  counts.snapshots++;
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

  const started = Date.now();
  const browser = await launchBrowser(engine, path.join(work, "profile"));
  can = browser.can;
  console.log(`engine ${browser.version} (started in ${Date.now() - started} ms)`);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await open(page);
    check(await page.evaluate(() => QX.firstFrameMs !== null), "the page shows a first frame");
    await checkPlacement(page, "1024x768");
    await checkCorner(page);

    // Pads are listened for only while setup asks a team for its key: with none bound, the page
    // keeps no pad listeners and never asks the browser for its pads on the board.
    const padsNow = () => page.evaluate(() => ({ on: QX.padsListening, asks: QX.padAsks }));
    let padsOnBoard = null;
    for (const [command, ...args] of readScript(scriptFile)) {
      if (command === "snap") {
        await compareSnapshot(page, args[0], outDir);
        if (args[0] === "teams") check(!(await padsNow()).on, "before setup asks for a key, no pad listeners");
        if (args[0] === "first_team") check((await padsNow()).on, "while setup asks for a key, pads are listened for");
        if (args[0] === "board") {
          padsOnBoard = await padsNow();
          check(!padsOnBoard.on, "no pad bound: no pad listeners on the board");
        }
        if (args[0] === "chooser") await survivesPageChanges(page, outDir);
      } else if (command === "key") {
        // Before F4 ends the game, its audio has had the quiet spell after which it rests.
        if (args.includes("f4")) {
          await page.waitFor(() => QX.audioRests > 0 || !QX.audioRan, 6000).catch(() => {});
        }
        await pressKeys(page, args);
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
    await checkKeysKept(page, "setup, chooser, a turn and the help menu");

    check(await page.evaluate(() => QX.padLooks === 0), "without a pad the page never looks for one");
    const padsAtEnd = await padsNow();
    check(padsOnBoard && !padsAtEnd.on && padsAtEnd.asks === padsOnBoard.asks,
          `no pad bound: the page never asked for pads after setup (${JSON.stringify([padsOnBoard, padsAtEnd])})`);
    const pageSound = await page.evaluate(() => [QX.soundLog, QX.soundAhead]);
    counts.soundEntries = Math.min(runnerSound.length, pageSound[0].length);
    compareSound(runnerSound, ...pageSound);
    await checkAudio(page);

    // Play again: a fresh game in the same page.
    await open(page, () => page.clickAndReload("#again"));
    await compareSnapshot(page, "teams", outDir, "teams after Play again");
    await page.close();
    check(page.errors.length === 0, `no page errors${page.errors.length ? ": " + page.errors.join("; ") : ""}`);

    await checkPads(browser, work);
    await checkTeachersBoards(browser, work);
    await checkWithoutStorage(browser, work);
    await checkWithoutScripts(browser);
    await checkWithoutWebAssembly(browser, work);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

async function resize(page, viewport) {
  const before = await page.evaluate(() => QX.layoutChanges);
  await page.setViewport(viewport);
  await page.waitFor((count) => QX.layoutChanges > count, 10000, before);
  await settled(page);
}

// At the chooser: keys the table does not know, Alt on its own, losing focus, hiding, resizing
// and full screen leave the game where it was.
async function survivesPageChanges(page, outDir) {
  const unknown = ["AltLeft", "MetaLeft", "ContextMenu", "F13", "Pause", "PrintScreen", "AudioVolumeMute"];
  const pressable = unknown.filter((code) => can.press(code));
  if (pressable.length < unknown.length) {
    console.log(`note  ${engine}'s driver has no key for ${unknown.filter((c) => !can.press(c)).join(", ")}`);
  }
  for (const code of pressable) {
    await page.press(code);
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

  await page.keyDown("ShiftLeft");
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
  if (can.deviceScale) {
    await resize(page, { width: 1600, height: 900, scale: 2 });
    await checkPlacement(page, "1600x900 at 2 device pixels a pixel");
  } else {
    console.log(`note  ${engine}'s driver sets no device scale: 1600x900 at one device pixel a pixel`);
    await resize(page, { width: 1600, height: 900 });
    await checkPlacement(page, "1600x900");
  }
  await checkFullScreen(page);
  await resize(page, { width: 1024, height: 768 });
  await page.keyUp("ShiftLeft");
  await settled(page);
  const shiftHeld = await page.evaluate(() => QX.shiftHeld());
  check(!shiftHeld, "no Shift stays held after the page lost focus");
  await compareSnapshot(page, "chooser", outDir, "chooser after blur, hide, resize, full screen");
}

// A window that changes its size in steps (a toolbar going, then the window growing) has
// settled when its size has stayed the same for a while and the game has taken the change.
async function layoutSettled(page) {
  let last = "";
  for (let still = 0, tries = 0; still < 3 && tries < 50; tries++) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    const size = await page.evaluate(() => `${innerWidth}x${innerHeight} ${QX.layoutChanges}`);
    still = size === last ? still + 1 : 0;
    last = size;
  }
  await settled(page);
}

// The Full screen button fills the screen with the picture and the button leaves it again; an
// engine that refuses makes the page say so.
async function checkFullScreen(page) {
  const layouts = await page.evaluate(() => QX.layoutChanges);
  await page.click("#fullscreen");
  // Full screen is on once the page has seen its change event (the element is set a moment
  // before).
  await page.waitFor((count) => (document.fullscreenElement || document.webkitFullscreenElement) &&
                                 QX.layoutChanges > count ||
                                 !document.getElementById("fullscreen-note").hidden, 10000, layouts);
  const state = await page.evaluate(() => ({
    full: !!(document.fullscreenElement || document.webkitFullscreenElement),
    button: document.getElementById("fullscreen").textContent,
    note: !document.getElementById("fullscreen-note").hidden &&
          document.getElementById("fullscreen-note").textContent }));
  if (state.full) {
    check(state.button === "Leave full screen", `full screen: the button says "${state.button}"`);
    await layoutSettled(page);
    await checkPlacement(page, "full screen");
    const before = await page.evaluate(() => QX.layoutChanges);
    await page.click("#fullscreen");
    await page.waitFor((count) => !(document.fullscreenElement || document.webkitFullscreenElement) &&
                                  QX.layoutChanges > count, 10000, before);
    await layoutSettled(page);
    const button = await page.evaluate(() => document.getElementById("fullscreen").textContent);
    check(button === "Full screen", `full screen left with the button, which says "${button}"`);
    // A browser that refuses (a setting, a frame, a phone): the page says so.
    await page.evaluate(() => {
      const page = document.documentElement;
      page.__requestFullscreen = page.requestFullscreen;
      page.requestFullscreen = () => Promise.reject(new TypeError("refused"));
    });
    await page.click("#fullscreen");
    await page.waitFor(() => !document.getElementById("fullscreen-note").hidden, 5000).catch(() => {});
    const note = await page.evaluate(() => {
      const page = document.documentElement;
      page.requestFullscreen = page.__requestFullscreen;
      delete page.__requestFullscreen;
      return !document.getElementById("fullscreen-note").hidden &&
             document.getElementById("fullscreen-note").textContent;
    });
    check(note === "This browser did not allow full screen.", `full screen refused: the page says "${note}"`);
  } else {
    check(state.note === "This browser did not allow full screen.",
          `no full screen in ${engine}: the page says "${state.note}"`);
  }
}

// With sound on, the page played the game's synthesised sound on the audio clock: blocks of
// samples one right after another (a fresh run after the audio rested may start over the
// silence queued last, never over sound), sound in some of them, none louder than the speaker's
// volume, and the audio resting at the end.
async function checkAudio(page) {
  const played = await page.evaluate(() => QX.played);
  if (played.length === 0 && !(await page.evaluate(() => QX.audioRan))) {
    console.log(`note  ${engine} gave the page no running audio: the game played silently`);
    return;
  }
  const sounding = played.filter((b) => b.peak > 0).length;
  check(sounding > 0, `${played.length} blocks played on the audio clock, ${sounding} with sound`);
  let soundEnd = -Infinity, overSound = 0;
  for (const b of played) {
    if (b.at < soundEnd) overSound++;
    if (b.peak > 0) soundEnd = Math.max(soundEnd, b.at + b.count);
  }
  check(overSound === 0, "no block overlaps sound queued before it");
  const gaps = played.filter((b, i) => i > 0 && b.at !== played[i - 1].at + played[i - 1].count).length;
  const runs = gaps + 1;
  check(runs <= Math.max(1, sounding), `the blocks run back to back (${runs} runs)`);
  check(played.every((b) => b.peak <= 0.2 + 1e-6), "no sample louder than the speaker's volume");
  check(await page.evaluate(() => QX.audioRests) > 0, "the audio rested after a quiet spell");
}

// The picture fills a 4:3 window: the corner's buttons show only while the mouse moves. The page
// brings its own icon (no request for one).
async function checkCorner(page) {
  const opacity = () => page.evaluate(() => Number(getComputedStyle(document.getElementById("corner")).opacity));
  // (A driver may put its pointer over a fresh window: the buttons then fade a moment later.)
  await page.waitFor(() => Number(getComputedStyle(document.getElementById("corner")).opacity) === 0, 6000)
      .catch(() => {});
  const hidden = await opacity();
  await page.mouseMove(500, 300);
  await page.mouseMove(510, 310);
  await page.waitFor(() => Number(getComputedStyle(document.getElementById("corner")).opacity) > 0.3, 10000);
  check(hidden === 0, `the corner's buttons stay off the picture until the mouse moves (opacity ${hidden})`);
  check(await page.evaluate(() => document.querySelector("link[rel=icon]").href.startsWith("data:")),
        "the page's icon is in the page");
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
  // Files the desktop game does not take for their name or size, and its words for them.
  const refused = { "QUIZ.BOARD": riversText.replace("name: Rivers", "name: Lakes"),
                    "notes.txt": "not a board", "big.board": "x".repeat(300 * 1024) };
  const refusals = Object.entries(refused).map(([file, text]) => {
    const at = boardFile(file, text);
    const said = spawnSync(boardsTool, ["check", at], { encoding: "utf8" }).stderr.split("\n");
    return said.find((line) => line.startsWith(at + ": ")).slice(folder.length + 1);
  });
  for (const file of Object.keys(refused)) fs.rmSync(path.join(folder, file));

  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await open(page);
  await page.upload("#board-files", [volcano, broken]);
  await page.waitFor(() => QX.boards.names.length + QX.boards.errors.length >= 2, 10000);
  await page.evaluate((text, refused) => {
    const drop = new DataTransfer();
    drop.items.add(new File([text], "rivers.board"));
    for (const [file, content] of Object.entries(refused)) drop.items.add(new File([content], file));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: drop, cancelable: true }));
  }, riversText, refused);
  await page.waitFor(() => QX.boards.names.includes("Rivers"), 10000);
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
  check(refusals.length === 3 && refusals.every((line) => state.notes.split("\n").includes(line)),
        `dropped files the desktop game refuses are refused with its words: ${refusals.join(" / ")}`);
  // The open panel leaves the corner's buttons on top: a real click on Boards closes it again.
  await page.click("#boards-button");
  const closed = await page.evaluate(() => document.getElementById("boards").hidden);
  await page.click("#boards-button");
  check(closed && await page.evaluate(() => !document.getElementById("boards").hidden),
        "the Boards button closes and opens the panel");
  // A phone-wide window keeps the picture above the open panel, as wide as the window.
  await resize(page, { width: 375, height: 667 });
  const narrow = await page.evaluate(() => {
    const s = document.getElementById("screen").getBoundingClientRect();
    const p = document.getElementById("boards").getBoundingClientRect();
    return { w: s.width, h: s.height, bottom: s.bottom, panelTop: p.top };
  });
  check(narrow.w >= 370 && narrow.bottom <= narrow.panelTop + 1,
        `at 375x667 the picture is ${narrow.w}x${narrow.h}, above the boards panel`);
  await resize(page, { width: 1280, height: 800 });

  // Kept over a reload (or, where the browser keeps nothing for a page from a file, the page
  // says so); the game then plays with them as the runner does.
  await open(page, () => page.reload());
  const kept = await page.evaluate(() => ({ names: QX.boards.names,
                                            notes: document.getElementById("board-notes").textContent }));
  const storage = JSON.stringify(kept.names) === JSON.stringify(["Rivers", "Volcano"]);
  if (storage) {
    check(true, "the boards are there after a reload");
  } else {
    check(kept.names.length === 0 && kept.notes.includes("This browser keeps no boards for this page"),
          `no storage in ${engine}: the page says "${kept.notes}"`);
    await page.upload("#board-files", [path.join(folder, "rivers.board"), volcano]);
    await page.waitFor(() => QX.boards.names.length >= 2, 10000);
  }
  for (const [command, ...args] of readScript(scriptFile)) {
    if (command === "snap") await compareSnapshot(page, args[0], outDir, `${args[0]} with teachers' boards`);
    else await pressKeys(page, args);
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
  for (const code of ["KeyQ", "Enter", "ArrowDown"]) await page.press(code);
  await page.press("Escape");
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
  if (storage) {
    await open(page, () => page.reload());
    const after = await page.evaluate(() => ({
      names: QX.boards.names,
      listed: Array.from(document.querySelectorAll("#board-list .file")).map((e) => e.textContent) }));
    check(JSON.stringify(after.names) === JSON.stringify(["Rivers"]) &&
          JSON.stringify(after.listed) === JSON.stringify(["broken.board", "rivers.board"]),
          "and stays removed after a reload");
  }
  await checkKeysKept(page, "teachers' boards");
  await page.close();
  check(page.errors.length === 0,
        `no page errors with teachers' boards${page.errors.length ? ": " + page.errors.join("; ") : ""}`);
}

// Game pads, stubbed: two pads plugged in, their buttons pressed where the runner's script
// presses the keys they give. Setup looks exactly as with the keyboard, a pad's button is its
// team's key on the board and in the buzz-in, and the pads are looked at only while plugged in.
async function checkPads(browser, work) {
  const outDir = path.join(work, "pads-runner");
  const scriptFile = path.join(here, "pads.qxs");
  execFileSync(runnerPath, [scriptFile, "--out", outDir], { stdio: "inherit" });

  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await open(page);
  // Two pads, stubbed: the page listens for pads only once setup asks a team for its key, and
  // the browser tells it of them only then (as it does on a button press while it listens).
  await page.evaluate(() => {
    const pad = (index) => ({ index, connected: true, id: `test pad ${index}`, mapping: "standard",
                              buttons: Array.from({ length: 8 }, () => ({ pressed: false, value: 0 })) });
    window.testPads = [pad(0), pad(1)];
    Object.defineProperty(navigator, "getGamepads", { configurable: true, value: () => window.testPads });
  });
  check(await page.evaluate(() => !QX.padsListening && QX.padAsks === 0),
        "before setup asks for a key, the page neither listens for pads nor asks for them");
  let connected = false;

  // Down until the page has handed the press on, then up until it has seen the button up.
  const press = async (pad, button) => {
    if (!connected) {
      await page.waitFor(() => QX.padsListening, 30000);
      await page.evaluate(() => window.dispatchEvent(new Event("gamepadconnected")));
      connected = true;
    }
    for (const down of [true, false]) {
      const looks = await page.evaluate((p, b, d) => {
        window.testPads[p].buttons[b].pressed = d;
        window.testPads[p].buttons[b].value = d ? 1 : 0;
        return QX.padLooks;
      }, pad, button, down);
      await page.waitFor((n) => QX.padLooks > n, 30000, looks);
      await settled(page);
    }
  };

  const notes = readPadNotes(scriptFile);
  const commands = readScript(scriptFile);
  for (let i = 0; i < commands.length; i++) {
    const [command, ...args] = commands[i];
    if (command === "snap") await compareSnapshot(page, args[0], outDir, `${args[0]} with pads`);
    else if (notes.has(i)) await press(...notes.get(i));
    else await pressKeys(page, args);
  }
  const ended = await page.evaluate(() => !QX.running && QX.endPlace === "F4 on the board");
  check(ended, "the game with pads played to F4");
  check(await page.evaluate(() => QX.padsListening && QX.padListenings === 1),
        "pads bound: the page listened for them from setup on, without a break");

  // Unplugged: no more looks.
  await page.evaluate(() => {
    window.testPads = [];
    window.dispatchEvent(new Event("gamepaddisconnected"));
  });
  const looks = await page.evaluate(() => QX.padLooks);
  await new Promise((resolve) => setTimeout(resolve, 300));
  check(await page.evaluate((n) => QX.padLooks <= n + 1, looks), "unplugged, the pads are no longer looked at");
  check(page.errors.length === 0, `no page errors with pads${page.errors.length ? ": " + page.errors.join("; ") : ""}`);
  await page.close();
}

async function checkWithoutScripts(browser) {
  if (!can.scriptsOff) {
    console.log(`note  ${engine}'s driver cannot turn a page's scripts off: not tried`);
    return;
  }
  const page = await browser.newPage();
  await page.setScripts(false);
  await page.goto(pageUrl);
  const text = await page.evaluate(() => document.body.innerText);
  check(text.includes("QUIBBLEX needs JavaScript"), "scripts blocked: the page says scripts are needed");
  await page.close();
}

// A copy of the page with `prelude` run before its own script.
function pageWith(work, name, prelude) {
  const copy = path.join(work, name);
  fs.writeFileSync(copy, fs.readFileSync(pagePath, "utf8").replace("<head>", `<head><script>${prelude}</script>`));
  return pathToFileURL(copy).href;
}

// A browser that keeps nothing for a page from a file (or has its storage off): the page plays
// on and says that added boards last until it is closed.
async function checkWithoutStorage(browser, work) {
  const page = await browser.newPage();
  await open(page, () => page.goto(pageWith(work, "without-storage.html",
      `Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });`)));
  await page.click("#boards-button");
  const notes = await page.evaluate(() => document.getElementById("board-notes").textContent);
  check(notes.includes("This browser keeps no boards for this page: added boards last until the page is closed."),
        `no storage: the page says "${notes}"`);
  await page.close();
}

// The same page with WebAssembly taken away before its own script runs.
async function checkWithoutWebAssembly(browser, work) {
  const page = await browser.newPage();
  await page.goto(pageWith(work, "without-webassembly.html", "delete window.WebAssembly;"));
  await new Promise((resolve) => setTimeout(resolve, 500));
  const shown = await page.evaluate(() => !document.getElementById("unsupported").hidden &&
                                          document.getElementById("unsupported").innerText);
  check(typeof shown === "string" && shown.includes("QUIBBLEX needs WebAssembly"),
        "no WebAssembly: the page says WebAssembly is needed");
  await page.close();
}

main().then(() => {
  console.log(`${engine}: ${counts.snapshots} frames compared with the runner's snapshots, ` +
              `${counts.soundEntries} sound entries with its sound log`);
  finish(`page test passed in ${engine}`, (failures) => `page test in ${engine}: ${failures} failed`);
}, (error) => {
  console.error(error);
  process.exit(1);
});
