// The page's audio clock: the game renders the speaker's sound (web_audio.cpp) in blocks of
// samples, which are queued here at their sample on the audio clock. The audio runs only while
// there is sound: it starts when the game has a tone due and the browser allows sound (after the
// first key), the game is asked for blocks (pumped) while it runs, and it is suspended when the
// game says the quiet spell is over. A tone's first block comes with the tone, not with the
// next pump; a suspended clock stands still, so blocks queued on it while it starts again are
// heard as soon as it runs.
QX.audio = (function () {
  var context = null;
  var wanted = false;      // a tone is due
  var allowed = false;     // a key was pressed: the browser allows sound
  var resuming = false;    // resume() asked, not yet done
  var suspending = false;  // suspend() asked, not yet done
  var pumpTimer = null;

  // Makes the audio context, or wakes it; true when there is one to queue blocks on.
  function wake() {
    if (!QX.running || !wanted || !allowed) return false;
    if (!context) {
      var AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return false;
      try { context = new AudioContextType(); } catch (e) { context = null; return false; }
    }
    if (context.state !== "running" && !resuming && !suspending) {
      resuming = true;
      context.resume().then(function () { resuming = false; }, function () { resuming = false; });
    }
    if (!pumpTimer) pumpTimer = setTimeout(pump, 0);
    return true;
  }
  function pump() {
    pumpTimer = null;
    if (!context || !QX.running || !Module._qx_audio_pump) return;
    QX.watch.audioRan();
    var nextMs = Module._qx_audio_pump();
    if (nextMs >= 0) {
      pumpTimer = setTimeout(pump, nextMs);
      return;
    }
    // Quiet: the audio rests until the next tone (which may come while it is being suspended).
    wanted = false;
    QX.watch.audioRested();
    suspending = true;
    context.suspend().then(function () {
      suspending = false;
      if (wanted) wake();
    }, function () { suspending = false; });
  }

  return {
    wanted: function () {
      wanted = true;
      return wake();
    },
    gesture: function () {
      if (allowed) return;
      allowed = true;
      wake();
    },
    // The clock for the game: [playhead sample, sample rate, render quantum, base latency in
    // samples (0: not told), 1 when it runs], or null without one.
    clock: function () {
      if (!context) return null;
      var rate = context.sampleRate;
      return [context.currentTime * rate, rate, context.renderQuantumSize || 128,
              (context.baseLatency || 0) * rate, context.state === "running" ? 1 : 0];
    },
    play: function (samples, atSample, silent) {
      QX.watch.block(samples, atSample, context.sampleRate);
      if (silent) return;  // silence needs nothing queued
      var buffer = context.createBuffer(1, samples.length, context.sampleRate);
      buffer.getChannelData(0).set(samples);
      var source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      source.start(atSample / context.sampleRate);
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
