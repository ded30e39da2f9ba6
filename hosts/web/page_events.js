// The page's events for the game: keys, focus loss and layout changes wait in a queue that the
// game takes from (web_host.cpp) whenever it wakes; the game sleeps until the next event or its
// timer. The game has the keyboard: no help page, reload, find bar, menu or scrolling.
QX.events = (function () {
  var queue = [];
  var wakeUp = null, timer = null;

  function push(event) {
    queue.push(event);
    QX.watch.queued();
    wake();
  }
  function wake() {
    if (!wakeUp) return;
    var resume = wakeUp;
    wakeUp = null;
    clearTimeout(timer);
    timer = null;
    resume();
  }
  // The browser keeps F11 and F12 (full screen, tools).
  function browsersKey(e) { return e.code === "F11" || e.code === "F12"; }

  window.addEventListener("keydown", function (e) {
    if (!QX.running) return;
    // The board editor's keys are its own: none reaches the game.
    if (QX.editor && QX.editor.shown()) return;
    // The answer key covers the game: keys are not for the game then, and Esc closes it.
    if (QX.boards.answerKeyShown()) {
      if (e.code === "Escape") QX.boards.closeAnswerKey();
      if (!browsersKey(e)) e.preventDefault();
      return;
    }
    if (!browsersKey(e)) e.preventDefault();
    QX.audio.gesture();
    if (e.altKey && (e.code === "Enter" || e.code === "NumpadEnter") && !e.repeat) {
      QX.fullScreen.toggle();
    }
    push({ kind: "keydown", code: e.code, repeat: e.repeat, alt: e.altKey,
           character: e.key && e.key.length === 1 ? e.key.charCodeAt(0) : -1 });
  }, true);
  window.addEventListener("keyup", function (e) {
    if (!QX.running || QX.boards.answerKeyShown() || (QX.editor && QX.editor.shown())) return;
    if (!browsersKey(e)) e.preventDefault();
    push({ kind: "keyup", code: e.code, repeat: false, alt: e.altKey, character: -1 });
  }, true);
  window.addEventListener("blur", function () { push({ kind: "blur" }); });
  window.addEventListener("resize", layoutChanged);
  document.addEventListener("visibilitychange", layoutChanged);

  // The page's size, visibility or full-screen state changed: the picture is placed again.
  function layoutChanged() {
    QX.watch.layout();
    push({ kind: "layout" });
  }

  return {
    push: push,
    layoutChanged: layoutChanged,
    // Keys let go while the game did not see them never reach it: none stays held.
    focusLost: function () { push({ kind: "blur" }); },
    take: function () { return queue.shift(); },
    sleep: function (ms, resume) {
      QX.watch.slept();
      wakeUp = resume;
      if (ms >= 0) timer = setTimeout(wake, ms);
    },
    status: function (waiting, taken, blinking, shiftHeld) {
      QX.pads.gameWaits(waiting);
      QX.watch.status(waiting, taken, blinking, shiftHeld);
    }
  };
})();
