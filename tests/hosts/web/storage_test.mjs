// The page's teachers' boards over time, in a real browser (the page from file://): two open
// copies of the page add and remove boards without losing each other's; a board that cannot be
// played takes no name from a good one; boards left out mark the Boards button instead of
// opening the panel at every load; a note that the browser did not keep the boards goes once it
// keeps them; the eight built-in boards' answer keys, as quibblex-boards prints them, with each
// clue's box kept whole on paper; leaving the page asks first only once a game is under way.
//
//   node storage_test.mjs [--engine chromium|firefox|webkit] PAGE RUNNER
//   (the page, and quibblex-script of a native build, beside quibblex-boards)
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { check, finish } from "../../support/harness.mjs";
import { launchBrowser, testArguments } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const { engine, pagePath, runnerPath } = testArguments("storage_test.mjs");
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const boardsTool = path.join(path.dirname(runnerPath), "quibblex-boards");
const sample = fs.readFileSync(path.join(here, "../../../board/boards/Sample.board"), "utf8");

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// A board file in `folder`: the sample board under another name, changed by `edit`.
function boardFile(folder, file, name, edit = (text) => text) {
  const at = path.join(folder, file);
  fs.writeFileSync(at, edit(sample.replace(/^name: Sample$/m, `name: ${name}`)));
  return at;
}
// A board with a fault: a response that is not a question.
const broken = (text) => text.replace("What is Mars?", "Mars");

async function open(page) {
  await page.goto(pageUrl);
  await page.waitFor(() => QX.started && QX.waitingForKey, 30000);
}
const listed = (page) => page.evaluate(() =>
    Array.from(document.querySelectorAll("#board-list .file")).map((e) => e.textContent));
const storedFiles = (page) => page.evaluate(() =>
    JSON.parse(localStorage.getItem("quibblex.boards") || "[]").map((b) => b.file));
const panelOpen = (page) => page.evaluate(() => !document.getElementById("boards").hidden);
async function added(page, files, until) {
  await page.upload("#board-files", files);
  await page.waitFor(until, 10000);
}
// Whether this browser keeps anything for a page from a file.
const keepsStorage = (page) => page.evaluate(() => {
  try {
    localStorage.setItem("quibblex.probe", "1");
    localStorage.removeItem("quibblex.probe");
    return true;
  } catch (e) {
    return false;
  }
});

// Two copies of the page: each add and remove keeps the other's boards, and each copy lists
// what the other did.
async function checkTwoCopies(browser, folder) {
  if (engine === "webkit") {
    console.log("note  WebKitWebDriver drives one page at a time: two copies of the page not tried");
    return;
  }
  const volcano = boardFile(folder, "Volcano.board", "Volcano");
  const verbs = boardFile(folder, "fr-verbs.board", "fr-verbs");
  const a = await browser.newPage(), b = await browser.newPage();
  await open(a);
  await open(b);
  if (!await keepsStorage(a)) {
    console.log(`note  ${engine} keeps no storage for a page from a file: two copies not tried`);
    await a.close();
    await b.close();
    return;
  }
  await added(a, [volcano], () => QX.boards.names.includes("Volcano"));
  await added(b, [verbs], () => QX.boards.names.includes("fr-verbs"));
  await a.waitFor(() => QX.boards.names.includes("fr-verbs"), 5000).catch(() => {});
  const both = ["Volcano.board", "fr-verbs.board"].sort();
  check(same((await storedFiles(b)).sort(), both), `A adds Volcano, B adds fr-verbs: both are stored (${await storedFiles(b)})`);
  check(same(await listed(a), both) && same(await listed(b), both), "and both copies list both");
  const namesA = await a.evaluate(() => QX.boards.names);
  check(same(namesA, ["fr-verbs", "Volcano"]),
        `the first copy's chooser has the board the other added: ${namesA.join(", ")}`);
  await b.evaluate(() => Array.from(document.querySelectorAll("#board-list li"))
      .find((li) => li.querySelector(".file").textContent === "Volcano.board")
      .querySelectorAll("button")[1].click());
  await a.waitFor(() => !QX.boards.names.includes("Volcano"), 5000).catch(() => {});
  check(same(await listed(a), ["fr-verbs.board"]) && same(await storedFiles(a), ["fr-verbs.board"]),
        "a board removed in one copy is gone from the other's list and from storage");
  check(a.errors.length + b.errors.length === 0, `no page errors ${a.errors.concat(b.errors).join(" / ")}`);
  await a.close();
  await b.close();
}

