// The moderator's page in headless Chromium at a phone's size with a touch screen, against the
// real classroom server on 127.0.0.1 with a scripted game (moderator_page_server): the board and
// the clue with its response, Right and Wrong tapped, Undo, a score set by hand, a Daily
// Double's wager and the Final's wagers; New game at the game's end (every score to 0, undoable);
// the scores the page shows, the host sees and a team phone's page shows; big touch targets;
// nothing fetched from anywhere but the game's server; each reason the server gives for ending
// the connection said on the page: a wrong link, another moderator's phone, the game's end.
//
//   node moderator_page_test.mjs SERVER_PROGRAM
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";

import { check, fail, finish } from "../../support/harness.mjs";
import { launchChromium } from "../web/browser.mjs";
import { scriptedPhone } from "./game_with_phones.mjs";

const program = process.argv[2];
if (!program) {
  console.error("usage: node moderator_page_test.mjs SERVER_PROGRAM");
  process.exit(2);
}


// The scripted game: its first line, every "scores" line after, and commands in.
const server = spawn(program, [], { stdio: ["pipe", "pipe", "inherit"] });
const lines = readline.createInterface({ input: server.stdout });
const hostScores = [];
const ready = new Promise((resolve, reject) => {
  lines.on("line", (line) => {
    if (line.startsWith("ready ")) resolve(line.split(" ").slice(1));
    else if (line.startsWith("scores ")) hostScores.push(line.slice(7));
  });
  server.on("exit", (status) => reject(new Error(`the server program ended (${status})`)));
  setTimeout(() => reject(new Error("the server program did not start")), 10000);
});
const tell = (command) => server.stdin.write(command + "\n");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function hostSees(scores, ms = 3000) {
  for (const until = Date.now() + ms; Date.now() < until; await sleep(20)) {
    if (hostScores.at(-1) === scores) return true;
  }
  return false;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-moderator-"));
let browser = null;
try {
  const [port, key, code] = await ready;
  const origin = `http://127.0.0.1:${port}`;
  browser = await launchChromium(path.join(work, "profile"));
  const page = await browser.newPage();
  const errors = [];
  const elsewhere = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("request", (r) => { if (!r.url().startsWith(origin)) elsewhere.push(r.url()); });
  // A phone: 390 by 844 CSS pixels, a touch screen, no mouse.
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(`${origin}/M/${key}`);
  const waitFor = (fn, ...args) => page.waitForFunction(fn, { timeout: 5000, polling: 20 }, ...args)
    .then(() => true, () => false);
  const text = (selector) => page.$eval(selector, (e) => e.textContent);
  const scoreOf = (team) => text(`[data-team="${team}"] .score`);
  const tap = (selector) => page.tap(selector);
  const scoresShown = (wanted) => waitFor((w) => [1, 2, 3].map((t) =>
    document.querySelector(`[data-team="${t}"] .score`)?.textContent).join(" ") === w, wanted);

  check(await waitFor(() => document.getElementById("status").textContent === "connected" &&
                            document.querySelectorAll(".team").length === 3),
        "the moderator's link joins and shows the three teams");
  check((await text(".team .name")) === "ALPHA", "with their names");
  check((await text("#heading")) === "The game has not started yet.", "before the first round, it says so");

  tell("round");
  check(await waitFor(() => document.getElementById("board").textContent.includes("Sample, single")),
        "the board's name and round");
  tell("cell 1 1");
  check(await waitFor(() => document.getElementById("response").textContent === "What is Mars?"),
        "a cell opened: its response from the board's source");
  check((await text("#heading")) === "SPACE for 100" && (await text("#clue")) === "IT IS THE RED PLANET",
        "its category, value and clue");
  tell("named 2");
  check(await waitFor(() => document.querySelector('[data-team="2"]').classList.contains("named")),
        "the team the game named is marked");

  // Right and Wrong, tapped.
  await tap('[data-team="2"] .right');
  check(await scoresShown("0 100 0"), "Right adds the value to the team's score");
  check(await hostSees("0 100 0"), "and the host sees it");
  check(await page.$eval('[data-team="2"] .right', (b) => b.disabled), "a team is scored once a clue");
  await tap('[data-team="1"] .wrong');
  check(await scoresShown("-100 100 0"), "Wrong takes it");
  await tap("#undo");
  check(await scoresShown("0 100 0"), "Undo takes the last change back");
  check((await text("#undo")) === "Undo (1)", "and Undo counts what is left");
  await tap("#undo");
  check(await scoresShown("0 0 0"), "Undo goes back further");
  check(await hostSees("0 0 0"), "the host sees every change");

  // A score set by hand.
  await page.select("#fixTeam", "3");
  await tap("#fixScore");
  await page.type("#fixScore", "700");
  await tap("#fixSet");
  check(await scoresShown("0 0 700"), "a score set by hand");

  // The Daily Double: the wager first.
  tell("cell 6 4 dd");
  check(await waitFor(() => document.getElementById("heading").textContent.startsWith("DAILY DOUBLE") &&
                            !document.querySelector('[data-team="3"] .wagerLine').classList.contains("hidden")),
        "a Daily Double shows a wager field");
  await tap('[data-team="3"] .right');
  check(await waitFor(() => document.getElementById("note").textContent === "Give the wager first."),
        "Right without a wager asks for it");
  await tap('[data-team="3"] .wager');
  await page.type('[data-team="3"] .wager', "400");
  await tap('[data-team="3"] .right');
  check(await scoresShown("0 0 1100"), "Right adds the wager");
  await tap('[data-team="1"] .wager');
  await page.type('[data-team="1"] .wager', "9000");
  await tap('[data-team="1"] .wrong');
  check(await waitFor(() => document.getElementById("note").textContent.startsWith("the wager must be 0 to")),
        "a wager beyond the limit is refused with the reason");

  // The Final: a wager per team.
  tell("final");
  check(await waitFor(() => document.getElementById("heading").textContent.startsWith("FINAL") &&
                            document.getElementById("response").textContent.length > 0),
        "the Final with its response");
  await tap('[data-team="3"] .wager');
  await page.type('[data-team="3"] .wager', "1000");
  await tap('[data-team="3"] .wrong');
  check(await scoresShown("0 0 100"), "the Final takes the team's own wager");
  check(await hostSees("0 0 100"), "and the host sees it");

  // A team phone shows the scores the moderator keeps.
  const team = await browser.newPage();
  await team.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await team.goto(`${origin}/?code=${code}`);
  check(await team.waitForFunction(() => document.getElementById("scores").textContent.includes("GAMMA 100"),
                                   { timeout: 5000, polling: 20 }).then(() => true, () => false),
        "a team phone shows the scores");
  await page.bringToFront();
  await tap("#undo");
  check(await team.waitForFunction(() => document.getElementById("scores").textContent.includes("GAMMA 1100"),
                                   { timeout: 5000, polling: 20 }).then(() => true, () => false),
        "and every change of it");

  // The game is over: New game sets every score to 0, and Undo takes it back.
  tell("over");
  const offered = await waitFor(() => document.getElementById("heading").textContent === "The game is over." &&
                                      !document.getElementById("newGame").classList.contains("hidden"));
  check(offered, "at the game's end the page says so and offers New game");
  if (offered) {
    await tap("#newGame");
    check(await scoresShown("0 0 0") && await hostSees("0 0 0"), "New game sets every score to 0, for the host too");
    await tap("#undo");
    check(await scoresShown("0 0 1100"), "and Undo takes it back");
  }
  tell("round");
  check(await waitFor(() => document.getElementById("newGame").classList.contains("hidden")),
        "a new round: New game is offered no more");

  // Phone-sized: nothing wider than the screen, every button a big target.
  const layout = await page.evaluate(() => ({
    width: document.documentElement.scrollWidth,
    smallest: Math.min(...[...document.querySelectorAll("button")].filter((b) => b.offsetParent)
                         .map((b) => b.getBoundingClientRect().height)),
  }));
  check(layout.width <= 390, `fits the phone's width (${layout.width} px)`);
  check(layout.smallest >= 44, `buttons at least 44 px high (${layout.smallest} px)`);
  check(elsewhere.length === 0, `nothing fetched from elsewhere (${elsewhere.join(", ") || "none"})`);
  check(errors.length === 0, `no script errors (${errors.join("; ") || "none"})`);

  // ---- Why the page is let go: each reason said, and no try again ----
  const saysOnly = async (which, wanted, what) => {
    const said = await which.waitForFunction((w) => document.getElementById("note").textContent.startsWith(w),
                                             { timeout: 5000, polling: 20 }, wanted).then(() => true, () => false);
    await sleep(1500);
    const status = await which.$eval("#status", (e) => e.textContent);
    check(said && status === "not connected", `${what}: the page says so and does not try again (${status})`);
  };
  const stranger = await browser.newPage();
  await stranger.goto(`${origin}/M/${"X".repeat(key.length)}`);
  await saysOnly(stranger, "This is not the moderator's link", "a wrong link");
  const others = [];
  for (let i = 0; i < 4; i++) {
    others.push(scriptedPhone(Number(port), `/M/${key}`));
    await others.at(-1).opened;
  }
  await saysOnly(page, "Another phone is the moderator's now", "another moderator's phone took over");
  await stranger.goto(`${origin}/M/${key}`);
  await stranger.waitForFunction(() => document.getElementById("status").textContent === "connected",
                                 { timeout: 5000, polling: 20 });
  tell("quit");
  await saysOnly(stranger, "The game has ended.", "the game has ended");
  for (const other of others) other.close();
} catch (error) {
  fail(error.stack || error);
} finally {
  if (browser) await browser.close();
  tell("quit");
  server.stdin.end();
  fs.rmSync(work, { recursive: true, force: true });
}
finish("all moderator page checks passed", (failures) => `${failures} check(s) failed`);
