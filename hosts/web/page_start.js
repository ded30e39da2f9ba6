// The page's start and end: the game's runtime (the Module object the game's script takes), the
// end notice with its report and Play again, page errors as the game's end, the notice for a
// browser without WebAssembly, and the corner's buttons, shown while the mouse moves. Leaving
// the page asks first only while a game is under way (a board has been on the screen): setup,
// the chooser and the panels lose nothing worth a question.
(function () {
  var reports = [];
  var started = [];  // what waits for the game to run

  QX.started = false;
  QX.underWay = false;  // a board has been on the screen: leaving would lose the game
  QX.gameUnderWay = function () { QX.underWay = true; };
  // Resolves once the game runs (its functions can be called).
  QX.afterStart = function () {
    return new Promise(function (resolve) {
      if (QX.started) resolve();
      else started.push(resolve);
    });
  };
  // The game's runtime is up: what waited for it goes on.
  QX.gameStarted = function () {
    QX.started = true;
    started.splice(0).forEach(function (resolve) { resolve(); });
  };
  QX.report = function (message) {
    reports.push(message);
    document.getElementById("report").textContent = reports.join("\n");
  };
  QX.ended = function (status, place) {
    QX.running = false;
    QX.watch.ended(status, place);
    document.getElementById("end").hidden = false;
    document.getElementById("again").focus();
    QX.audio.close();
  };
  QX.failed = function (what) {
    if (!QX.running) return;
    QX.report("The game stopped with an error: " + what);
    QX.ended(4, "error");
  };

  document.getElementById("again").addEventListener("click", function () { location.reload(); });
  window.addEventListener("beforeunload", function (e) {
    if (!QX.running || !QX.underWay) return;
    e.preventDefault();
    e.returnValue = "";
  });
  window.addEventListener("error", function (e) { QX.failed(e.message || String(e.error)); });
  window.addEventListener("unhandledrejection", function (e) { QX.failed(String(e.reason)); });

  // The corner's buttons would cover the picture (which fills a 4:3 window): they show while the
  // mouse moves over the page or one of them, and fade a few seconds after it stops.
  // They also show for a moment when the Boards button gets a mark.
  var corner = document.getElementById("corner"), hideTimer = null;
  QX.showCorner = function () {
    corner.classList.add("shown");
    clearTimeout(hideTimer);
    hideTimer = setTimeout(function () { corner.classList.remove("shown"); }, 3000);
  };
  window.addEventListener("mousemove", QX.showCorner);

  if (typeof WebAssembly !== "object") {
    QX.running = false;
    document.getElementById("unsupported").hidden = false;
  }
})();

var Module = {
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  onAbort: function (what) { QX.failed(String(what)); },
  instantiateWasm: function (imports, receive) { return QX.instantiateGame(imports, receive); },
  onRuntimeInitialized: function () { QX.gameStarted(); }
};
