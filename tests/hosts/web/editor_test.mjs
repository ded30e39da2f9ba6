// The page's board editor in a real browser: a whole board typed through the keyboard (Tab in
// reading order, Enter down a column, the Daily Double picked by a click), no key reaching the
// game meanwhile; a field's message from the game's own check appearing at its field in the
// words of quibblex-boards check, and going; undo and redo; the draft found again after a
// reload; the downloaded file accepted by quibblex-boards check and played by the scripted
// runner; the preview's banner and board screen pixel for pixel the runner's snapshots of the
// same board; a spreadsheet range pasted and a .csv file opened, with the rows that were not
// used; "Play it" opening the game's chooser at the board, in the game running and, once a
// chooser has been shown, in a new game.
//
//   node editor_test.mjs [--engine chromium|firefox|webkit] PAGE RUNNER
//
// With QX_EDITOR_SCREENSHOT=FILE.png it also takes the README's picture of the editor with its
// preview, the typed board in the form.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { check, finish, sameFrame } from "../../support/harness.mjs";
import { launchBrowser, readPng, testArguments } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const { engine, pagePath, runnerPath } = testArguments("editor_test.mjs");
if (engine !== "chromium") {
  console.log(`skip  the editor test drives the keyboard and downloads through Chromium's protocol`);
  process.exit(0);
}
const pageUrl = pathToFileURL(path.resolve(pagePath)).href + "#test";
const boardsTool = path.join(path.dirname(runnerPath), "quibblex-boards");

// The runner's editor.qxs with `board` as the only teacher's board: its snapshots' folder.
function runnerSnapshots(name, text) {
  const folder = path.join(work, `boards-${name}`), out = path.join(work, `run-${name}`);
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, `${name}.board`), text);
  const run = spawnSync(runnerPath, [path.join(here, "editor.qxs"), "--out", out, "--boards", folder],
                        { encoding: "utf8" });
  if (run.status !== 0) console.log(`runner: ${run.stdout}${run.stderr}`);
  return out;
}
// A canvas's pixels, or the game's frame (QX.snapshot) when `id` is null.
async function pixelsOf(page, id) {
  return page.evaluate((id) => {
    if (!id) { const f = QX.snapshot(); return { width: f.width, height: f.height, data: f.data }; }
    const canvas = document.getElementById(id);
    if (canvas.hidden) return null;
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, data: Array.from(data) };
  }, id);
}
// Keys for the game, each once the game has taken the last and waits for the next.
async function gameKeys(page, codes) {
  for (const code of codes) {
    await page.press(code);
    await page.waitFor(() => QX.waitingForKey && QX.eventsTaken === QX.queued, 30000);
  }
}
const setupKeys = ["Digit1", "KeyQ", "KeyO", "KeyW", "KeyL", "KeyS", "Enter", "Space", "KeyN", "KeyN"];

// The board typed in: six categories of five clues, every clue fitting the big letters.
const categories = ["RIVERS", "LAKES", "MOUNTAINS", "DESERTS", "ISLANDS", "CAPITALS"];
const clue = (c, r) => `${categories[c]} CLUE ${r + 1}00`;
const response = (c, r) => `What is ${categories[c].toLowerCase()} ${r + 1}?`;

