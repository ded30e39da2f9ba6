// The system's browsers for the page test and the page benchmarks, behind one small driver:
// Chromium (puppeteer-core over its DevTools protocol), Firefox ESR (puppeteer-core over
// WebDriver BiDi) and WebKitGTK (WebKitWebDriver over plain W3C WebDriver, on a virtual X
// display when there is none). Nothing is downloaded: each engine is the Debian package's.
// Also a reader for the scripted runner's PNG snapshots.
//
//   const browser = await launchBrowser("firefox", profileDir);
//   const page = await browser.newPage();  await page.goto(url);  await page.press("KeyQ");
import { execFile, spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import zlib from "node:zlib";

import puppeteer from "puppeteer-core";

import { skip } from "../../support/harness.mjs";

const run = promisify(execFile);

export const engines = ["chromium", "firefox", "webkit"];

// The page tests' command line, `[--engine ENGINE] PAGE RUNNER` (the engine also from
// QUIBBLEX_ENGINE, Chromium without either); the usage and status 2 when it is not that.
export function testArguments(program) {
  const argv = process.argv.slice(2);
  let engine = process.env.QUIBBLEX_ENGINE || "chromium";
  const engineAt = argv.findIndex((a) => a === "--engine" || a.startsWith("--engine="));
  if (engineAt >= 0) {
    const [arg] = argv.splice(engineAt, 1);
    engine = arg.includes("=") ? arg.slice(arg.indexOf("=") + 1) : argv.splice(engineAt, 1)[0];
  }
  const [pagePath, runnerPath] = argv;
  if (!pagePath || !runnerPath || !engines.includes(engine)) {
    console.error(`usage: node ${program} [--engine ${engines.join("|")}] PAGE RUNNER`);
    process.exit(2);
  }
  if (!fs.existsSync(pagePath)) skip(`the page ${pagePath} is not built (./build.sh web builds it)`);
  return { engine, pagePath, runnerPath };
}

export const browserPaths = {
  chromium: process.env.QUIBBLEX_CHROMIUM || "/usr/bin/chromium",
  firefox: process.env.QUIBBLEX_FIREFOX || "/usr/bin/firefox-esr",
  webkit: process.env.QUIBBLEX_WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver",
};

// One engine, started headless with a fresh profile in `profileDir`, fetching nothing in the
// background. The result: { engine, version, can, newPage(), close() }, where `can` tells what
// the engine's driver can do: { scriptsOff, deviceScale, press(code) }.
export async function launchBrowser(engine, profileDir) {
  if (engine === "chromium") return puppeteerBrowser(engine, await launchChromium(profileDir));
  if (engine === "firefox") return puppeteerBrowser(engine, await launchFirefox(profileDir));
  if (engine === "webkit") return launchWebKit(profileDir);
  throw new Error(`no browser engine '${engine}' (one of ${engines.join(", ")})`);
}

// ---- Chromium and Firefox, through puppeteer-core ----

export function launchChromium(profileDir) {
  return puppeteer.launch({
    executablePath: browserPaths.chromium,
    headless: true,
    userDataDir: profileDir,
    args: ["--no-sandbox", "--headless", "--disable-gpu", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
}

// A machine without a sound device or server (a build machine, a container) gives Firefox's
// audio nothing to run on: it then runs on Firefox's own stand-in output, at the audio clock's
// real pace, so that the page's audio runs as it would with speakers.
function hasSoundOutput() {
  const runtime = process.env.XDG_RUNTIME_DIR || `/run/user/${process.getuid()}`;
  return fs.existsSync("/dev/snd") || !!process.env.PULSE_SERVER || fs.existsSync(`${runtime}/pulse`);
}

function launchFirefox(profileDir) {
  return puppeteer.launch({
    browser: "firefox",
    executablePath: browserPaths.firefox,
    headless: true,
    userDataDir: profileDir,
    extraPrefsFirefox: {
      "media.cubeb.force_mock_context": !hasSoundOutput(),
      "app.update.enabled": false,
      "browser.shell.checkDefaultBrowser": false,
      "datareporting.policy.dataSubmissionEnabled": false,
      "toolkit.telemetry.enabled": false,
    },
  });
}

async function puppeteerBrowser(engine, browser) {
  const version = (await browser.version()).replace(/^(Headless)?Chrome\//, "Chromium ")
      .replace(/^firefox\//, "Firefox ");
  // Over the DevTools protocol any key place can be pressed; over WebDriver BiDi only the ones
  // WebDriver has a key for, and the space bar is its character.
  const bidi = engine !== "chromium";
  const key = bidi ? webdriverKey : (code) => code;
  return {
    engine, version,
    // (Firefox turns scripts off only for the whole browser, with a preference at its start.)
    can: { scriptsOff: !bidi, deviceScale: true, press: bidi ? hasWebdriverKey : () => true },
    async newPage() { return puppeteerPage(await browser.newPage(), key); },
    async close() { await browser.close(); },
    raw: browser,
  };
}

function puppeteerPage(page, key) {
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  let acceptDialogs = false;
  page.on("dialog", (d) => (acceptDialogs ? d.accept() : d.dismiss()).catch(() => {}));
  return {
    errors, raw: page,
    goto: (url) => page.goto(url),
    async reload() {
      acceptDialogs = true;  // leaving a page while a game runs asks first
      await page.reload();
      acceptDialogs = false;
    },
    async clickAndReload(selector) {
      await Promise.all([page.waitForNavigation(), page.click(selector)]);
    },
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    async waitFor(fn, timeoutMs, ...args) {
      await page.waitForFunction(fn, { timeout: timeoutMs, polling: 20 }, ...args);
    },
    press: (code) => page.keyboard.press(key(code)),
    keyDown: (code) => page.keyboard.down(key(code)),
    keyUp: (code) => page.keyboard.up(key(code)),
    setViewport: ({ width, height, scale = 1 }) =>
      page.setViewport({ width, height, deviceScaleFactor: scale }),
    click: (selector) => page.click(selector),
    mouseMove: (x, y) => page.mouse.move(x, y),
    async upload(selector, files) { await (await page.$(selector)).uploadFile(...files); },
    setScripts: (on) => page.setJavaScriptEnabled(on),
    close: () => page.close(),
  };
}

// ---- WebKitGTK, through WebKitWebDriver ----

// A free loopback port for a server started next.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const port = server.address().port;
      server.close(() => resolve(port));
    });
  });
}

// An X display for the browser's window: the one there is, or a virtual one of our own (the
// tests' helper, tests/support/virtual_display.sh), stopped with the others in `children`.
async function xDisplay(children) {
  if (process.env.DISPLAY) return process.env.DISPLAY;
  const helper = fileURLToPath(new URL("../../support/virtual_display.sh", import.meta.url));
  const { stdout } = await run(helper, ["1920x1200"]);
  const [display, pid] = stdout.trim().split(" ");
  children.push({
    exitCode: null,
    kill() { try { process.kill(Number(pid)); } catch { /* already gone */ } this.exitCode = 0; },
  });
  return display;
}

// Keys the way W3C WebDriver names them: the place's unshifted character, or its code point.
const webdriverKeys = {
  Enter: "\uE006", Space: " ", Escape: "\uE00C", Tab: "\uE004", Backspace: "\uE003",
  ArrowUp: "\uE013", ArrowDown: "\uE015", ArrowLeft: "\uE012", ArrowRight: "\uE014",
  PageUp: "\uE00E", PageDown: "\uE00F", Home: "\uE011", End: "\uE010", Insert: "\uE016",
  Delete: "\uE017", Pause: "\uE00B", ShiftLeft: "\uE008", ControlLeft: "\uE009",
  AltLeft: "\uE00A", MetaLeft: "\uE03D", ShiftRight: "\uE050", ControlRight: "\uE051",
  AltRight: "\uE052", NumpadEnter: "\uE007",  // (Enter is the main keyboard's)
};
for (let i = 1; i <= 12; i++) webdriverKeys["F" + i] = String.fromCharCode(0xE030 + i);
function hasWebdriverKey(code) {
  return /^(Key[A-Z]|Digit[0-9])$/.test(code) || code in webdriverKeys;
}
function webdriverKey(code) {
  if (/^Key[A-Z]$/.test(code)) return code.slice(3).toLowerCase();
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  if (webdriverKeys[code]) return webdriverKeys[code];
  throw new Error(`no WebDriver key for '${code}'`);
}

async function launchWebKit(profileDir) {
  const children = [];
  const stopAll = () => {
    for (const child of children.slice().reverse()) if (child.exitCode === null) child.kill();
  };
  process.on("exit", stopAll);  // a test that fails half-way leaves no driver or display behind
  try {
    const display = await xDisplay(children);
    const port = await freePort();
    const driver = spawn(browserPaths.webkit, [`--port=${port}`, "--host=local"], {
      stdio: ["ignore", "ignore", "pipe"],
      env: { ...process.env, DISPLAY: display, XDG_CACHE_HOME: profileDir, XDG_DATA_HOME: profileDir,
             XDG_CONFIG_HOME: profileDir },
    });
    children.push(driver);
    driver.stderr.on("data", () => {});
    const base = `http://127.0.0.1:${port}`;
    const call = async (method, route, body) => {
      const response = await fetch(base + route, {
        method, headers: { "content-type": "application/json" },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      const reply = await response.json();
      if (reply.value && reply.value.error) {
        const error = new Error(`WebDriver ${route}: ${reply.value.error}: ${reply.value.message}`);
        error.webdriver = reply.value.error;
        throw error;
      }
      return reply.value;
    };
    // The driver takes a moment to listen.
    for (let tries = 0; ; tries++) {
      try {
        await call("GET", "/status");
        break;
      } catch (error) {
        if (tries > 100 || driver.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${error.message}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
    const session = await call("POST", "/session", { capabilities: { alwaysMatch: {
      "webkitgtk:browserOptions": { args: ["--automation"] },
      unhandledPromptBehavior: "accept",
    } } });
    const id = session.sessionId;
    const version = `WebKitGTK ${session.capabilities.browserVersion}`;
    const s = (route) => `/session/${id}${route}`;
    let page = null;
    return {
      engine: "webkit", version,
      can: { scriptsOff: false, deviceScale: false, press: hasWebdriverKey },
      async newPage() {
        // One window a session: a new page is the same window, opened afresh.
        if (page) throw new Error("one WebKit page at a time");
        page = webdriverPage(call, s, () => { page = null; });
        await page.setViewport({ width: 800, height: 600 });
        return page;
      },
      async close() {
        try { await call("DELETE", s("")); } catch (e) { /* already gone */ }
        stopAll();
      },
    };
  } catch (error) {
    stopAll();
    throw error;
  }
}

function webdriverPage(call, s, closed) {
  const errors = [];
  const run = (fn, args) => call("POST", s("/execute/sync"),
      { script: `return (${fn}).apply(null, arguments);`, args });
  // Page errors are seen from the moment a page has loaded (the page's own error handler ends
  // the game on earlier ones, which the test sees anyway).
  const watchErrors = () => run(() => {
    window.__pageErrors = [];
    window.addEventListener("error", (e) => window.__pageErrors.push(e.message));
    window.addEventListener("unhandledrejection", (e) => window.__pageErrors.push(String(e.reason)));
  }, []);
  const collectErrors = async () => {
    try {
      const seen = await run(() => window.__pageErrors || [], []);
      errors.push(...seen);
    } catch (e) { /* the page is going */ }
  };
  const loaded = async () => {
    for (let i = 0; i < 1000; i++) {
      const state = await run(() => document.readyState + (window.__oldPage ? " old" : ""), []);
      if (state === "complete") return watchErrors();
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    throw new Error("the page did not load");
  };
  const keys = (list) => call("POST", s("/actions"), { actions: [{ type: "key", id: "keyboard", actions: list }] });
  const page = {
    errors,
    async goto(url) {
      await collectErrors();
      await call("POST", s("/url"), { url });
      await loaded();
    },
    async reload() {
      await collectErrors();
      await call("POST", s("/refresh"), {});
      await loaded();
    },
    async clickAndReload(selector) {
      await collectErrors();
      await run(() => { window.__oldPage = true; }, []);
      await page.click(selector);
      await loaded();
    },
    evaluate: (fn, ...args) => run(fn, args),
    async waitFor(fn, timeoutMs, ...args) {
      const until = Date.now() + timeoutMs;
      for (;;) {
        if (await run(fn, args)) return;
        if (Date.now() > until) throw new Error(`waiting failed: ${timeoutMs} ms exceeded`);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    },
    press: (code) => keys([{ type: "keyDown", value: webdriverKey(code) },
                           { type: "keyUp", value: webdriverKey(code) }]),
    keyDown: (code) => keys([{ type: "keyDown", value: webdriverKey(code) }]),
    keyUp: (code) => keys([{ type: "keyUp", value: webdriverKey(code) }]),
    // The window is sized so that the page's viewport has the size asked for.
    async setViewport({ width, height, scale = 1 }) {
      if (scale !== 1) throw new Error("WebKitWebDriver sets no device scale");
      for (let i = 0; i < 4; i++) {
        const inner = await run(() => [window.innerWidth, window.innerHeight], []);
        if (inner[0] === width && inner[1] === height) return;
        const rect = await call("GET", s("/window/rect"));
        await call("POST", s("/window/rect"), { width: rect.width + width - inner[0],
                                               height: rect.height + height - inner[1] });
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    },
    async element(selector) {
      const found = await call("POST", s("/element"), { using: "css selector", value: selector });
      return found["element-6066-11e4-a52e-4f735dfb520c"] || found.ELEMENT || Object.values(found)[0];
    },
    async click(selector) {
      await call("POST", s(`/element/${await page.element(selector)}/click`), {});
    },
    async mouseMove(x, y) {
      await call("POST", s("/actions"), { actions: [{ type: "pointer", id: "mouse",
        parameters: { pointerType: "mouse" }, actions: [{ type: "pointerMove", duration: 0, x, y }] }] });
    },
    async upload(selector, files) {
      await call("POST", s(`/element/${await page.element(selector)}/value`), { text: files.join("\n") });
    },
    setScripts() { throw new Error("WebKitWebDriver cannot turn a page's scripts off"); },
    async close() {
      await collectErrors();
      await call("DELETE", s("/actions"));
      await call("POST", s("/url"), { url: "about:blank" });
      closed();
    },
  };
  return page;
}

// ---- The runner's snapshots ----

// An 8-bit RGB PNG (what the runner writes): { width, height, rgb } with 3 bytes a pixel.
export function readPng(file) {
  const bytes = fs.readFileSync(file);
  let at = 8, width = 0, height = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) {
        throw new Error(`${file}: not an 8-bit RGB PNG without interlace`);
      }
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const up = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const upLeft = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rgb[y * stride + x] = value & 0xff;
    }
  }
  return { width, height, rgb };
}
