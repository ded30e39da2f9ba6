// For the phone pages' browser tests and pictures: the game with phones (team_page_host) as a
// child process steered line by line, and a phone-sized touch page of Chromium.
import { spawn } from "node:child_process";
import readline from "node:readline";

// The game with the server, steered line by line; every command is answered by "ready".
export function startGameWithPhones(program, args) {
  const child = spawn(program, args, { stdio: ["pipe", "pipe", "inherit"] });
  const lines = [];
  const waiting = [];
  readline.createInterface({ input: child.stdout }).on("line", (line) => {
    lines.push(line);
    while (waiting.length) waiting.shift()();
  });
  const exited = new Promise((resolve) => child.on("exit", resolve));
  // The next line that matches, read from where the last one was found.
  let at = 0;
  async function next(pattern, timeoutMs = 15000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      while (at < lines.length) {
        const line = lines[at++];
        if (pattern.test(line)) return line;
      }
      if (child.exitCode !== null) throw new Error(`the game ended before '${pattern}'`);
      const left = until - Date.now();
      if (left <= 0) throw new Error(`no '${pattern}' from the game within ${timeoutMs} ms`);
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, left);
        waiting.push(() => { clearTimeout(timer); resolve(); });
      });
    }
  }
  return {
    lines, next, exited,
    async command(text) {
      child.stdin.write(text + "\n");
      return next(/^ready$/);
    },
    async end() {
      if (child.exitCode === null) child.stdin.end("end\n");
      const timer = setTimeout(() => child.kill(), 5000);
      await exited;
      clearTimeout(timer);
    },
  };
}

// A phone: Chromium at the size of a common phone, touch only.
export async function phonePage(browser, deviceScaleFactor = 2) {
  const page = await browser.newPage();
  await page.raw.setViewport({ width: 390, height: 844, deviceScaleFactor, isMobile: true,
                               hasTouch: true });
  return page;
}

