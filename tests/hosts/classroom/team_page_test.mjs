// The team page on a phone-sized touch screen in headless Chromium, against the real classroom
// server on the loopback address with the game on the headless host (team_page_host): the page
// arrives with the room code, offers the team numbers and then the names the setup gives, a
// tap on a team joins it; the button rests until the buzz-in opens, a tap then buzzes ("Sent!")
// and the phone shows "first!" when the game names its team, until the next clue's buzz-in; a
// tap outside the buzz-in says that it did not count. Every reason the server gives for ending
// a connection is said on the phone: the room is full, a wrong code, too many wrong codes (with
// the wait counting down), the game has ended. (Coming back after a drop: phone_reconnect_test.)
//
//   node team_page_test.mjs TEAM_PAGE_HOST
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { check, fail, finish } from "../../support/harness.mjs";
import { launchBrowser } from "../web/browser.mjs";
import { loopbackRelay, phonePage, scriptedPhone, startGameWithPhones } from "./game_with_phones.mjs";

const hostProgram = process.argv[2];
if (!hostProgram) {
  console.error("usage: node team_page_test.mjs TEAM_PAGE_HOST");
  process.exit(2);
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
const within = (page, fn, timeoutMs, ...args) => page.waitFor(fn, timeoutMs, ...args).then(() => true, () => false);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const buttonIs = (page, state) => within(page, (s) => document.getElementById("buzz").classList.contains(s), 5000, state);

// Scripted phones from `source` until the server ends one with `closeCode` (at most `most`):
// the phones still open, to be closed by the caller.
async function crowd(port, query, source, closeCode, most) {
  const phones = [];
  for (let i = 0; i < most; i++) {
    const phone = scriptedPhone(port, query, source);
    phones.push(phone);
    for (let waited = 0; phone.messages.length === 0 && waited < 2000; waited += 10) {
      const end = await Promise.race([phone.ended, sleep(10)]);
      if (end && (end.code === closeCode || end.code === 0)) return { phones, end };
      if (end) break;
    }
  }
  return { phones, end: null };
}

const code = "471100";
const setupThreeTeams = "keys 3 a a l p h a enter space b b e t a enter space c g a m m a enter space n n";
const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-team-page-"));
const game = startGameWithPhones(hostProgram, [code]);
let browser = null;
const relays = [];
const scripted = [];
try {
  const port = Number((await game.next(/^port \d+$/)).split(" ")[1]);
  await game.next(/^ready$/);  // the setup waits for the number of teams
  browser = await launchBrowser("chromium", path.join(work, "profile"));
  // A phone that joins team 1 before the setup names it.
  const early = await phonePage(browser);
  await early.goto(`http://127.0.0.1:${port}/?code=${code}`);
  await early.waitFor(() => document.querySelectorAll("#teamButtons button").length > 0, 5000);
  await early.raw.tap("#teamButtons button:nth-child(1)");
  await early.waitFor(() => document.getElementById("buzz").textContent === "Team 1", 5000);
  const page = await phonePage(browser);

  // ---- Joining: the code from the address, the numbers first, then the names ----
  await page.goto(`http://127.0.0.1:${port}/?code=${code}`);
  await page.waitFor(() => document.querySelectorAll("#teamButtons button").length > 0, 5000);
  check(JSON.stringify(await page.evaluate(() =>
          [...document.querySelectorAll("#teamButtons button")].map((b) => b.textContent))) ===
        JSON.stringify(["Team 1", "Team 2", "Team 3"]),
        "the room code from the address joins; the teams are offered by number before the setup");
  check(await text(page, "#status") === "room " + code, "the header names the room");
  await game.command(setupThreeTeams);
  await page.waitFor(() => [...document.querySelectorAll("#teamButtons button")]
                             .some((b) => b.textContent === "2 BETA"), 5000);
  check(JSON.stringify(await page.evaluate(() =>
          [...document.querySelectorAll("#teamButtons button")].map((b) => b.textContent))) ===
        JSON.stringify(["1 ALPHA", "2 BETA", "3 GAMMA"]),
        "once the setup has named the teams, the page offers their names");
  check(await within(early, () => document.getElementById("buzz").textContent === "ALPHA", 5000),
        "and a phone that joined before shows its team's name on its button");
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
  check(await page.evaluate(() => typeof socket === "undefined" &&
                                  !Object.values(window).some((v) => v instanceof WebSocket)),
        "nothing on the page's window reaches its connection");
  check(await buttonIs(page, "resting"), "the button rests while there is no buzz-in");

  // ---- Buzzing: ready in the buzz-in, first! when the game names the team, until the next ----
  await game.command("keys enter");  // the first board
  await game.command("keys enter");  // the first cell: its answer, then the buzz-in
  check(await buttonIs(page, "ready"), "the button is ready while the buzz-in is open");
  await watchNote(page);
  const delivered = game.command("phones");
  await page.raw.tap("#buzz");
  check(await noteShown(page, "Sent!").then(() => true, () => false), "a tap on the button shows \"Sent!\"");
  await delivered;
  check(!game.lines.includes("no press came"), "the press reached the game as team 2's key");
  check(await within(page, () => !document.getElementById("first").classList.contains("hidden") &&
                                 document.getElementById("buzz").classList.contains("first"), 5000) &&
        await text(page, "#first") === "first!", "the phone shows \"first!\" when the game names its team");
  await page.raw.tap("#buzz");
  check(await within(page, () => document.getElementById("note").textContent ===
                                 "Not counted: the buzz-in is not open.", 5000),
        "a tap outside the buzz-in says that it did not count");
  await game.command("keys space enter");  // back to the board; the next cell's buzz-in
  check(await within(page, () => document.getElementById("first").classList.contains("hidden") &&
                                 document.getElementById("buzz").classList.contains("ready"), 5000),
        "the next clue's buzz-in: \"first!\" is gone, the button ready again");

  // ---- Why a phone is not let in: each reason said, from an address of its own ----
  const causes = [
    { what: "the room is full", source: "127.0.0.3", query: `?code=${code}`,
      fill: () => crowd(port, `/ws?code=${code}`, "127.0.0.3", 4003, 100),
      says: /^The room is full/, retries: true },
    { what: "a wrong code", source: "127.0.0.4", query: "?code=000000", says: /^Wrong room code/, retries: false },
    { what: "too many wrong codes", source: "127.0.0.5", query: `?code=${code}`,
      fill: () => crowd(port, "/ws?code=000000", "127.0.0.5", 4002, 40),
      says: /^Too many wrong codes from here: trying again in \d+ s\.$/, retries: true },
  ];
  for (const cause of causes) {
    const filled = cause.fill ? await cause.fill() : null;
    if (filled) scripted.push(...filled.phones);
    const relay = await loopbackRelay(port, cause.source);
    relays.push(relay);
    const phone = await phonePage(browser);
    await phone.goto(`http://127.0.0.1:${relay.port}/${cause.query}`);
    const said = await within(phone, (pattern) => new RegExp(pattern).test(document.getElementById("note").textContent),
                              8000, cause.says.source);
    check(said, `${cause.what}: the phone says so (${await text(phone, "#note")})`);
    if (cause.what === "too many wrong codes") {
      const seconds = async () => Number(/(\d+) s\.$/.exec(await text(phone, "#note"))?.[1]);
      const before = await seconds();
      await sleep(2100);
      const after = await seconds();
      check(after < before, `too many wrong codes: the wait counts down (${before} s, then ${after} s)`);
    }
    if (cause.retries) {
      check(await text(phone, "#status") === "reconnecting...", `${cause.what}: the phone tries again by itself`);
    } else {
      await sleep(1500);
      check(await text(phone, "#status") === "not joined" && await shown(phone, "#codeForm"),
            `${cause.what}: the phone asks for the code and does not try again`);
    }
    if (cause.what === "the room is full") {
      for (const p of filled.phones) p.close();
      check(await within(phone, (c) => document.getElementById("status").textContent === "room " + c, 15000, code),
            "the room is full: once there is room, the phone joins by itself");
    }
    await phone.raw.close();
    check(phone.errors.length === 0, `${cause.what}: no script errors ${phone.errors.join("; ")}`);
  }

  // ---- The game ends ----
  await game.end();
  check(await within(page, () => document.getElementById("note").textContent === "The game has ended.", 5000),
        "the game has ended: the phone says so");
  await sleep(1500);
  check(await text(page, "#status") === "not joined", "and does not try again");
  check(page.errors.length === 0, `no script errors on the page ${page.errors.join("; ")}`);
} catch (error) {
  fail(error.message);
} finally {
  for (const phone of scripted) phone.close();
  for (const relay of relays) relay.close();
  if (browser) await browser.close();
  await game.end();
  fs.rmSync(work, { recursive: true, force: true });
}
finish("team page: all fine", (failures) => `team page: ${failures} failure(s)`);
