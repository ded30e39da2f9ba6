// The game's WebAssembly, compiled while the rest of the page loads: the page holds it as base64
// text in an element of its own ahead of the game's script, and the browser decodes it (as a
// data: address) and compiles it on its own threads while the game's script is read. The game's
// runtime then only instantiates the compiled module.
(function () {
  var compiled = null;

  function decodeHere(base64) {
    var text = atob(base64), bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return WebAssembly.compile(bytes);
  }
  QX.compileGame = function (element) {
    if (typeof WebAssembly !== "object" || !element) return;
    var base64 = element.textContent.trim();
    element.parentNode.removeChild(element);
    var address = "data:application/wasm;base64," + base64;
    var load = typeof fetch === "function" ? fetch(address) : Promise.reject(new Error("no fetch"));
    compiled = load.then(function (response) {
      if (typeof WebAssembly.compileStreaming === "function") {
        return WebAssembly.compileStreaming(response).catch(function () { return decodeHere(base64); });
      }
      return response.arrayBuffer().then(function (buffer) { return WebAssembly.compile(buffer); });
    }).catch(function () { return decodeHere(base64); });
  };
  // The runtime's hook: instantiates the compiled module with the runtime's imports.
  QX.instantiateGame = function (imports, receive) {
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports);
    }).then(function (instance) {
      receive(instance);
    }, function (error) {
      QX.failed("the game's code cannot start: " + error);
    });
    return {};  // the exports come later, through receive
  };
})();
