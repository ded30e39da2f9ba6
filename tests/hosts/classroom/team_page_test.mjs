// The team page on a phone-sized touch screen in headless Chromium, against the real classroom
// server on the loopback address with the game on the headless host (team_page_host): the page
// arrives with the room code, offers the team numbers and then the names the setup gives, a
// tap on a team joins it; the button rests until the game waits for the buzz-in, a tap on the
// resting button sends nothing, a tap on the ready button buzzes ("Sent!") and the phone shows
// "first!" when the game names its team, until the next clue's buzz-in. When the server drops the connection, and when the page's own socket
// closes, the page joins again by itself, on the same team, and buzzes again.
//
//   node team_page_test.mjs TEAM_PAGE_HOST
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { launchBrowser } from "../web/browser.mjs";
import { phonePage, startGameWithPhones } from "./game_with_phones.mjs";

const hostProgram = process.argv[2];
if (!hostProgram) {
  console.error("usage: node team_page_test.mjs TEAM_PAGE_HOST");
  process.exit(2);
}

let failures = 0;
function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"}  ${what}`);
  if (!condition) failures++;
}

// Every text the note line shows from now on ("Sent!" may give way to "first!" within
// milliseconds, quicker than any polling).
const watchNote = (page) => page.evaluate(() => {
  window.notesShown = [];
  new MutationObserver(() => window.notesShown.push(document.getElementById("note").textContent))
    .observe(document.getElementById("note"), { childList: true, characterData: true, subtree: true });
});
const noteShown = (page, note) => page.waitFor((n) => window.notesShown.includes(n), 3000, note);

const text = (page, selector) => page.evaluate((s) => document.querySelector(s).textContent, selector);
const shown = (page, selector) =>
  page.evaluate((s) => !document.querySelector(s).classList.contains("hidden"), selector);

const code = "4711";
const setupThreeTeams = "keys 3 a a l p h a enter space b b e t a enter space c g a m m a enter space n n";
const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-team-page-"));
const game = startGameWithPhones(hostProgram, [code]);
let browser = null;
try {
  const port = Number((await game.next(/^port \d+$/)).split(" ")[1]);
  await game.next(/^ready$/);  // the setup waits for the number of teams
  browser = await launchBrowser("chromium", path.join(work, "profile"));
  const page = await phonePage(browser);

  // ---- Joining: the code from the address, the numbers first, then the names ----
  await page.goto(`http://127.0.0.1:${port}/?code=${code}`);
  await page.waitFor(() => document.querySelectorAll("#teamButtons button").length > 0, 5000);
  check(JSON.stringify(await page.evaluate(() =>
          [...document.querySelectorAll("#teamButtons button")].map((b) => b.textContent))) ===
        JSON.stringify(["Team 1", "Team 2", "Team 3"]),
        "the room code from the address joins; the teams are offered by number before the setup");
  check(await text(page, "#status") === "room " + code, "the header names the room");
  const stranger = await phonePage(browser);
  await stranger.goto(`http://127.0.0.1:${port}/?code=0000`);
  await stranger.waitFor(() => document.getElementById("note").textContent !== "", 5000);
  check(await text(stranger, "#note") === "Could not join: check the room code." &&
        await shown(stranger, "#codeForm"), "a wrong room code is told as such, with the code form again");
  await stranger.raw.close();
  await page.raw.bringToFront();
  await game.command(setupThreeTeams);
  await page.waitFor(() => [...document.querySelectorAll("#teamButtons button")]
                             .some((b) => b.textContent === "2 BETA"), 5000);
  check(JSON.stringify(await page.evaluate(() =>
          [...document.querySelectorAll("#teamButtons button")].map((b) => b.textContent))) ===
        JSON.stringify(["1 ALPHA", "2 BETA", "3 GAMMA"]),
        "once the setup has named the teams, the page offers their names");
  const beta = await page.raw.$$("#teamButtons button").then((b) => b[1]);
  await beta.tap();
  await page.waitFor(() => !document.getElementById("buzz").classList.contains("hidden"), 5000);
  check(await text(page, "#buzz") === "BETA", "a tap on a team joins it: one big button with its name");
  const size = await page.evaluate(() => {
    const r = document.getElementById("buzz").getBoundingClientRect();
    return [r.width, r.height, getComputedStyle(document.getElementById("buzz")).backgroundColor];
  });
  check(size[0] >= 300 && size[1] >= 300, `the button is big on the phone (${size[0]}x${size[1]} CSS pixels)`);
  check(size[2] === "rgb(170, 0, 0)", `the button has team 2's colour (${size[2]})`);

  // ---- Buzzing: only in the buzz-in, sent at once, first! when the game names the team ----
  const ready = () => page.waitFor(() => !document.getElementById("buzz").classList.contains("resting"), 5000);
  check(await page.evaluate(() => document.getElementById("buzz").classList.contains("resting")),
        "the button rests while the game does not wait for the buzz-in");
  await watchNote(page);
  await page.raw.tap("#buzz");
  await noteShown(page, "Not now: wait for the next clue.");
  check(true, "a tap on the resting button sends nothing and says so");
  await game.command("keys enter");  // the first board
  await game.command("keys enter");  // the first cell: its answer, then the buzz-in
  await ready();
  check(true, "the button is ready while the game waits for the buzz-in");
  await watchNote(page);
  const delivered = game.command("phones");
  await page.raw.tap("#buzz");
  await noteShown(page, "Sent!");
  check(true, "a tap on the button shows \"Sent!\"");
  await delivered;
  check(!game.lines.includes("no press came"), "the press reached the game as team 2's key");
  await page.waitFor(() => !document.getElementById("first").classList.contains("hidden"), 5000);
  check(await text(page, "#first") === "first!", "the phone shows \"first!\" when the game names its team");

  // ---- Joining again by itself, on the same team ----
  async function buzzesAgain(what) {
    await page.waitFor(() => document.getElementById("status").textContent.startsWith("room ") &&
                             !document.getElementById("buzz").classList.contains("hidden") &&
                             document.getElementById("note").textContent === "", 8000);
    check(await text(page, "#buzz") === "BETA", `${what}: the page joins again by itself, on its team`);
    await game.command("keys space enter");  // back to the board; the next cell's buzz-in
    await ready();
    check(await page.evaluate(() => document.getElementById("first").classList.contains("hidden")),
          `${what}: "first!" is gone once the next clue's buzz-in opens`);
    await watchNote(page);
    const delivered = game.command("phones");
    await page.raw.tap("#buzz");
    await noteShown(page, "Sent!");
    await delivered;
    check(!game.lines.includes("no press came"), `${what}: a tap buzzes again and reaches the game`);
    await page.waitFor(() => !document.getElementById("first").classList.contains("hidden"), 5000);
    check(true, `${what}: "first!" again`);
  }
  await game.command("drop");
  await page.waitFor(() => document.getElementById("note").textContent.startsWith("Connection lost"), 5000);
  check(await text(page, "#status") === "not joined", "the server drops the connection: the page says so");
  await buzzesAgain("after the server dropped it");

  await page.evaluate(() => socket.close());
  await buzzesAgain("after its own socket closed");

  check(page.errors.length === 0, `no script errors on the page ${page.errors.join("; ")}`);
} catch (error) {
  console.log(`FAIL  ${error.message}`);
  failures++;
} finally {
  if (browser) await browser.close();
  await game.end();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(failures === 0 ? "team page: all fine" : `team page: ${failures} failure(s)`);
process.exit(failures === 0 ? 0 : 1);
