// Game pads and buzzers: the browser tells no button presses, so while a pad is plugged in and
// the game waits for a key the pads are looked at once a frame, and each button that went down is
// handed to the game (web_host.cpp), which decides what it types. Without a pad nothing here runs.
QX.pads = (function () {
  var plugged = 0, held = {}, frame = null, waiting = false;

  function list() {
    return (navigator.getGamepads && Array.from(navigator.getGamepads() || [])) || [];
  }
  function changed() {
    plugged = list().filter(function (pad) { return pad && pad.connected; }).length;
    lookSoon();
  }
  function lookSoon() {
    if (plugged && waiting && frame === null) frame = requestAnimationFrame(look);
  }
  function look() {
    frame = null;
    QX.watch.padLooked();
    list().forEach(function (pad) {
      if (!pad) return;
      var down = held[pad.index] || (held[pad.index] = []);
      for (var b = 0; b < pad.buttons.length; b++) {
        var pressed = !!pad.buttons[b].pressed;
        if (pressed && !down[b] && QX.running && !QX.boards.answerKeyShown() &&
            !(QX.editor && QX.editor.shown())) {
          QX.events.push({ kind: "padbutton", pad: pad.index, button: b });
        }
        down[b] = pressed;
      }
    });
    lookSoon();
  }
  window.addEventListener("gamepadconnected", changed);
  window.addEventListener("gamepaddisconnected", changed);

  return {
    // The game waits for a key (or has stopped waiting).
    gameWaits: function (isWaiting) {
      waiting = isWaiting;
      lookSoon();
    }
  };
})();
