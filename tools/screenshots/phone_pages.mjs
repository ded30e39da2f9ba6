// The README's pictures of phones as buzzers: the join screen with phones joining, the team
// page on a phone (picking a team, and the button after the game named the team), the
// moderator's page on a phone (a clue with its response, the team named and the phones' order,
// the team's answer judged Right), and the board in a 16:9 window with the scores the moderator
// keeps in the side bars. A game with phones runs on
// the headless host with the real server on the loopback address (team_page_host); the phones
// are headless Chromium at phone size. The join screen shows a typical classroom address.
//
//   node phone_pages.mjs TEAM_PAGE_HOST OUTDIR
//   (puppeteer-core from tests/hosts/web: cd tests/hosts/web && npm ci)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { launchBrowser } from "../../tests/hosts/web/browser.mjs";
import { phonePage, startGameWithPhones } from "../../tests/hosts/classroom/game_with_phones.mjs";

const [hostProgram, outdirArgument] = process.argv.slice(2);
if (!hostProgram || !outdirArgument) {
  console.error("usage: node phone_pages.mjs TEAM_PAGE_HOST OUTDIR");
  process.exit(2);
}
const outdir = path.resolve(outdirArgument);
fs.mkdirSync(outdir, { recursive: true });
const code = "471100";
// Polls `fn` in the page (several phones share one browser, some of them in the background).
async function until(page, fn, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  while (!(await page.evaluate(fn))) {
    if (Date.now() > end) throw new Error(`waited in vain for ${fn}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), "quibblex-phone-pictures-"));
const game = startGameWithPhones(hostProgram, [code, "--join", "http://192.168.1.23:8700"]);
let browser = null;
let status = 0;
try {
  const port = Number((await game.next(/^port \d+$/)).split(" ")[1]);
  const moderatorKey = (await game.next(/^moderator \S+$/)).split(" ")[1];
  await game.next(/^ready$/);  // the join screen
  browser = await launchBrowser("chromium", path.join(work, "profile"));
  const url = `http://127.0.0.1:${port}/?code=${code}`;
  const phones = [];
  // Four phones: two for team 1, one for team 2, and one still choosing.
  for (const team of [1, 1, 2, 0]) {
    const page = await phonePage(browser, 1);  // pictures of a sensible size
    await page.goto(url);
    await until(page, () => document.querySelectorAll("#teamButtons button").length === 3);
    if (team) {
      await page.raw.tap(`#teamButtons button:nth-child(${team})`);
      await until(page, () => !document.getElementById("buzz").classList.contains("hidden"));
    }
    phones.push(page);
  }
  await new Promise((resolve) => setTimeout(resolve, 500));  // the join screen's next look
  await game.command(`picture ${path.join(outdir, "join.png")}`);

  await game.command("keys enter");  // on to the setup
  const moderator = await phonePage(browser, 1);
  await moderator.goto(`http://127.0.0.1:${port}/M/${moderatorKey}`);
  await until(moderator, () => document.getElementById("status").textContent === "connected");
  await game.command("keys 3 a a l p h a enter space b b e t a enter space c g a m m a enter space n n");
  const chooser = phones[3];
  await until(chooser, () => [...document.querySelectorAll("#teamButtons button")]
                                .some((b) => b.textContent === "3 GAMMA"));
  await chooser.raw.screenshot({ path: path.join(outdir, "phone_teams.png") });

  const buzzer = phones[2];  // team 2
  await buzzer.raw.bringToFront();  // (a tap on a page in the background ends Chromium)
  await until(buzzer, () => document.getElementById("buzz").textContent === "BETA");
  await game.command("keys enter");  // the first board
  await game.command("keys enter");  // the first cell
  // Team 1 presses too, a moment later, in the same buzz-in (its phone in the background: a
  // press there is the button's own event, since a tap on a page in the background ends Chromium).
  const second = phones[0];
  await until(buzzer, () => document.getElementById("buzz").classList.contains("ready"));
  await buzzer.raw.tap("#buzz");
  await second.evaluate(() => document.getElementById("buzz").dispatchEvent(
    new PointerEvent("pointerdown", { bubbles: true, cancelable: true })));
  // Both presses in the order before the game takes the first (later ones no longer count).
  await until(moderator, () => document.getElementById("order").textContent.includes("ALPHA"));
  await game.command("phones");
  await until(buzzer, () => !document.getElementById("first").classList.contains("hidden"));
  await buzzer.raw.screenshot({ path: path.join(outdir, "phone_buzz.png") });
  await moderator.raw.bringToFront();
  await until(moderator, () => document.querySelector('[data-team="2"]')?.classList.contains("named") &&
                               document.getElementById("order").textContent.includes("ALPHA"));
  await moderator.raw.tap('[data-team="2"] .right');
  await until(moderator, () => document.querySelector('[data-team="2"] .score').textContent !== "0");
  await moderator.raw.screenshot({ path: path.join(outdir, "phone_moderator.png") });
  await game.command("keys space");  // back to the board
  await game.command(`picture ${path.join(outdir, "side_bars.png")} 1280x720`);
  console.log("phone pictures: join, phone_teams, phone_buzz, phone_moderator and side_bars " +
              `written to ${outdir}`);
} catch (error) {
  console.error(`phone pictures: ${error.stack}`);
  status = 1;
} finally {
  if (browser) await browser.close();
  await game.end();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(status);