// Boards left out mark the Boards button; the panel opens by itself only right after an add
// that left something out, never at a load. A failed first try takes no name from its fix.
async function checkLeftOut(browser, folder) {
  const firstTry = boardFile(folder, "fr-verbs-first-try.board", "fr-verbs", broken);
  const fixed = boardFile(folder, "fr-verbs.board", "fr-verbs");
  const good = boardFile(folder, "Rivers.board", "Rivers");
  const bad = boardFile(folder, "Lakes.board", "Lakes", broken);
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await open(page);
  const storage = await keepsStorage(page);
  await page.evaluate(() => localStorage.removeItem("quibblex.boards"));
  await open(page);
  await added(page, [firstTry, fixed], () => QX.boards.names.length + QX.boards.errors.length > 0);
  const state = await page.evaluate(() => ({ names: QX.boards.names, errors: QX.boards.errors }));
  // quibblex-boards check of a folder of the same two files judges them as the game does.
  const pair = path.join(folder, "pair");
  fs.mkdirSync(pair);
  for (const file of [firstTry, fixed]) fs.copyFileSync(file, path.join(pair, path.basename(file)));
  const said = spawnSync(boardsTool, ["check", pair], { encoding: "utf8" });
  const saidErrors = said.stderr.split("\n").filter((l) => l.startsWith(pair + "/")).map((l) => l.slice(pair.length + 1));
  check(same(state.names, ["fr-verbs"]) && state.errors.length > 0 &&
        state.errors.every((l) => l.startsWith("fr-verbs-first-try.board:")) && same(state.errors, saidErrors),
        `a first try that cannot be played leaves the name to its fix, as quibblex-boards check says: ${state.errors.join(" / ")}`);
  check(await panelOpen(page), "the panel opens right after an add that left a board out");

  if (!storage) {
    console.log(`note  ${engine} keeps no storage for a page from a file: the mark after a load not tried`);
  } else {
    await open(page);
    await page.waitFor(() => QX.boards.errors.length > 0, 10000);
    const mark = await page.evaluate(() => {
      const button = document.getElementById("boards-button");
      const badge = document.getElementById("boards-mark");
      const s = document.getElementById("screen").getBoundingClientRect();
      return { panel: !document.getElementById("boards").hidden, label: button.getAttribute("aria-label"),
               badge: !!badge && !badge.hidden && badge.getBoundingClientRect().width > 0 && badge.textContent,
               marked: button.classList.contains("marked"), pictureWidth: s.width,
               width: document.documentElement.clientWidth };
    });
    check(!mark.panel && mark.pictureWidth >= mark.width * 0.99,
          `after a load the panel stays closed and the picture fills the window (${mark.pictureWidth} of ${mark.width})`);
    check(mark.marked && mark.badge === "1" && mark.label === "Boards: 1 board was left out, see why",
          `the Boards button is marked instead: badge "${mark.badge}", label "${mark.label}"`);
  }
  if (await panelOpen(page)) await page.click("#boards-button");
  await added(page, [good], () => QX.boards.names.includes("Rivers"));
  check(!await panelOpen(page), "an add that leaves nothing out keeps the panel closed");
  await added(page, [bad], () => QX.boards.errors.some((l) => l.startsWith("Lakes.board:")));
  const after = await page.evaluate(() => ({ open: !document.getElementById("boards").hidden,
                                             badge: (document.getElementById("boards-mark") || {}).textContent }));
  check(after.open && after.badge === "2", `an add that leaves one out opens it, and the mark counts ${after.badge}`);
  check(page.errors.length === 0, `no page errors ${page.errors.join(" / ")}`);
  await page.close();
}

// Storage full for one add: the page says the boards were not kept; the next add that is kept
// takes the note away, and keeps the board the browser refused before.
async function checkStorageNote(browser, folder) {
  const page = await browser.newPage();
  await open(page);
  if (!await keepsStorage(page)) {
    console.log(`note  ${engine} keeps no storage for a page from a file: a full storage not tried`);
    await page.close();
    return;
  }
  await page.evaluate(() => {
    localStorage.removeItem("quibblex.boards");
    const setItem = Storage.prototype.setItem;
    window.storageFull = true;
    Storage.prototype.setItem = function (key, value) {
      if (window.storageFull && key === "quibblex.boards") throw new DOMException("full", "QuotaExceededError");
      return setItem.call(this, key, value);
    };
  });
  await added(page, [boardFile(folder, "Ocean.board", "Ocean")], () => QX.boards.names.includes("Ocean"));
  const full = await page.evaluate(() => document.getElementById("board-notes").textContent);
  await page.evaluate(() => { window.storageFull = false; });
  await added(page, [boardFile(folder, "Desert.board", "Desert")], () => QX.boards.names.includes("Desert"));
  const later = await page.evaluate(() => document.getElementById("board-notes").textContent);
  check(full.includes("The browser did not keep the boards") && !later.includes("did not keep"),
        `the "did not keep" note goes once a save succeeds ("${full}" / "${later}")`);
  check(same(await storedFiles(page), ["Desert.board", "Ocean.board"]), "and both boards are then kept");
  await page.close();
}

