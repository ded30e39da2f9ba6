// Phones that come back, in each of the system's browser engines (Chromium, Firefox, WebKitGTK):
// the team page and the moderator's page reach the real classroom server (team_page_host, the
// game on the headless host) through a stretch of loopback network that the test cuts for six
// seconds. Meanwhile each page says "reconnecting..." and greys what may be out of date; after
// it, each is back by itself, the team page on its own team without being asked again, and a
// press reaches the game. A page that slept while its connection fell silent joins afresh on
// waking.
//
//   node phone_reconnect_test.mjs [--engine chromium|firefox|webkit] TEAM_PAGE_HOST
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { check, fail, finish } from "../../support/harness.mjs";
import { engines, launchBrowser } from "../web/browser.mjs";
import { loopbackRelay, scriptedPhone, startGameWithPhones } from "./game_with_phones.mjs";

const argv = process.argv.slice(2);
let engine = process.env.QUIBBLEX_ENGINE || "chromium";
const engineAt = argv.indexOf("--engine");
if (engineAt >= 0) engine = argv.splice(engineAt, 2)[1];
const hostProgram = argv[0];
if (!hostProgram || !engines.includes(engine)) {
  console.error(`usage: node phone_reconnect_test.mjs [--engine ${engines.join("|")}] TEAM_PAGE_HOST`);
  process.exit(2);
}

const within = (page, fn, timeoutMs, ...args) => page.waitFor(fn, timeoutMs, ...args).then(() => true, () => false);
const outageMs = 6000;

const code = "471100";
const setupThreeTeams = "keys 3 a a l p h a enter space b b e t a enter space c g a m m a enter space n n";
const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-reconnect-"));
const game = startGameWithPhones(hostProgram, [code]);
let browser = null, relay = null, moderator = null;
try {
  const port = Number((await game.next(/^port \d+$/)).split(" ")[1]);
  const key = (await game.next(/^moderator \S+$/)).split(" ")[1];
  await game.next(/^ready$/);
  await game.command(setupThreeTeams);
  relay = await loopbackRelay(port);
  moderator = scriptedPhone(port, `/M/${key}`);  // someone keeps score: the phones show it
  browser = await launchBrowser(engine, path.join(work, "profile"));
  console.log(`(${browser.version})`);
  const page = await browser.newPage();

  // ---- The team page ----
  await page.goto(`http://127.0.0.1:${relay.port}/?code=${code}`);
  await page.waitFor(() => document.querySelectorAll("#teamButtons button").length === 3, 10000);
  await page.click("#teamButtons button:nth-child(2)");
  check(await within(page, () => document.getElementById("buzz").textContent === "BETA" &&
                                 /BETA/.test(document.getElementById("scores").textContent), 10000),
        "the team page joins team 2 and shows the scores");
  // From here on: was the team asked for again, and what the header said.
  await page.evaluate(() => {
    window.asked = false;
    window.statuses = [];
    new MutationObserver(() => {
      window.asked ||= !document.getElementById("teams").classList.contains("hidden") ||
                       !document.getElementById("codeForm").classList.contains("hidden");
      window.statuses.push(document.getElementById("status").textContent);
    }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  });
  const teamOutage = relay.cut(outageMs);
  check(await within(page, () => document.getElementById("status").textContent === "reconnecting..." &&
                                 document.getElementById("scores").classList.contains("stale"), outageMs - 1000),
        "cut off: the team page says \"reconnecting...\" and greys the scores");
  await teamOutage;
  check(await within(page, (c) => document.getElementById("status").textContent === "room " + c &&
                                  !document.getElementById("scores").classList.contains("stale"), 15000, code),
        `after a ${outageMs / 1000} s outage the team page is back by itself`);
  check(await page.evaluate(() => !window.asked && document.getElementById("buzz").textContent === "BETA" &&
                                  !document.getElementById("buzz").classList.contains("hidden")),
        "on its own team, without asking for the code or the team again");
  check(relay.requests.at(-1).includes("&rejoin="), `with its rejoin token (${relay.requests.at(-1).replace(/rejoin=\S+/, "rejoin=...")})`);
  check(await page.evaluate(() => window.statuses.includes("reconnecting...") &&
                                  !window.statuses.includes("not joined")),
        "it never gave up in between");
  await game.command("keys enter");  // the first board
  await game.command("keys enter");  // the first cell: its answer, then the buzz-in
  await page.waitFor(() => document.getElementById("buzz").classList.contains("ready"), 5000);
  const delivered = game.command("phones");
  await page.click("#buzz");
  await delivered;
  check(!game.lines.includes("no press came"), "a press after the outage reaches the game as team 2's key");

  // ---- The moderator's page ----
  await page.goto(`http://127.0.0.1:${relay.port}/M/${key}`);
  check(await within(page, () => document.getElementById("status").textContent === "connected" &&
                                 document.querySelectorAll(".team").length === 3, 10000),
        "the moderator's page joins");
  const moderatorOutage = relay.cut(outageMs);
  check(await within(page, () => document.getElementById("status").textContent === "reconnecting..." &&
                                 document.getElementById("teams").classList.contains("stale") &&
                                 document.getElementById("undo").disabled, outageMs - 1000),
        "cut off: the moderator's page says \"reconnecting...\", greys the game and holds its buttons");
  await moderatorOutage;
  check(await within(page, () => document.getElementById("status").textContent === "connected" &&
                                 !document.getElementById("teams").classList.contains("stale"), 15000),
        `after a ${outageMs / 1000} s outage the moderator's page is back by itself`);

  // ---- Asleep: the connection died without a word while the page was hidden ----
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => !!window.asleep });
    window.asleep = true;
    document.dispatchEvent(new Event("visibilitychange"));
  });
  relay.freeze();
  const before = relay.connections();
  await new Promise((resolve) => setTimeout(resolve, 5000));
  await page.evaluate(() => {
    window.asleep = false;
    document.dispatchEvent(new Event("visibilitychange"));
  });
  let rejoined = false;
  for (const until = Date.now() + 15000; !rejoined && Date.now() < until;) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    rejoined = relay.connections() > before &&
               await page.evaluate(() => document.getElementById("status").textContent === "connected" &&
                                         !document.getElementById("teams").classList.contains("stale"));
  }
  check(rejoined, "a page that slept joins afresh on waking (its old connection fell silent)");
  await page.close();
  // (Firefox also reports each failed try during the outage; those are no script's error.)
  const errors = page.errors.filter((e) => !/establish a connection/.test(e));
  check(errors.length === 0, `no script errors (${errors.join("; ") || "none"})`);
} catch (error) {
  fail(error.stack || String(error));
} finally {
  if (browser) await browser.close();
  if (moderator) moderator.close();
  if (relay) relay.close();
  await game.end();
  fs.rmSync(work, { recursive: true, force: true });
}
finish(`phones reconnect (${engine}): all fine`, (n) => `phones reconnect (${engine}): ${n} failure(s)`);
