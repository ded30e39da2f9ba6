// The teachers' boards panel: board files added with its button or dropped on the page are kept
// in the browser's storage and handed to the game (page_boards.cpp), which decides which files
// it takes (the same name and size rules and words as the desktop game), checks and installs
// them, and reports back what is in the chooser and what was left out, and why. Each file has
// its printable answer key, made by the game, and so has each of the eight built-in boards.
//
// Several open copies of the page share the one stored list: each add or remove starts from
// what is stored at that moment, and each copy follows the others' changes (storage events), so
// no copy writes over a board another one added. Boards left out mark the Boards button; the
// panel opens by itself only right after an add that left something out.
QX.boards = (function () {
  var STORE = "quibblex.boards";
  var stored = [];      // { file, bytes }: bytes as a string of char codes 0-255, sorted by file
  var unsaved = [];     // boards added here that the browser did not keep (its storage is full)
  var storageNote = "";
  var panel = document.getElementById("boards");
  var keyView = document.getElementById("key-view");
  var boardsButton = document.getElementById("boards-button");
  var markShown = 0;    // boards left out that the Boards button's mark counts

  function valid(b) { return b && typeof b.file === "string" && typeof b.bytes === "string"; }
  function sorted(list) {
    return list.slice().sort(function (a, b) { return a.file < b.file ? -1 : a.file > b.file ? 1 : 0; });
  }
  function without(list, file) { return list.filter(function (b) { return b.file !== file; }); }
  function has(list, board) {
    return list.some(function (b) { return b.file === board.file && b.bytes === board.bytes; });
  }
  // The stored list as it is now (another copy of the page may have changed it), or null when
  // the browser keeps nothing for this page. Unreadable contents count as no boards.
  function readStore() {
    var text;
    try {
      text = window.localStorage.getItem(STORE);
    } catch (e) {
      return null;
    }
    try {
      var list = JSON.parse(text || "[]");
      return Array.isArray(list) ? list.filter(valid) : [];
    } catch (e) {
      return [];
    }
  }
  // This page's list from the stored one, with the boards added here that the browser did not
  // keep. False when nothing can be read: the page's own list stands.
  function refresh() {
    var list = readStore();
    if (list === null) return false;
    unsaved.forEach(function (board) {
      if (!list.some(function (b) { return b.file === board.file; })) list.push(board);
    });
    stored = sorted(list);
    return true;
  }
  function save() {
    try {
      window.localStorage.setItem(STORE, JSON.stringify(stored));
      unsaved = [];
      storageNote = "";
    } catch (e) {
      var there = readStore() || [];
      unsaved = stored.filter(function (b) { return !has(there, b); });
      storageNote = "The browser did not keep the boards (its storage is off or full): " +
                    "they last until the page is closed.";
    }
  }
  // Every change starts from what is stored now and is stored at once.
  function change(edit) {
    refresh();
    stored = sorted(edit(stored));
    save();
    install();
    show();
  }

  if (readStore() === null) {
    storageNote = "This browser keeps no boards for this page: added boards last until the page is closed.";
  } else {
    refresh();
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
  function indexOf(file) {
    for (var i = 0; i < stored.length; i++) if (stored[i].file === file) return i;
    return -1;
  }
  function errorsOf(file) {
    return boards.errors.filter(function (line) { return line.indexOf(file + ":") === 0; });
  }
  // The stored files the game left out.
  function leftOut() {
    return stored.filter(function (b) { return errorsOf(b.file).length > 0; })
        .map(function (b) { return b.file; });
  }
  function show() {
    var list = document.getElementById("board-list");
    list.textContent = "";
    stored.forEach(function (board) {
      var file = board.file;
      var item = element("li");
      item.appendChild(element("span", file, "file"));
      var own = errorsOf(file);
      if (own.length) item.appendChild(element("div", own.join("\n"), "errors"));
      item.appendChild(button("Answer key", function () {
        if (indexOf(file) >= 0) Module._qx_make_answer_key(indexOf(file));
      }));
      item.appendChild(button("Remove", function () { boards.remove(file); }));
      item.appendChild(button("Edit", function () {
        if (indexOf(file) >= 0) QX.editor.open(file, new TextDecoder().decode(boards.bytes(indexOf(file))));
      }));
      list.appendChild(item);
    });
    var names = boards.names;
    document.getElementById("board-names").textContent = names.length ?
        "In the chooser after the eight: " + names.join(", ") + "." :
        (stored.length ? "None of these boards can be played yet." : "");
    document.getElementById("board-notes").textContent = [storageNote].concat(boards.notes)
        .filter(function (n) { return n; }).join("\n");
    mark();
  }
  // The Boards button says how many boards were left out, to the eye and to a screen reader.
  function mark() {
    var count = leftOut().length;
    var badge = document.getElementById("boards-mark");
    var label = count === 0 ? "Boards" : "Boards: " + count +
        (count === 1 ? " board was" : " boards were") + " left out, see why";
    badge.textContent = count ? String(count) : "";
    badge.hidden = count === 0;
    boardsButton.classList.toggle("marked", count > 0);
    boardsButton.setAttribute("aria-label", label);
    boardsButton.title = label;
    if (count > markShown && QX.showCorner) QX.showCorner();
    markShown = count;
  }
  // The eight built-in boards' answer keys, made by the game from their sources (once it runs).
  var builtInKeys = document.getElementById("builtin-keys");
  function offerBuiltInKeys() {
    if (!QX.started || builtInKeys.childNodes.length) return;
    for (var i = 0; ; i++) {
      var name = UTF8ToString(Module._qx_builtin_board_name(i));
      if (!name) break;
      var b = button(name, (function (index) {
        return function () { Module._qx_make_builtin_answer_key(index); };
      })(i));
      b.setAttribute("aria-label", "Answer key of " + name);
      builtInKeys.appendChild(b);
    }
  }
  function setPanel(open) {
    if (open) offerBuiltInKeys();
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
  // The answer key in parts for printing: each clue's box (its three lines and the line under
  // it) is one part that a page break does not cut, and a heading stays with the box after it.
  function keyParts(text) {
    var lines = text.split("\n"), parts = [], part = null;
    var border = /^ *\+-+\+$/, row = /^.*\|.*\|/;
    function begin(kind) {
      part = { kind: kind, lines: [] };
      parts.push(part);
    }
    for (var i = 0; i < lines.length; i++) {
      var line = lines[i], last = i === lines.length - 1;
      if (last && line === "") break;
      var isBorder = border.test(line), isRow = !isBorder && row.test(line);
      if (isRow) {
        if (!part || part.kind !== "box" || part.closed) begin("box");
      } else if (!part || (part.kind === "box" && (part.closed || !isBorder))) {
        begin("text");
      }
      part.lines.push(line + (last ? "" : "\n"));
      if (part.kind === "box" && isBorder) part.closed = true;
    }
    var view = document.getElementById("key-text");
    view.textContent = "";
    parts.forEach(function (p, n) {
      var next = parts[n + 1];
      var e = element("span", p.lines.join(""), p.kind === "box" ? "key-box" :
                      next && next.kind === "box" ? "key-head" : "key-part");
      view.appendChild(e);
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
      offerBuiltInKeys();
      show();
    },
    showAnswerKey: function (index, text, isError, file) {
      if (isError) {
        document.getElementById("key-text").textContent =
            (file || stored[index].file) + " cannot be played:\n\n" + text;
      } else {
        keyParts(text);
      }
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
        var before = leftOut();
        var added = read.filter(function (board) { return board; });
        change(function (list) {
          added.forEach(function (board) { list = without(list, board.file).concat([board]); });
          return list;
        });
        // What this add left out is told at once, beside the game.
        var now = leftOut();
        var lost = now.some(function (file) {
          return before.indexOf(file) < 0 || added.some(function (b) { return b.file === file; });
        });
        if (lost || boards.notes.length) setPanel(true);
      });
    },
    remove: function (file) {
      unsaved = without(unsaved, file);
      change(function (list) { return without(list, file); });
    },
    answerKeyShown: function () { return !keyView.hidden; },
    // Keys let go over the answer key never reach the game: none stays held.
    closeAnswerKey: function () {
      keyView.hidden = true;
      QX.events.focusLost();
    }
  };

  // Another copy of the page added or removed boards: this one shows and plays the same list.
  window.addEventListener("storage", function (e) {
    if (e.key !== STORE && e.key !== null) return;
    if (!refresh()) return;
    install();
    show();
  });

  boardsButton.addEventListener("click", function (e) {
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
