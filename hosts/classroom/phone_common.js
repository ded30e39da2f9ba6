// What the two phone pages share, put into each page's own script by the build (inside the
// page's closure, so that nothing of it, least of all the connection, is reachable from the
// browser's console): the connection to the game's server that comes back by itself after a
// drop, the reasons a connection ends as the server gives them, and small helpers.

/* QX-PROTOCOL */
const KIND = PROTOCOL.kinds;
const $ = (id) => document.getElementById(id);

// Why the server ended a connection, by its close code: "code", "wait", "full", "ended",
// "replaced" (any other end is a drop).
const closeCauses = {};
for (const cause of ["code", "wait", "full", "ended", "replaced"]) closeCauses[PROTOCOL.close[cause]] = cause;
// Growing waits between tries (a little random, so that a class's phones do not all come back
// in the same instant), and how long one try may take.
const retryWaitsMs = [500, 1000, 2000, 3000, 4000];
const openWithinMs = 6000;
// A page hidden for longer than this may have slept, and its connection may have died without a
// word: one that hears its server's pings must hear something soon after waking, any other is
// made afresh.
const asleepAfterMs = 4000, wakeCheckMs = 8000;

// The scheme and host of the page, for its WebSocket ("ws://host:port").
function socketOrigin() {
  return (location.protocol === "https:" ? "wss://" : "ws://") + location.host;
}

// A connection that comes back by itself for as long as the game runs.
//   address()         the WebSocket's address for the next try
//   received(message) each message (JSON) but the clock's pings, which are answered here
//   changed(how)      how = { state: "open" } once joined;
//                     { state: "retrying", cause, seconds } while it tries again, cause "lost"
//                     (a drop), "full" or "wait" (with the seconds left, counting down);
//                     { state: "stopped", cause } when it stops: "code", "ended", "replaced"
//   silentMs          (optional) a connection that hears nothing this long counts as dropped
// Returns { start(), send(text) -> whether it went out, isOpen() }.
function phoneConnection({ address, received, changed, silentMs = 0 }) {
  let socket = null, tries = 0, retryTimer = null, countdown = null, watchdog = null;
  let stopped = true, lastHeardMs = 0, hiddenSinceMs = 0;

  function clearTimers() {
    clearTimeout(retryTimer);
    clearInterval(countdown);
    clearTimeout(watchdog);
    retryTimer = countdown = watchdog = null;
  }

  function drop() {
    if (!socket) return;
    const old = socket;
    socket = null;
    old.onopen = old.onmessage = old.onclose = old.onerror = null;
    try { old.close(); } catch (e) { /* already closing */ }
  }

  // The next try now, the connection there is (if any) given up.
  function start() {
    clearTimers();
    drop();
    stopped = false;
    const ws = new WebSocket(address());
    socket = ws;
    let opened = false;
    lastHeardMs = performance.now();
    watchdog = setTimeout(() => { if (ws === socket && !opened) lost(ws, 0, ""); }, openWithinMs);
    ws.onopen = () => {
      if (ws !== socket) return;
      opened = true;
      tries = 0;
      heard(ws);
      changed({ state: "open" });
    };
    ws.onmessage = (event) => {
      if (ws !== socket) return;
      heard(ws);
      let message;
      try { message = JSON.parse(event.data); } catch (e) { return; }
      if (!message || typeof message.kind !== "string") return;
      if (message.kind === KIND.ping) {
        ws.send(PROTOCOL.phone.pong + " " + Number(message.t).toFixed(1) + " " + performance.now().toFixed(1));
        return;
      }
      received(message);
    };
    ws.onclose = (event) => lost(ws, event.code, event.reason);
  }

  // Something came: the connection lives (and is watched for silence again).
  function heard(ws) {
    lastHeardMs = performance.now();
    if (!silentMs) return;
    clearTimeout(watchdog);
    watchdog = setTimeout(() => { if (ws === socket) lost(ws, 0, ""); }, silentMs);
  }

  function lost(ws, code, reason) {
    if (ws !== socket) return;
    drop();
    clearTimers();
    const cause = closeCauses[code] || "lost";
    if (cause === "code" || cause === "ended" || cause === "replaced") {
      stopped = true;
      changed({ state: "stopped", cause });
      return;
    }
    if (cause === "wait") {
      const asked = /^\S+ (\d+)$/.exec(reason || "");  // "wait N"
      let seconds = Math.max(1, Math.min(3600, asked ? Number(asked[1]) : 10));
      changed({ state: "retrying", cause, seconds });
      countdown = setInterval(() => {
        seconds--;
        if (seconds > 0) changed({ state: "retrying", cause, seconds });
        else start();
      }, 1000);
      return;
    }
    const waitMs = retryWaitsMs[Math.min(tries, retryWaitsMs.length - 1)] * (1 + 0.2 * Math.random());
    tries++;
    changed({ state: "retrying", cause, seconds: Math.ceil(waitMs / 1000) });
    retryTimer = setTimeout(start, waitMs);
  }

  // A phone that wakes or finds its network again tries at once.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) { hiddenSinceMs = performance.now(); return; }
    const slept = hiddenSinceMs && performance.now() - hiddenSinceMs > asleepAfterMs;
    hiddenSinceMs = 0;
    if (stopped || countdown) return;
    if (isOpen() && !slept) return;
    if (isOpen() && silentMs && performance.now() - lastHeardMs < silentMs) {
      const ws = socket;
      clearTimeout(watchdog);
      watchdog = setTimeout(() => { if (ws === socket) lost(ws, 0, ""); }, wakeCheckMs);
      return;
    }
    tries = 0;
    start();
  });
  // Back on the network, or back from the browser's page cache (which closes connections).
  const again = () => {
    if (stopped || countdown || isOpen()) return;
    tries = 0;
    start();
  };
  window.addEventListener("online", again);
  window.addEventListener("pageshow", (event) => { if (event.persisted) again(); });

  function isOpen() { return !!socket && socket.readyState === WebSocket.OPEN; }
  function send(text) {
    if (!isOpen()) return false;
    socket.send(text);
    return true;
  }
  return { start, send, isOpen };
}
