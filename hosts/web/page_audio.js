// The page's audio clock: the game renders the speaker's sound (web_audio.cpp) in blocks of
// samples, which are queued here at their sample on the audio clock. The audio runs only while
// there is sound: it starts when the game has a tone due and the browser allows sound (after the
// first key), the game is asked for blocks (pumped) while it runs, and it is suspended when the
// game says the quiet spell is over.
QX.audio = (function () {
  var context = null;
  var wanted = false;      // a tone is due
  var allowed = false;     // a key was pressed: the browser allows sound
  var pumpTimer = null;

  function start() {
    if (!QX.running || !wanted || !allowed) return;
    if (!context) {
      var AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      try { context = new AudioContextType(); } catch (e) { context = null; return; }
    }
    if (context.state === "running") pump();
    else context.resume().then(pump, function () {});
  }
  function pump() {
    clearTimeout(pumpTimer);
    pumpTimer = null;
    if (!context || context.state !== "running" || !QX.running || !Module._qx_audio_pump) return;
    QX.watch.audioRan();
    var nextMs = Module._qx_audio_pump(context.currentTime * context.sampleRate, context.sampleRate);
    if (nextMs >= 0) {
      pumpTimer = setTimeout(pump, nextMs);
      return;
    }
    // Quiet: the audio rests until the next tone (which may come while it is being suspended).
    wanted = false;
    QX.watch.audioRested();
    context.suspend().then(start, function () {});
  }

  return {
    wanted: function () {
      wanted = true;
      if (!pumpTimer) start();
    },
    gesture: function () {
      if (allowed) return;
      allowed = true;
      start();
    },
    play: function (samples, atSample) {
      var buffer = context.createBuffer(1, samples.length, context.sampleRate);
      buffer.getChannelData(0).set(samples);
      var source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      source.start(atSample / context.sampleRate);
      QX.watch.block(samples, atSample, context.sampleRate);
    },
    close: function () {
      clearTimeout(pumpTimer);
      pumpTimer = null;
      if (context && context.close) {
        var closing = context.close();
        if (closing && closing.catch) closing.catch(function () {});
      }
    }
  };
})();
