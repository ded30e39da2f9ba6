// Game pads and buzzers: the browser tells no button presses, so while a pad is plugged in and
// the game waits for a key the pads are looked at once a frame, and each button that went down is
// handed to the game (web_host.cpp), which decides what it types. The game also says when a pad
// could do anything at all (QX.pads.listen); only then does the page listen for pads or ask the
// browser for them, since the listeners alone keep the browser polling its pads.
QX.pads = (function () {
  var listening = false, plugged = 0, held = {}, frame = null, waiting = false;

  function list() {
    QX.watch.padsAsked();
    return (navigator.getGamepads && Array.from(navigator.getGamepads() || [])) || [];
  }
  function changed() {
    plugged = list().filter(function (pad) { return pad && pad.connected; }).length;
    lookSoon();
  }
  function lookSoon() {
    if (listening && plugged && waiting && frame === null) frame = requestAnimationFrame(look);
  }
  function look() {
    frame = null;
    if (!listening) return;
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

  return {
    // Listen for pads (a pad may give a team its key, or has one) or stop.
    listen: function (on) {
      if (on === listening) return;
      listening = on;
      QX.watch.padsListen(on);
      if (on) {
        window.addEventListener("gamepadconnected", changed);
        window.addEventListener("gamepaddisconnected", changed);
        changed();  // pads the browser already knows
      } else {
        window.removeEventListener("gamepadconnected", changed);
        window.removeEventListener("gamepaddisconnected", changed);
        if (frame !== null) cancelAnimationFrame(frame);
        frame = null;
        plugged = 0;
        held = {};
      }
    },
    // The game waits for a key (or has stopped waiting).
    gameWaits: function (isWaiting) {
      waiting = isWaiting;
      lookSoon();
    }
  };
})();
