// The board editor: a full-page form laid out like the game's board (name, six categories,
// thirty clues with their responses, the Daily Double picked by clicking a cell, the Final).
// The form is written out as a board file and handed to the game (page_boards.cpp), which
// checks it with its own rules; each message is shown at the field its line came from. Every
// change is kept in the browser's storage at once, with Undo and Redo over the whole form;
// Download and Open write and read .board files; a range pasted from a spreadsheet, or a .csv
// file, fills the form. Beside the form the game draws the clue being edited as its big-letter
// banner and the board screen with the category labels (page_preview.cpp). "Play it" adds the
// board and has the game's chooser open at it. While the editor is open the keys are the form's,
// never the game's.
QX.editor = (function () {
  var STORE = "quibblex.editor";
  var COLUMNS = 6, ROWS = 5;
  var view = document.getElementById("editor");
  var grid = document.getElementById("ed-grid");
  var fields = {};      // field id -> input
  var lineField = [];   // board file line -> field id
  var undoStack = [], redoStack = [];
  var lastEdit = { field: "", atMs: 0 };
  var messages = [];    // [line, reason, whole] of the last check
  var importNote = "";

  function blank() {
    var board = { name: "", dd: [0, 0], categories: [], finalClue: "", finalResponse: "" };
    for (var c = 0; c < COLUMNS; c++) {
      var clues = [];
      for (var r = 0; r < ROWS; r++) clues.push(["", ""]);
      board.categories.push({ name: "", clues: clues });
    }
    return board;
  }
  // A kept draft, taken field by field: whatever does not fit the form is left empty.
  function fromKept(kept) {
    var b = blank();
    function text(value) { return typeof value === "string" ? value : ""; }
    if (!kept || typeof kept !== "object") return b;
    b.name = text(kept.name);
    if (Array.isArray(kept.dd) && kept.dd[0] >= 1 && kept.dd[0] <= COLUMNS &&
        kept.dd[1] >= 1 && kept.dd[1] <= ROWS) b.dd = [kept.dd[0] | 0, kept.dd[1] | 0];
    b.finalClue = text(kept.finalClue);
    b.finalResponse = text(kept.finalResponse);
    (Array.isArray(kept.categories) ? kept.categories : []).slice(0, COLUMNS).forEach(function (k, c) {
      if (!k) return;
      b.categories[c].name = text(k.name);
      (Array.isArray(k.clues) ? k.clues : []).slice(0, ROWS).forEach(function (clue, r) {
        if (Array.isArray(clue)) b.categories[c].clues[r] = [text(clue[0]), text(clue[1])];
      });
    });
    return b;
  }
  function isEmpty(b) { return JSON.stringify(b) === JSON.stringify(blank()); }
  var board = blank();
  try {
    board = fromKept(JSON.parse(window.localStorage.getItem(STORE) || "null"));
  } catch (e) { /* no storage, or nothing readable kept: the form starts empty */ }

  function copy(b) { return JSON.parse(JSON.stringify(b)); }
  function keep() {
    try {
      window.localStorage.setItem(STORE, JSON.stringify(board));
    } catch (e) {
      importNote = "The browser did not keep this draft (its storage is off or full): download it.";
    }
  }

  // ---- The form ----
  function input(id, placeholder, className) {
    var e = document.createElement("input");
    e.type = "text";
    e.id = "ed-" + id;
    e.className = className || "";
    e.placeholder = placeholder;
    e.autocomplete = "off";
    e.spellcheck = false;
    e.dataset.field = id;
    fields[id] = e;
    return e;
  }
  function message(id) {
    var m = document.createElement("div");
    m.className = "ed-message";
    m.id = "ed-msg-" + id;
    return m;
  }
  // The grid in reading order: the category row, then each row of values left to right, so
  // that Tab and Shift+Tab walk it as it reads.
  function build() {
    for (var c = 0; c < COLUMNS; c++) {
      var head = document.createElement("div");
      head.className = "ed-head";
      head.appendChild(input("cat-" + c, "Category " + (c + 1), "ed-cat"));
      head.appendChild(message("cat-" + c));
      grid.appendChild(head);
    }
    for (var r = 0; r < ROWS; r++) {
      for (c = 0; c < COLUMNS; c++) {
        var cell = document.createElement("div");
        cell.className = "ed-cell";
        cell.id = "ed-cell-" + c + "-" + r;
        cell.dataset.column = c + 1;
        cell.dataset.row = r + 1;
        var value = document.createElement("span");
        value.className = "ed-value";
        value.textContent = (r + 1) * 100;
        cell.appendChild(value);
        cell.appendChild(input("clue-" + c + "-" + r, "clue", "ed-clue"));
        cell.appendChild(input("resp-" + c + "-" + r, "What is ...?", "ed-resp"));
        cell.appendChild(message("cell-" + c + "-" + r));
        cell.addEventListener("click", pickDailyDouble);
        grid.appendChild(cell);
      }
    }
  }
  function pickDailyDouble(e) {
    if (e.target.tagName === "INPUT") return;
    var cell = e.currentTarget;
    change("dd", function () { board.dd = [+cell.dataset.column, +cell.dataset.row]; });
  }

  function get(id) {
    var parts = id.split("-");
    if (id === "name") return board.name;
    if (id === "final-clue") return board.finalClue;
    if (id === "final-resp") return board.finalResponse;
    if (parts[0] === "cat") return board.categories[+parts[1]].name;
    return board.categories[+parts[1]].clues[+parts[2]][parts[0] === "clue" ? 0 : 1];
  }
  function set(id, value) {
    var parts = id.split("-");
    if (id === "name") board.name = value;
    else if (id === "final-clue") board.finalClue = value;
    else if (id === "final-resp") board.finalResponse = value;
    else if (parts[0] === "cat") board.categories[+parts[1]].name = value;
    else board.categories[+parts[1]].clues[+parts[2]][parts[0] === "clue" ? 0 : 1] = value;
  }

  // ---- The board file ----
  function oneLine(text) { return String(text).replace(/[\r\n]+/g, " "); }
  function fileName() {
    var name = board.name.trim();
    return (/^[A-Za-z0-9_-]{1,8}$/.test(name) ? name : "draft") + ".board";
  }
  // The form as a board file; lineField maps each line back to its field.
  function source() {
    var lines = [];
    lineField = [null];
    function line(text, field) { lines.push(text); lineField.push(field); }
    line("name: " + oneLine(board.name), "name");
    if (board.dd[0]) line("daily double: column " + board.dd[0] + ", row " + board.dd[1], "dd");
    board.categories.forEach(function (category, c) {
      line("", null);
      line("category: " + oneLine(category.name), "cat-" + c);
      category.clues.forEach(function (clue, r) {
        line((r + 1) * 100 + ": " + oneLine(clue[0]) + " | " + oneLine(clue[1]),
             "cell-" + c + "-" + r);
      });
    });
    line("", null);
    line("final: " + oneLine(board.finalClue) + " | " + oneLine(board.finalResponse), "final");
    return lines.join("\n") + "\n";
  }

  function withTexts(texts, fn) {
    var at = texts.map(function (text) {
      var length = lengthBytesUTF8(text) + 1, where = Module._malloc(length);
      stringToUTF8(text, where, length);
      return where;
    });
    try { return fn(at); } finally { at.forEach(function (where) { Module._free(where); }); }
  }
  function callGame(fn, a, b) {
    return withTexts([a, b], function (at) { return UTF8ToString(fn(at[0], at[1])); });
  }
  // The game checks the board; each message goes to its field.
  function check() {
    var text = source();
    if (!QX.started || !Module._qx_editor_check) {
      QX.afterStart().then(check);
      return;
    }
    messages = JSON.parse(callGame(Module._qx_editor_check, fileName(), text));
    var at = {};
    var general = [];
    messages.forEach(function (m) {
      var field = lineField[m[0]];
      if (field && field !== "dd") (at[field] = at[field] || []).push(m[1]);
      else general.push(m[2]);
    });
    Array.prototype.forEach.call(view.querySelectorAll(".ed-message"), function (e) {
      var id = e.id.slice("ed-msg-".length);
      e.textContent = (at[id] || []).join("\n");
      var holder = e.parentNode;
      holder.classList.toggle("ed-fault", !!at[id]);
    });
    document.getElementById("ed-general").textContent = general.join("\n");
    var playable = messages.length === 0;
    document.getElementById("ed-status").textContent = playable ?
        "The game can play this board." :
        messages.length + (messages.length === 1 ? " thing" : " things") +
        " to fix before it can be played (it is kept as a draft meanwhile).";
    document.getElementById("ed-play").disabled = !playable;
    document.getElementById("ed-note").textContent = importNote;
  }

  // ---- The preview: the game draws the clue being edited as its big-letter banner, and the
  // board screen with the category labels and that cell highlighted, each into a frame that is
  // placed here by the rule that places the game's picture. While the teacher types it is
  // redrawn at most every PREVIEW_MS, with what the form holds then.
  var previewOf = [1, 1];  // [column 1-6 or 0 for the Final, row 1-5]
  var previewAsked = false, PREVIEW_MS = 50;
  function preview() {
    if (previewAsked) return;
    previewAsked = true;
    window.setTimeout(drawPreview, PREVIEW_MS);
  }
  // Paints a frame the game drew into `canvas`; false when it drew none.
  function paint(canvas, at) {
    if (!at) return false;
    var width = Module._qx_preview_width(), height = Module._qx_preview_height();
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    var pixels = new Uint8ClampedArray(HEAPU8.subarray(at, at + width * height * 4));
    canvas.getContext("2d", { alpha: false }).putImageData(new ImageData(pixels, width, height), 0, 0);
    var box = canvas.parentNode, ratio = window.devicePixelRatio || 1, rect = Module._malloc(16);
    Module._qx_preview_place(Math.round(box.clientWidth * ratio), Math.round(box.clientHeight * ratio),
                             width, height, rect);
    canvas.style.left = HEAP32[rect >> 2] / ratio + "px";
    canvas.style.top = HEAP32[(rect >> 2) + 1] / ratio + "px";
    canvas.style.width = HEAP32[(rect >> 2) + 2] / ratio + "px";
    canvas.style.height = HEAP32[(rect >> 2) + 3] / ratio + "px";
    Module._free(rect);
    return true;
  }
  function drawPreview() {
    previewAsked = false;
    if (!QX.started) {
      QX.afterStart().then(preview);
      return;
    }
    if (view.hidden) return;
    var column = previewOf[0], row = previewOf[1];
    var lines = "";
    var drawn = withTexts([fileName(), source()], function (at) {
      // The banner's three lines of ten as text, for whoever cannot see the picture.
      var banner = UTF8ToString(Module._qx_editor_banner(at[0], at[1], column, row));
      if (banner.length === 30) lines = [banner.slice(0, 10), banner.slice(10, 20), banner.slice(20)].join("\n");
      return [paint(document.getElementById("ed-banner"),
                    Module._qx_preview_banner(at[0], at[1], column, row)),
              paint(document.getElementById("ed-board"),
                    Module._qx_preview_board(at[0], at[1], column, row))];
    });
    document.getElementById("ed-banner").setAttribute("aria-label", lines);
    var where = column ? (row * 100) + " in " + (board.categories[column - 1].name.trim() ||
                                                  "column " + column) : "the Final";
    document.getElementById("ed-banner-note").textContent = drawn[0] ?
        "The clue for " + where + " as the class will see it:" :
        "The clue for " + where + " cannot be shown yet: see its message.";
    document.getElementById("ed-banner").hidden = !drawn[0];
    document.getElementById("ed-board").hidden = !drawn[1];
  }

  function show() {
    Object.keys(fields).forEach(function (id) {
      if (fields[id].value !== get(id)) fields[id].value = get(id);
    });
    Array.prototype.forEach.call(grid.querySelectorAll(".ed-cell"), function (cell) {
      cell.classList.toggle("ed-dd", +cell.dataset.column === board.dd[0] &&
                                     +cell.dataset.row === board.dd[1]);
    });
    document.getElementById("ed-dd-text").textContent = board.dd[0] ?
        "Daily Double: column " + board.dd[0] + ", row " + board.dd[1] + "." :
        "Daily Double: click a cell (or press Ctrl+D in it).";
    check();
    preview();
  }

  // One change to the form: undoable (typing in one field within a second is one step), kept.
  function change(field, apply) {
    var nowMs = Date.now();
    if (field !== lastEdit.field || nowMs - lastEdit.atMs > 1000 || field === "dd") {
      undoStack.push(copy(board));
      if (undoStack.length > 500) undoStack.shift();
    }
    lastEdit = { field: field, atMs: nowMs };
    redoStack = [];
    apply();
    keep();
    show();
  }
  function undo() {
    if (!undoStack.length) return;
    redoStack.push(copy(board));
    board = undoStack.pop();
    lastEdit = { field: "", atMs: 0 };
    keep();
    show();
  }
  function redo() {
    if (!redoStack.length) return;
    undoStack.push(copy(board));
    board = redoStack.pop();
    lastEdit = { field: "", atMs: 0 };
    keep();
    show();
  }

  // ---- Keys: Enter goes down a column ----
  function below(id) {
    var parts = id.split("-");
    if (parts[0] === "cat") return "clue-" + parts[1] + "-0";
    if (parts[0] === "clue" || parts[0] === "resp") {
      var c = +parts[1], r = +parts[2];
      if (r + 1 < ROWS) return parts[0] + "-" + c + "-" + (r + 1);
      return c + 1 < COLUMNS ? "cat-" + (c + 1) : "final-clue";
    }
    if (id === "name") return "cat-0";
    if (id === "final-clue") return "final-resp";
    return null;
  }
  function onKey(e) {
    if (view.hidden) return;
    // The answer key covers the editor: Esc closes it.
    if (QX.boards.answerKeyShown()) {
      if (e.code === "Escape") QX.boards.closeAnswerKey();
      return;
    }
    var ctrl = e.ctrlKey || e.metaKey;
    if (e.code === "Escape") { e.preventDefault(); close(); return; }
    if (ctrl && !e.shiftKey && e.code === "KeyZ") { e.preventDefault(); undo(); return; }
    if (ctrl && (e.code === "KeyY" || (e.shiftKey && e.code === "KeyZ"))) {
      e.preventDefault();
      redo();
      return;
    }
    var field = e.target && e.target.dataset && e.target.dataset.field;
    if (!field) return;
    if (ctrl && e.code === "KeyD") {
      e.preventDefault();
      var cell = e.target.closest(".ed-cell");
      if (cell) change("dd", function () { board.dd = [+cell.dataset.column, +cell.dataset.row]; });
      return;
    }
    if ((e.code === "Enter" || e.code === "NumpadEnter") && !e.altKey) {
      e.preventDefault();
      var next = below(field);
      if (next) fields[next].focus();
    }
  }

  // ---- From a spreadsheet ----
  // Rows of cells: "category, value, clue, response" rows, or a six-column grid (the category
  // names, then five rows of clues, then optionally five rows of responses).
  function fillFromRows(rows, what) {
    rows = rows.filter(function (row) { return row.some(function (c) { return c.trim(); }); });
    var unused = [], used = 0;
    var next = copy(board);
    if (rows.length && rows[0].length >= 6 && !/^\$?\d+$/.test((rows[0][1] || "").trim())) {
      rows.forEach(function (row, i) {
        if (i > 10) { unused.push("row " + (i + 1) + ": the grid has a row of names, five of clues and five of responses"); return; }
        for (var c = 0; c < COLUMNS; c++) {
          var cellText = (row[c] || "").trim();
          if (i === 0) next.categories[c].name = cellText;
          else next.categories[c].clues[(i - 1) % ROWS][i <= ROWS ? 0 : 1] = cellText;
        }
        if (row.slice(COLUMNS).some(function (c) { return c.trim(); })) {
          unused.push("row " + (i + 1) + ": only the first six columns are used");
        }
        used++;
      });
    } else {
      var columnOf = {};
      var taken = 0;
      rows.forEach(function (row, i) {
        var where = "row " + (i + 1) + ": ";
        if (row.length < 4) { unused.push(where + "it has " + row.length + " cells; a row is category, value, clue, response"); return; }
        var name = row[0].trim(), value = row[1].trim().replace(/^\$/, "");
        if (/^final$/i.test(name)) {
          next.finalClue = row[2].trim();
          next.finalResponse = row[3].trim();
          used++;
          return;
        }
        if (!/^[1-5]00$/.test(value)) { unused.push(where + "the value \"" + row[1].trim() + "\" is not 100, 200, 300, 400 or 500"); return; }
        var key = name.toUpperCase();
        if (!(key in columnOf)) {
          if (taken === COLUMNS) { unused.push(where + "the category \"" + name + "\" would be a seventh; a board has six"); return; }
          columnOf[key] = taken++;
          next.categories[columnOf[key]].name = name;
        }
        next.categories[columnOf[key]].clues[+value[0] - 1] = [row[2].trim(), row[3].trim()];
        used++;
      });
    }
    importNote = what + ": " + used + (used === 1 ? " row" : " rows") + " used" +
        (unused.length ? "; not used:\n" + unused.join("\n") : ".");
    change("import", function () { board = next; });
  }
  function parseTsv(text) {
    return text.replace(/\r\n?/g, "\n").replace(/\n$/, "").split("\n")
        .map(function (line) { return line.split("\t"); });
  }
  function parseCsv(text) {
    var rows = [], row = [], cell = "", quoted = false;
    text = text.replace(/^\ufeff/, "");
    for (var i = 0; i < text.length; i++) {
      var ch = text[i];
      if (quoted) {
        if (ch === '"' && text[i + 1] === '"') { cell += '"'; i++; }
        else if (ch === '"') quoted = false;
        else cell += ch;
      } else if (ch === '"') quoted = true;
      else if (ch === "," || ch === ";") { row.push(cell); cell = ""; }
      else if (ch === "\n" || ch === "\r") {
        if (ch === "\r" && text[i + 1] === "\n") i++;
        row.push(cell); rows.push(row); row = []; cell = "";
      } else cell += ch;
    }
    if (cell || row.length) { row.push(cell); rows.push(row); }
    return rows;
  }
  function onPaste(e) {
    var text = e.clipboardData && e.clipboardData.getData("text/plain");
    if (!text || (text.indexOf("\t") < 0)) return;  // plain text goes into the field
    e.preventDefault();
    fillFromRows(parseTsv(text), "Pasted");
  }

  // ---- Files ----
  function download() {
    var a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([source()], { type: "text/plain" }));
    a.download = fileName();
    document.body.appendChild(a);
    a.click();
    setTimeout(function () { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
  }
  function openText(name, text) {
    if (/\.csv$/i.test(name) || /\.tsv$/i.test(name) || /\.txt$/i.test(name)) {
      fillFromRows(/\t/.test(text) ? parseTsv(text) : parseCsv(text), name);
      return;
    }
    var read = JSON.parse(callGame(Module._qx_editor_read, name, text));
    var next = blank();
    next.name = read.name;
    next.dd = read.dd;
    read.categories.forEach(function (category, c) {
      next.categories[c].name = category.name;
      category.clues.forEach(function (clue, r) { next.categories[c].clues[r] = clue; });
    });
    next.finalClue = read["final"][0];
    next.finalResponse = read["final"][1];
    var comments = text.split(/\r\n?|\n/).filter(function (l) { return /^\s*#/.test(l); }).length;
    importNote = name + " opened" + (comments ? "; its " + comments + " comment line" +
        (comments === 1 ? " is" : "s are") + " not kept (the form has no place for comments)" : "") +
        (read.faults ? "; the lines the game could not read are left empty" : "") + ".";
    change("open", function () { board = next; });
  }
  function openFile(file) {
    file.text().then(function (text) {
      QX.afterStart().then(function () { openText(file.name, text); });
    });
  }

  // ---- Open and close ----
  function open(startWith, text) {
    if (startWith === "new") {
      // The draft is kept in one place only: a new board replaces it, so ask first.
      if (!isEmpty(board) && !window.confirm("Start a new board? The draft" +
          (board.name ? " \"" + board.name + "\"" : "") + " is replaced (download it first " +
          "to keep it; Undo brings it back while the editor is open).")) {
        startWith = null;
      } else {
        change("new", function () { board = blank(); });
      }
      importNote = "";
    } else if (typeof startWith === "string") {
      openText(startWith, text);
    }
    view.hidden = false;
    QX.events.focusLost();
    show();
    fields.name.focus();
  }
  function close() {
    view.hidden = true;
    QX.events.focusLost();
    if (document.activeElement) document.activeElement.blur();
  }

  // ---- Play it: the game's next chooser opens at the board. Before the game's first chooser
  // that is the game running now; past it, a new game (as Play again), after asking while a game
  // runs. The page carries the board's name across the reload.
  var PLAY = "quibblex.play";
  function selectAtChooser(name) {
    return withTexts([name], function (at) { return Module._qx_select_board_at_chooser(at[0]); });
  }
  function play(name) {
    var listed = QX.boards.names.some(function (n) { return n.toUpperCase() === name.toUpperCase(); });
    if (!listed) {
      importNote = name + " is not in the chooser: the Boards panel says why.";
      show();
      return;
    }
    if (QX.running && selectAtChooser(name)) {
      close();
      return;
    }
    if (QX.running && !window.confirm("Play " + name + " in a new game? The game being played " +
        "ends (scores are kept by hand). The new game starts with its setup, and then the " +
        "chooser opens at " + name + ".")) return;
    try {
      window.sessionStorage.setItem(PLAY, name);
    } catch (e) { /* no storage: the chooser opens at the first board */ }
    QX.running = false;  // the game ends here: the page asks no more
    window.location.reload();
  }
  try {
    var toPlay = window.sessionStorage.getItem(PLAY);
    window.sessionStorage.removeItem(PLAY);
    // (QX.afterStart comes with the start's module, after this one.)
    if (toPlay) {
      Promise.resolve().then(function () { return QX.afterStart(); })
          .then(function () { selectAtChooser(toPlay); });
    }
  } catch (e) { /* no storage: nothing was carried over */ }

  build();
  view.addEventListener("input", function (e) {
    var field = e.target.dataset.field;
    if (!field) return;
    var value = e.target.value;
    change(field, function () { set(field, value); });
  });
  // Wherever the focus is (a button, or nothing after a file was chosen), the keys are the form's.
  window.addEventListener("keydown", onKey);
  view.addEventListener("paste", onPaste);
  view.addEventListener("focusin", function (e) {
    var parts = (e.target.dataset.field || "").split("-");
    if (parts[0] === "clue" || parts[0] === "resp") previewOf = [+parts[1] + 1, +parts[2] + 1];
    else if (parts[0] === "cat") previewOf = [+parts[1] + 1, previewOf[0] === +parts[1] + 1 ? previewOf[1] : 1];
    else if (parts[0] === "final") previewOf = [0, 0];
    else return;
    preview();
  });
  fields.name = document.getElementById("ed-name");
  fields["final-clue"] = document.getElementById("ed-final-clue");
  fields["final-resp"] = document.getElementById("ed-final-resp");
  function on(id, fn) {
    document.getElementById(id).addEventListener("click", function (e) {
      e.preventDefault();
      fn();
    });
  }
  on("ed-key", function () {
    var name = fileName(), text = source();
    var lengthN = lengthBytesUTF8(name) + 1, atN = Module._malloc(lengthN);
    var lengthT = lengthBytesUTF8(text) + 1, atT = Module._malloc(lengthT);
    var atError = Module._malloc(4);
    stringToUTF8(name, atN, lengthN);
    stringToUTF8(text, atT, lengthT);
    var key = UTF8ToString(Module._qx_editor_answer_key(atN, atT, atError));
    var isError = HEAP32[atError >> 2] !== 0;
    [atN, atT, atError].forEach(function (at) { Module._free(at); });
    QX.boards.showAnswerKey(-1, key, isError, name);
  });
  on("ed-undo", undo);
  on("ed-redo", redo);
  on("ed-download", download);
  on("ed-open", function () { document.getElementById("ed-file").click(); });
  on("ed-close", close);
  on("ed-clear", function () { importNote = ""; change("new", function () { board = blank(); }); });
  on("ed-save", function () {
    QX.boards.add([new File([source()], fileName())]);
  });
  on("ed-play", function () {
    if (messages.length) return;
    var name = board.name.trim();
    QX.boards.add([new File([source()], fileName())]).then(function () { play(name); });
  });
  document.getElementById("ed-file").addEventListener("change", function (e) {
    var input = e.currentTarget;
    if (input.files.length) openFile(input.files[0]);
    input.value = "";
  });
  on("new-board", function () { open("new"); });
  on("edit-board", function () { open(); });

  return {
    shown: function () { return !view.hidden; },
    open: open,
    close: close,
    source: source,
    messages: function () { return messages; },
    openText: openText,
    // The preview drawn at once (its canvases are "ed-banner" and "ed-board").
    drawPreview: drawPreview
  };
})();
