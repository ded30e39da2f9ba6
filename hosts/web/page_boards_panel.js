// The teachers' boards panel: board files added with its button or dropped on the page are kept
// in the browser's storage and handed to the game (page_boards.cpp), which decides which files
// it takes (the same name and size rules and words as the desktop game), checks and installs
// them, and reports back what is in the chooser and what was left out, and why. Each file has
// its printable answer key, made by the game.
QX.boards = (function () {
  var STORE = "quibblex.boards";
  var stored = [];      // { file, bytes }: bytes as a string of char codes 0-255
  var storageNote = "";
  var lastErrors = "";
  var panel = document.getElementById("boards");
  var keyView = document.getElementById("key-view");

  try {
    var kept = JSON.parse(window.localStorage.getItem(STORE) || "[]");
    if (Array.isArray(kept)) {
      stored = kept.filter(function (b) {
        return b && typeof b.file === "string" && typeof b.bytes === "string";
      });
    }
  } catch (e) {
    storageNote = "This browser keeps no boards for this page: added boards last until the page is closed.";
  }
  function save() {
    try {
      window.localStorage.setItem(STORE, JSON.stringify(stored));
    } catch (e) {
      storageNote = "The browser did not keep the boards (its storage is off or full): " +
                    "they last until the page is closed.";
    }
  }
  function element(tag, text, className) {
    var e = document.createElement(tag);
    if (text) e.textContent = text;
    if (className) e.className = className;
    return e;
  }
  function button(text, onClick) {
    var b = element("button", text);
    b.type = "button";
    b.tabIndex = -1;
    b.addEventListener("click", onClick);
    return b;
  }
  function show() {
    var names = boards.names, errors = boards.errors;
    var list = document.getElementById("board-list");
    list.textContent = "";
    stored.forEach(function (board, index) {
      var item = element("li");
      item.appendChild(element("span", board.file, "file"));
      var own = errors.filter(function (line) { return line.indexOf(board.file + ":") === 0; });
      if (own.length) item.appendChild(element("div", own.join("\n"), "errors"));
      item.appendChild(button("Answer key", function () { Module._qx_make_answer_key(index); }));
      item.appendChild(button("Remove", function () { boards.remove(index); }));
      item.appendChild(button("Edit", function () {
        QX.editor.open(board.file, new TextDecoder().decode(boards.bytes(index)));
      }));
      list.appendChild(item);
    });
    document.getElementById("board-names").textContent = names.length ?
        "In the chooser after the eight: " + names.join(", ") + "." :
        (stored.length ? "None of these boards can be played yet." : "");
    document.getElementById("board-notes").textContent = [storageNote].concat(boards.notes)
        .filter(function (n) { return n; }).join("\n");
  }
  function setPanel(open) {
    if (panel.hidden !== !open) {
      panel.hidden = !open;
      QX.events.layoutChanged();
    }
  }
  // The game installs the stored boards again (once it runs; at its start it installs them).
  function install() {
    if (QX.started && Module._qx_install_boards) Module._qx_install_boards();
  }
  // The game's reason not to take this file for its name or size, or "".
  function refusal(name, size) {
    var length = lengthBytesUTF8(name) + 1, at = Module._malloc(length);
    stringToUTF8(name, at, length);
    var reason = UTF8ToString(Module._qx_board_file_fault(at, size));
    Module._free(at);
    return reason;
  }
  function read(file) {
    return file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer), text = "";
      for (var i = 0; i < bytes.length; i += 8192) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      }
      return { file: file.name, bytes: text };
    }, function () {
      boards.notes.push(file.name + ": the file cannot be read");
      return null;
    });
  }

  var boards = {
    notes: [],   // files not taken, and why
    names: [],   // the boards in the chooser after the eight
    errors: [],  // the lines of the boards left out

    // ---- The game's side ----
    count: function () { return stored.length; },
    fileName: function (index) { return stored[index].file; },
    bytes: function (index) {
      var text = stored[index].bytes, bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 255;
      return bytes;
    },
    report: function (names, errors) {
      boards.names = names.split("\n").filter(function (n) { return n; });
      boards.errors = errors.split("\n").filter(function (n) { return n; });
      show();
      // Boards left out are told beside the game as soon as they are found.
      if (errors && errors !== lastErrors) setPanel(true);
      lastErrors = errors;
    },
    showAnswerKey: function (index, text, isError, file) {
      document.getElementById("key-text").textContent = isError ?
          (file || stored[index].file) + " cannot be played:\n\n" + text : text;
      document.getElementById("key-print").hidden = isError;
      keyView.hidden = false;
    },

    // ---- The teacher's side ----
    add: function (files) {
      files = Array.prototype.slice.call(files);
      return QX.afterStart().then(function () {
        boards.notes = [];
        return Promise.all(files.map(function (file) {
          var reason = refusal(file.name, file.size);
          if (reason) {
            boards.notes.push(reason);
            return null;
          }
          return read(file);
        }));
      }).then(function (read) {
        read.forEach(function (board) {
          if (!board) return;
          stored = stored.filter(function (b) { return b.file !== board.file; });
          stored.push(board);
        });
        stored.sort(function (a, b) { return a.file < b.file ? -1 : a.file > b.file ? 1 : 0; });
        save();
        setPanel(true);
        install();
        show();
      });
    },
    remove: function (index) {
      stored.splice(index, 1);
      save();
      install();
      show();
    },
    answerKeyShown: function () { return !keyView.hidden; },
    // Keys let go over the answer key never reach the game: none stays held.
    closeAnswerKey: function () {
      keyView.hidden = true;
      QX.events.focusLost();
    }
  };

  document.getElementById("boards-button").addEventListener("click", function (e) {
    e.currentTarget.blur();
    setPanel(panel.hidden);
  });
  document.getElementById("add-boards").addEventListener("click", function (e) {
    e.currentTarget.blur();
    document.getElementById("board-files").click();
  });
  document.getElementById("board-files").addEventListener("change", function (e) {
    var input = e.currentTarget;
    boards.add(input.files).then(function () { input.value = ""; });
  });
  document.getElementById("key-print").addEventListener("click", function () { window.print(); });
  document.getElementById("key-close").addEventListener("click", boards.closeAnswerKey);
  window.addEventListener("dragover", function (e) { e.preventDefault(); });
  window.addEventListener("drop", function (e) {
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files.length) boards.add(e.dataTransfer.files);
  });
  return boards;
})();
