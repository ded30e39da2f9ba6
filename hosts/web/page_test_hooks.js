// What the page's tests and benchmarks read: where the game is (waiting for a key, the page
// events it has taken, blinking, Shift held), counts of frames, sleeps and layout changes, the
// first frame's time, the frame as the scripted runner's snapshot shows it, and the end. The
// logs of sound (every speaker entry, every block of samples queued) are kept only when the page
// is opened with "#test" at the end of its address, so that a game in a classroom keeps none.
(function () {
  var recording = window.location.hash === "#test";
  var LOG_LIMIT = 100000, BLOCK_LIMIT = 20000;  // a long test's logs stay small

  QX.queued = 0;              // page events queued so far
  QX.eventsTaken = 0;         // ... and taken by the game
  QX.waitingForKey = false;   // the game sleeps until a key comes
  QX.blinking = false;        // the cursor or a blinking cell is on the screen
  QX.shiftHeldNow = false;    // the PC's keyboard counts a Shift key as held
  QX.firstFrameMs = null;     // page time of the first frame
  QX.framesShown = 0;
  QX.sleeps = 0;              // times the game went to sleep
  QX.layoutChanges = 0;       // resizes, full-screen and visibility changes seen
  QX.padsListening = false;   // the page listens for game pads
  QX.padListenings = 0;       // times it started to
  QX.padAsks = 0;             // times it asked the browser for its pads
  QX.padLooks = 0;            // times the game pads were looked at
  QX.audioRan = false;        // the audio clock ran
  QX.audioRests = 0;          // times it was suspended after a quiet spell
  QX.recording = recording;
  QX.soundLog = [];           // every speaker entry, as the scripted runner's sound log writes it
  QX.soundAhead = [];         // ... and whether it was queued before it started
  QX.played = [];             // blocks queued on the audio clock: { at, count, rate, peak }

  QX.shiftHeld = function () { return QX.shiftHeldNow; };
  // The frame as the scripted runner's snapshot shows it.
  QX.snapshot = function () {
    var at = Module._qx_snapshot();
    var width = Module._qx_snapshot_width(), height = Module._qx_snapshot_height();
    return { width: width, height: height,
             data: Array.from(HEAPU8.subarray(at, at + width * height * 4)) };
  };

  var watch = QX.watch;
  watch.queued = function () { QX.queued++; };
  watch.status = function (waiting, taken, blinking, shiftHeld) {
    QX.waitingForKey = waiting;
    QX.eventsTaken = taken;
    QX.blinking = blinking;
    QX.shiftHeldNow = shiftHeld;
  };
  watch.slept = function () { QX.sleeps++; };
  watch.frame = function () {
    if (QX.firstFrameMs === null) QX.firstFrameMs = performance.now();
    QX.framesShown++;
  };
  watch.layout = function () { QX.layoutChanges++; };
  watch.padsListen = function (on) {
    QX.padsListening = on;
    if (on) QX.padListenings++;
  };
  watch.padsAsked = function () { QX.padAsks++; };
  watch.padLooked = function () { QX.padLooks++; };
  watch.audioRan = function () { QX.audioRan = true; };
  watch.audioRested = function () { QX.audioRests++; };
  watch.ended = function (status, place) {
    QX.endStatus = status;
    QX.endPlace = place;
  };
  if (!recording) return;
  watch.sound = function (line, ahead) {
    if (QX.soundLog.length >= LOG_LIMIT) return;
    QX.soundLog.push(line);
    QX.soundAhead.push(ahead);
  };
  watch.block = function (samples, atSample, sampleRate) {
    if (QX.played.length >= BLOCK_LIMIT) return;
    var peak = 0;
    for (var i = 0; i < samples.length; i++) peak = Math.max(peak, Math.abs(samples[i]));
    QX.played.push({ at: atSample, count: samples.length, rate: sampleRate, peak: peak });
  };
})();