const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-editor-"));
const browser = await launchBrowser(engine, path.join(work, "profile"));
try {
  const page = await browser.newPage();
  const raw = page.raw;
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(pageUrl);
  await page.waitFor(() => QX.started && QX.waitingForKey, 30000);
  const downloads = path.join(work, "downloads");
  fs.mkdirSync(downloads);
  const cdp = await raw.target().createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });

  // ---- Typed through the keyboard ----
  await page.evaluate(() => document.getElementById("new-board").click());
  check(await page.evaluate(() => QX.editor.shown() && document.activeElement.id === "ed-name"),
        "New board opens the editor with the name field focused");
  const queuedBefore = await page.evaluate(() => QX.queued);
  const typedStart = Date.now();
  const type = (text) => raw.keyboard.type(text);
  await type("Geo12");
  await raw.keyboard.press("Tab");
  for (const name of categories) {
    await type(name);
    await raw.keyboard.press("Tab");
  }
  for (let r = 0; r < 5; r++) {
    for (let c = 0; c < 6; c++) {
      await type(clue(c, r));
      await raw.keyboard.press("Tab");
      await type(response(c, r));
      await raw.keyboard.press("Tab");
    }
  }
  await type("IT FLOWS THROUGH EGYPT");
  await raw.keyboard.press("Tab");
  await type("What is the Nile?");
  await raw.click("#ed-cell-2-3 .ed-value");
  const typedMs = Date.now() - typedStart;
  let state = await page.evaluate(() => ({
    messages: QX.editor.messages(), status: document.getElementById("ed-status").textContent,
    queued: QX.queued, play: document.getElementById("ed-play").disabled }));
  check(state.messages.length === 0 && !state.play,
        `a whole board typed by keyboard in ${typedMs} ms is playable: ${state.status} ` +
        JSON.stringify(state.messages.slice(0, 3)));
  check(state.queued === queuedBefore, "no key typed in the editor reached the game");

  // Shift+Tab goes back in reading order.
  await raw.focus("#ed-clue-0-1");
  await raw.keyboard.down("Shift"); await raw.keyboard.press("Tab"); await raw.keyboard.up("Shift");
  check(await page.evaluate(() => document.activeElement.id) === "ed-resp-5-0",
        "Shift+Tab goes back to the end of the row above");

  // Enter goes down a column.
  await raw.focus("#ed-clue-3-1");
  await raw.keyboard.press("Enter");
  check(await page.evaluate(() => document.activeElement.id) === "ed-clue-3-2", "Enter goes down a column");

  // ---- Downloaded, checked and played by the desktop's programs ----
  await page.evaluate(() => document.getElementById("ed-download").click());
  const downloaded = path.join(downloads, "Geo12.board");
  for (let i = 0; i < 100 && !fs.existsSync(downloaded); i++) await new Promise((r) => setTimeout(r, 50));
  check(fs.existsSync(downloaded), "Download saves Geo12.board");
  if (fs.existsSync(downloaded)) {
    const checked = spawnSync(boardsTool, ["check", downloaded], { encoding: "utf8" });
    check(checked.status === 0, `quibblex-boards check accepts the download: ${checked.stdout.trim()} ${checked.stderr.trim()}`);
    const folder = path.join(work, "boards");
    fs.mkdirSync(folder);
    fs.copyFileSync(downloaded, path.join(folder, "Geo12.board"));
    const played = spawnSync(runnerPath, [path.join(here, "boards.qxs"), "--out", path.join(work, "run"),
                                          "--boards", folder], { encoding: "utf8" });
    check(played.status === 0 && !played.stderr.includes("Geo12.board:"),
          `quibblex-script --boards plays it: ${played.stderr.trim().split("\n")[0] || "no message"}`);
  }

  // ---- The preview: the game's own pictures of the clue being edited and of the board ----
  const shots = runnerSnapshots("Geo12", fs.existsSync(downloaded) ? fs.readFileSync(downloaded) :
                                         await page.evaluate(() => QX.editor.source()));
  const gameBefore = await pixelsOf(page, null);
  await raw.focus("#ed-clue-1-4");
  await page.evaluate(() => QX.editor.drawPreview());
  const gameAfter = await pixelsOf(page, null);
  check(gameAfter.data.length > 0 && gameAfter.data.join() === gameBefore.data.join(),
        "drawing the preview leaves the game's own screen as it was");
  let diff = sameFrame(await pixelsOf(page, "ed-banner"), readPng(path.join(shots, "banner.png")));
  const lines = await page.evaluate(() => document.getElementById("ed-banner").getAttribute("aria-label"));
  check(diff === "" && lines === "LAKES CLUE\n   500    \n" + " ".repeat(10),
        `the preview's banner of a typed clue is the runner's banner snapshot, its lines told as text${diff ? ": " + diff : ""}`);
  await raw.focus("#ed-clue-0-0");
  await page.evaluate(() => QX.editor.drawPreview());
  diff = sameFrame(await pixelsOf(page, "ed-board"), readPng(path.join(shots, "board.png")));
  check(diff === "", `the preview's board screen is the runner's board snapshot${diff ? ": " + diff : ""}`);
  const previewMs = await page.evaluate(() => {
    const start = performance.now();
    for (let i = 0; i < 20; i++) QX.editor.drawPreview();
    return (performance.now() - start) / 20;
  });
  if (process.env.QX_EDITOR_SCREENSHOT) {
    await raw.focus("#ed-clue-1-4");
    await page.evaluate(() => QX.editor.drawPreview());
    await raw.screenshot({ path: process.env.QX_EDITOR_SCREENSHOT });
    console.log(`screenshot: ${process.env.QX_EDITOR_SCREENSHOT}`);
  }

  // The answer key, as quibblex-boards key prints it for the downloaded file.
  if (fs.existsSync(downloaded)) {
    const key = spawnSync(boardsTool, ["key", downloaded], { encoding: "utf8" }).stdout;
    await page.evaluate(() => document.getElementById("ed-key").click());
    const shown = await page.evaluate(() => !document.getElementById("key-view").hidden &&
                                            document.getElementById("key-text").textContent);
    check(shown === key.replace(downloaded, "Geo12.board"),
          "the editor's answer key is quibblex-boards key of the downloaded file");
    await raw.keyboard.press("Escape");
    check(await page.evaluate(() => document.getElementById("key-view").hidden && QX.editor.shown()),
          "Esc closes the answer key and leaves the editor open");
  }

  // ---- A field's message appears at its field in the check's words, and goes ----
  await raw.focus("#ed-clue-1-4");
  await raw.keyboard.press("End");
  await type(" [X]");
  state = await page.evaluate(() => {
    QX.editor.drawPreview();
    return { shown: document.getElementById("ed-msg-cell-1-4").textContent,
             source: QX.editor.source(), play: document.getElementById("ed-play").disabled,
             preview: document.getElementById("ed-banner").hidden &&
                      document.getElementById("ed-banner-note").textContent };
  });
  check(/^The clue for 500 in LAKES cannot be shown yet/.test(state.preview),
        `the preview says a clue that cannot be laid out cannot be shown: ${state.preview}`);
  fs.writeFileSync(path.join(work, "Geo12.board"), state.source);
  const said = spawnSync(boardsTool, ["check", path.join(work, "Geo12.board")], { encoding: "utf8" });
  const saidLines = (said.stdout + said.stderr).split("\n").filter((l) => /\.board:\d+: /.test(l))
      .map((l) => l.replace(/^.*?\.board:\d+: /, ""));
  check(state.shown !== "" && saidLines.length === 1 && saidLines[0] === state.shown && state.play,
        `the message shows at the clue in quibblex-boards check's words, and Play is off: ${state.shown}`);
  // Kept as a draft among the page's boards, left out of the chooser with the same message.
  await page.evaluate(() => document.getElementById("ed-save").click());
  await page.waitFor(() => QX.boards.errors.some((e) => e.startsWith("Geo12.board:")), 10000);
  check(await page.evaluate((shown) => QX.boards.errors.some((e) => e.endsWith(shown)) &&
                                       !QX.boards.names.includes("Geo12") && QX.editor.shown(), state.shown),
        "a board with a fault is saved to the page's boards as a draft, not in the chooser");
  for (let i = 0; i < 4; i++) await raw.keyboard.press("Backspace");
  check(await page.evaluate(() => document.getElementById("ed-msg-cell-1-4").textContent === "" &&
                                  QX.editor.messages().length === 0), "the message goes once the clue is fixed");

  // ---- Undo and redo ----
  await raw.focus("#ed-resp-0-0");
  await raw.keyboard.press("End");
  await type(" X");
  await new Promise((r) => setTimeout(r, 1100));
  await raw.keyboard.down("Control"); await raw.keyboard.press("KeyZ"); await raw.keyboard.up("Control");
  const undone = await page.evaluate(() => document.getElementById("ed-resp-0-0").value);
  await raw.keyboard.down("Control"); await raw.keyboard.press("KeyY"); await raw.keyboard.up("Control");
  const redone = await page.evaluate(() => document.getElementById("ed-resp-0-0").value);
  check(undone === response(0, 0) && redone === response(0, 0) + " X",
        `Ctrl+Z undoes a change and Ctrl+Y redoes it: "${undone}" / "${redone}"`);

  // ---- The draft after a reload ----
  await page.reload();
  await page.waitFor(() => QX.started, 30000);
  await page.evaluate(() => document.getElementById("edit-board").click());
  state = await page.evaluate(() => ({ name: document.getElementById("ed-name").value,
                                       cell: document.getElementById("ed-clue-5-4").value,
                                       resp: document.getElementById("ed-resp-0-0").value,
                                       dd: document.getElementById("ed-cell-2-3").classList.contains("ed-dd") }));
  check(state.name === "Geo12" && state.cell === clue(5, 4) && state.resp === response(0, 0) + " X" && state.dd,
        "after a reload Edit finds the draft as it was left, Daily Double included");

  // ---- Pasted from a spreadsheet ----
  await page.evaluate(() => document.getElementById("ed-clear").click());
  const rows = [];
  categories.forEach((name, c) => {
    for (let r = 0; r < 5; r++) rows.push([name, `${r + 1}00`, clue(c, r), response(c, r)].join("\t"));
  });
  rows.push(["FINAL", "", "IT FLOWS THROUGH EGYPT", "What is the Nile?"].join("\t"));
  rows.push(["EXTRA", "600", "NOT A CLUE", "What is it?"].join("\t"));
  const pastedStart = Date.now();
  await raw.focus("#ed-cat-0");
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData("text/plain", text);
    document.activeElement.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, rows.join("\n"));
  await raw.focus("#ed-name");
  await type("Geo13");
  await raw.click("#ed-cell-0-0 .ed-value");
  const pastedMs = Date.now() - pastedStart;
  state = await page.evaluate(() => ({ messages: QX.editor.messages(),
                                       note: document.getElementById("ed-note").textContent,
                                       cell: document.getElementById("ed-clue-4-2").value }));
  check(state.messages.length === 0 && state.cell === clue(4, 2),
        `a 30-clue spreadsheet range pasted (and named) in ${pastedMs} ms is playable`);
  check(/31 rows used/.test(state.note) && /row 32: the value "600"/.test(state.note),
        `the rows not used are told: ${state.note.replace(/\n/g, " / ")}`);

  // ---- A .csv file opened ----
  const csv = path.join(work, "week.csv");
  fs.writeFileSync(csv, 'RIVERS,100,"IT IS LONG, AND WET",What is a river?\nRIVERS,seven,X,Y\n');
  await (await raw.$("#ed-file")).uploadFile(csv);
  await page.waitFor(() => /week\.csv/.test(document.getElementById("ed-note").textContent), 5000);
  state = await page.evaluate(() => ({ cell: document.getElementById("ed-clue-0-0").value,
                                       note: document.getElementById("ed-note").textContent }));
  check(state.cell === "IT IS LONG, AND WET" && /row 2: the value "seven"/.test(state.note),
        `a .csv file fills the form, quoted commas kept: ${state.note.replace(/\n/g, " / ")}`);

  // ---- Closed: the game has the keys again ----
  await raw.keyboard.press("Escape");
  check(await page.evaluate(() => !QX.editor.shown()), "Esc closes the editor");

  // ---- Play it: the board goes to the game's boards and the chooser opens at it ----
  await page.evaluate(() => document.getElementById("edit-board").click());
  await page.evaluate(() => QX.editor.openText("Geo14.board", QX.editor.source().replace("name: Geo13", "name: Geo14")));
  const chooser = readPng(path.join(runnerSnapshots("Geo14", await page.evaluate(() => QX.editor.source())),
                                    "chooser.png"));
  await page.evaluate(() => document.getElementById("ed-play").click());
  await page.waitFor(() => QX.boards.names.includes("Geo14") && !QX.editor.shown(), 10000);
  await gameKeys(page, setupKeys);
  diff = sameFrame(await pixelsOf(page, null), chooser);
  check(diff === "", `Play it adds the board and, after the setup, the chooser opens at it${diff ? ": " + diff : ""}`);
  // Once a chooser has been shown, Play it asks, then starts a new game whose chooser opens at it.
  await page.evaluate(() => {
    window.confirm = (question) => { sessionStorage.setItem("asked", question); return true; };
    document.getElementById("edit-board").click();
  });
  await Promise.all([raw.waitForNavigation(), page.evaluate(() => document.getElementById("ed-play").click())]);
  await page.waitFor(() => QX.started && QX.waitingForKey, 30000);
  const asked = await page.evaluate(() => sessionStorage.getItem("asked"));
  await gameKeys(page, setupKeys);
  diff = sameFrame(await pixelsOf(page, null), chooser);
  check(/^Play Geo14 in a new game\?/.test(asked || "") && diff === "",
        `mid-game, Play it asks ("${asked}") and the new game's chooser opens at the board${diff ? ": " + diff : ""}`);
  check(page.errors.length === 0, `no page errors ${page.errors.join(" / ")}`);
  console.log(`figures: keyboard entry of a 30-clue board ${typedMs} ms; paste of the same ${pastedMs} ms; ` +
              `a preview redrawn (banner and board) in ${previewMs.toFixed(2)} ms`);
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
finish("all editor checks passed", (failures) => `${failures} check(s) failed`);
