// The picture: the game draws each changed frame at the display's own resolution, and places the
// canvas, scaled crisp in its 4:3 shape, in the part of the window the boards panel leaves.
QX.canvas = (function () {
  var canvas = document.getElementById("screen");
  var context = canvas.getContext("2d", { alpha: false });

  return {
    ready: function () { return !!context; },
    show: function (rgba, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      QX.watch.frame();
    },
    // The drawing area in device pixels: the window less the open boards panel, which stands at
    // the right, or at the bottom of a narrow window.
    windowSize: function () {
      var ratio = window.devicePixelRatio || 1;
      var page = document.documentElement, panel = document.getElementById("boards");
      var width = page.clientWidth, height = page.clientHeight;
      if (!panel.hidden) {
        if (panel.offsetTop > 0) height -= panel.offsetHeight;
        else width -= panel.offsetWidth;
      }
      return [Math.round(Math.max(0, width) * ratio), Math.round(Math.max(0, height) * ratio)];
    },
    place: function (x, y, width, height) {
      var ratio = window.devicePixelRatio || 1;
      canvas.style.left = x / ratio + "px";
      canvas.style.top = y / ratio + "px";
      canvas.style.width = width / ratio + "px";
      canvas.style.height = height / ratio + "px";
    }
  };
})();