// Every built-in board's answer key in the panel, as quibblex-boards key NAME prints it; printed,
// no clue's box is cut by a page break.
async function checkBuiltInKeys(browser) {
  const page = await browser.newPage();
  await open(page);
  const names = await page.evaluate(() => Array.from(document.querySelectorAll("#builtin-keys button"))
      .map((b) => b.textContent));
  const list = execFileSync(boardsTool, ["list"], { encoding: "utf8" });
  const expected = Array.from(list.matchAll(/^ +\d+ +(\S+)/gm), (m) => m[1]);
  check(expected.length === 8 && same(names, expected), `the panel offers the eight answer keys: ${names.join(", ")}`);
  let equal = 0;
  for (const name of expected.filter((n) => names.includes(n))) {
    await page.evaluate((n) => Array.from(document.querySelectorAll("#builtin-keys button"))
        .find((b) => b.textContent === n).click(), name);
    const shown = await page.evaluate(() => !document.getElementById("key-view").hidden &&
                                            document.getElementById("key-text").textContent);
    const key = execFileSync(boardsTool, ["key", name], { encoding: "utf8" });
    if (shown === key) equal++;
    else console.log(`  ${name}: the page's key differs from quibblex-boards key ${name}`);
    if (name === "Sample") await checkPrintedKey(page);
    await page.evaluate(() => QX.boards.closeAnswerKey());
  }
  check(equal === 8, `${equal} of the eight keys equal quibblex-boards key NAME`);
  check(page.errors.length === 0, `no page errors ${page.errors.join(" / ")}`);
  await page.close();
}

async function checkPrintedKey(page) {
  const parts = await page.evaluate(() => Array.from(document.querySelectorAll("#key-text .key-box"))
      .map((e) => e.textContent.split("\n").filter((l) => l)));
  const whole = parts.every((lines) => lines.length === 4 && /^ *\+-+\+$/.test(lines[3]) &&
                                       lines.slice(0, 3).every((l) => /\|.{10}\|/.test(l)));
  check(parts.length === 31 && whole,
        `the key is one part for each clue's box, its three lines and the line under it (${parts.length} parts)`);
  if (!page.raw || engine !== "chromium") {
    console.log(`note  ${engine}'s driver cannot show the page as printed: its print styles not tried`);
    return;
  }
  await page.raw.emulateMediaType("print");
  const printed = await page.evaluate(() => {
    const boxes = Array.from(document.querySelectorAll("#key-text .key-box"));
    const heads = Array.from(document.querySelectorAll("#key-text .key-head"));
    return { boxes: boxes.every((e) => getComputedStyle(e).breakInside === "avoid"),
             heads: heads.length > 0 && heads.every((e) => getComputedStyle(e).breakAfter === "avoid"),
             shown: getComputedStyle(document.getElementById("key-view")).display !== "none",
             canvas: getComputedStyle(document.getElementById("screen")).display };
  });
  await page.raw.emulateMediaType(null);
  check(printed.boxes && printed.heads && printed.shown && printed.canvas === "none",
        "printed, only the key shows, and no page break cuts a clue's box or follows a heading");
}

// Leaving the page asks first only once a game is under way: not after a click on Boards (the
// browser would then ask on any page whose handler says so), but once a board is on the screen.
async function checkLeaveQuestion(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await open(page);
  let asked = 0;
  if (page.raw && engine === "chromium") {
    page.raw.on("dialog", (d) => { if (d.type() === "beforeunload") asked++; });
  }
  const wouldAsk = () => page.evaluate(() => {
    const e = new Event("beforeunload", { cancelable: true });
    window.dispatchEvent(e);
    return e.defaultPrevented;
  });
  await page.click("#boards-button");
  await page.click("#boards-button");
  const early = await wouldAsk();
  if (page.raw && engine === "chromium") {
    await page.reload();
    await page.waitFor(() => QX.started && QX.waitingForKey, 30000);
  }
  const askedEarly = asked;
  check(!early && askedEarly === 0, `after clicks on Boards, before a game, leaving asks nothing (${askedEarly} questions)`);
  for (const code of ["Digit1", "KeyQ", "KeyO", "KeyW", "KeyL", "KeyS", "Enter", "Space", "KeyN", "KeyN"]) {
    await page.press(code);
    await page.waitFor(() => QX.waitingForKey && QX.eventsTaken === QX.queued, 30000);
  }
  const atChooser = await wouldAsk();
  await page.press("Enter");
  await page.waitFor(() => QX.waitingForKey && QX.eventsTaken === QX.queued, 30000);
  const onBoard = await wouldAsk();
  check(!atChooser && onBoard, "once a board is on the screen (not before, at the chooser), leaving asks first");
  if (page.raw && engine === "chromium") {
    await page.reload();
    check(asked === askedEarly + 1, "and the browser asks when the page is reloaded during the game");
  }
  await page.close();
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-storage-"));
  const folder = path.join(work, "boards");
  fs.mkdirSync(folder);
  const browser = await launchBrowser(engine, path.join(work, "profile"));
  console.log(`engine ${browser.version}`);
  try {
    await checkLeaveQuestion(browser);
    await checkTwoCopies(browser, folder);
    await checkLeftOut(browser, folder);
    await checkStorageNote(browser, folder);
    await checkBuiltInKeys(browser);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().then(() => {
  finish(`storage test passed in ${engine}`, (failures) => `storage test in ${engine}: ${failures} failed`);
}, (error) => {
  console.error(error);
  process.exit(1);
});
