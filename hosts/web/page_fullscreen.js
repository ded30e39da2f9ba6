// Full screen: the corner's button and Alt+Enter (as on the desktop) enter and leave it; each
// change places the picture again. A browser that refuses it says so beside the button.
QX.fullScreen = (function () {
  var button = document.getElementById("fullscreen");
  var note = document.getElementById("fullscreen-note");

  function shown() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  function toggle() {
    var page = document.documentElement;
    if (shown()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (page.requestFullscreen) {
      var request = page.requestFullscreen();
      if (request && request.catch) request.catch(refused);
    } else if (page.webkitRequestFullscreen) {
      page.webkitRequestFullscreen();
    } else {
      refused();
    }
  }
  function refused() { note.hidden = false; }
  function changed() {
    note.hidden = true;
    button.textContent = shown() ? "Leave full screen" : "Full screen";
    QX.events.layoutChanged();
  }
  document.addEventListener("fullscreenchange", changed);
  document.addEventListener("webkitfullscreenchange", changed);
  document.addEventListener("webkitfullscreenerror", refused);
  button.addEventListener("click", function (e) {
    e.currentTarget.blur();
    toggle();
  });
  return { toggle: toggle };
})();
