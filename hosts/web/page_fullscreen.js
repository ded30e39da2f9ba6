// Full screen: the corner's button and Alt+Enter (as on the desktop) enter and leave it; each
// change places the picture again.
QX.fullScreen = (function () {
  var button = document.getElementById("fullscreen");

  function shown() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  function toggle() {
    var page = document.documentElement;
    if (shown()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (page.requestFullscreen) {
      var request = page.requestFullscreen();
      if (request && request.catch) request.catch(function () {});
    } else if (page.webkitRequestFullscreen) {
      page.webkitRequestFullscreen();
    }
  }
  function changed() {
    button.textContent = shown() ? "Leave full screen" : "Full screen";
    QX.events.layoutChanged();
  }
  document.addEventListener("fullscreenchange", changed);
  document.addEventListener("webkitfullscreenchange", changed);
  button.addEventListener("click", function (e) {
    e.currentTarget.blur();
    toggle();
  });
  return { toggle: toggle };
})();
