// The game's WebAssembly, compiled while the rest of the page loads: the page holds it gzip-packed
// as base64 text in an element of its own ahead of the game's script, and the browser decodes it
// (as a data: address), unpacks it and compiles it on its own threads while the game's script is
// read. The game's runtime then only instantiates the compiled module.
(function () {
  var compiled = null;

  QX.compileGame = function (element) {
    if (typeof WebAssembly !== "object" || !element) return;
    var address = "data:application/octet-stream;base64," + element.textContent.trim();
    element.parentNode.removeChild(element);
    if (typeof DecompressionStream !== "function" || typeof fetch !== "function") {
      compiled = Promise.reject(new Error("this browser cannot unpack it: open the page in a current browser"));
      return;
    }
    compiled = fetch(address).then(function (packed) {
      var code = new Response(packed.body.pipeThrough(new DecompressionStream("gzip")),
                              { headers: { "Content-Type": "application/wasm" } });
      if (typeof WebAssembly.compileStreaming === "function") return WebAssembly.compileStreaming(code);
      return code.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
  };
  // The runtime's hook: instantiates the compiled module with the runtime's imports.
  QX.instantiateGame = function (imports, receive) {
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports);
    }).then(function (instance) {
      receive(instance);
    }, function (error) {
      QX.failed("the game's code cannot start: " + error.message);
    });
    return {};  // the exports come later, through receive
  };
})();
