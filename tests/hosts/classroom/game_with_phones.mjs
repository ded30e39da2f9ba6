// For the phone pages' browser tests and pictures: the game with phones (team_page_host) as a
// child process steered line by line, a phone-sized touch page of Chromium, a stretch of network
// the test can cut, and scripted phones.
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import net from "node:net";
import readline from "node:readline";
import { Transform } from "node:stream";

// The browser tests' packages are installed beside the page test (tests/hosts/web).
const WebSocket = createRequire(new URL("../web/package.json", import.meta.url))("ws");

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


// A stretch of network between the phones and the game's server that the test can cut: a TCP
// relay on the loopback address whose cut(ms) ends every connection through it and refuses new
// ones for that long, as a Wi-Fi gap does, and whose freeze() lets every connection through it
// fall silent without a word while new ones pass, as a phone's sleep does. `source` is the
// loopback address the server sees the phones come from. The page's address names the relay;
// a request reaches the server naming the server (Host, Origin), as if it had come straight.
export async function loopbackRelay(serverPort, source = "127.0.0.1") {
  const open = new Set();
  let cutUntil = 0, connections = 0, relayPort = 0;
  const requests = [];  // the first line of each request through it
  const relay = net.createServer((phone) => {
    if (Date.now() < cutUntil) { phone.destroy(); return; }
    connections++;
    const server = net.connect({ port: serverPort, host: "127.0.0.1", localAddress: source });
    let first = true;
    const named = new Transform({
      transform(chunk, encoding, done) {
        if (!first) return done(null, chunk);
        first = false;
        const head = chunk.toString("latin1");
        requests.push(head.split("\r\n")[0]);
        done(null, Buffer.from(head.replaceAll(`127.0.0.1:${relayPort}`, `127.0.0.1:${serverPort}`), "latin1"));
      },
    });
    phone.pipe(named).pipe(server);
    server.pipe(phone);
    for (const [one, other] of [[phone, server], [server, phone]]) {
      open.add(one);
      one.on("error", () => other.destroy());
      one.on("close", () => { open.delete(one); other.destroy(); });
    }
  });
  await new Promise((resolve) => relay.listen(0, "127.0.0.1", resolve));
  relayPort = relay.address().port;
  return {
    port: relayPort,
    connections: () => connections,
    requests,
    freeze() {
      for (const socket of open) {
        socket.unpipe();
        socket.pause();
      }
    },
    cut(ms) {
      cutUntil = Date.now() + ms;
      for (const socket of [...open]) socket.destroy();
      return new Promise((resolve) => setTimeout(resolve, ms));
    },
    close() {
      for (const socket of [...open]) socket.destroy();
      relay.close();
    },
  };
}

// A scripted phone (or the moderator's, with its link's path): its messages, and how its
// connection ended ({ code, reason }, or { code: 0 } when the handshake failed).
export function scriptedPhone(port, pathAndQuery, localAddress = "127.0.0.1") {
  const socket = new WebSocket(`ws://127.0.0.1:${port}${pathAndQuery}`, { localAddress });
  const messages = [];
  socket.on("message", (data) => { try { messages.push(JSON.parse(String(data))); } catch (e) { /* text */ } });
  const ended = new Promise((resolve) => {
    socket.on("close", (code, reason) => resolve({ code, reason: String(reason) }));
    socket.on("error", () => resolve({ code: 0, reason: "" }));
  });
  const opened = new Promise((resolve) => {
    socket.on("open", () => resolve(true));
    socket.on("error", () => resolve(false));
    socket.on("close", () => resolve(false));
  });
  return {
    messages, ended, opened,
    send: (text) => socket.send(text),
    close: () => socket.terminate(),
  };
}
