// The page around the WebAssembly build: the terminal the program draws on,
// its keys, the blinking text, the line that says a run has ended, and the
// import and export of the save set. The program's side is page_bridge.js.
'use strict';

(function () {
  // The PC text palette in the ANSI order the program's renderer uses (PC
  // brown is ANSI yellow, PC light grey ANSI white, and so on).
  var theme = {
    background: '#000000', foreground: '#aaaaaa',
    cursor: '#aaaaaa', cursorAccent: '#000000',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
    brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
  };
  var ansiColours = [theme.black, theme.red, theme.green, theme.yellow, theme.blue, theme.magenta,
    theme.cyan, theme.white, theme.brightBlack, theme.brightRed, theme.brightGreen, theme.brightYellow,
    theme.brightBlue, theme.brightMagenta, theme.brightCyan, theme.brightWhite];
  var saveNames = ['zensave.cnf', 'zensave.fld', 'zensave.gnr'];
  var columns = 80;
  var rows = 25;

  var terminal = new Terminal({
    cols: columns,
    rows: rows,
    theme: theme,
    drawBoldTextInBrightColors: false,
    // Fonts with the box, shade and block glyphs of code page 437.
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace',
    fontSize: 16,
    lineHeight: 1,
    letterSpacing: 0,
    customGlyphs: true,
    scrollback: 0,
    cursorBlink: false,
    allowTransparency: false,
  });
  var screen = document.getElementById('screen');
  terminal.open(screen);

  // The byte queue the program reads its keys from, one piece per onData.
  var encoder = new TextEncoder();
  var page = {
    input: [],
    wake: null,
    storageDirectory: null,
    write: function (bytes) {
      terminal.write(bytes);
    },
    yieldNow: yieldNow,
    syncStorage: syncStorage,
    storageFailed: function (what, error) {
      showFiles('The browser storage could not ' + what + ' the saved game: ' + error);
    },
    runStarted: function () {
      zentilo.exitStatus = undefined;
      zentilo.running = true;
      ended.hidden = true;
    },
    runEnded: function (status) {
      zentilo.exitStatus = status;
      zentilo.running = false;
      zentilo.runsEnded += 1;
      ended.textContent = 'Zentilo has ended (exit status ' + status + '). Press a key to start it again.';
      ended.hidden = false;
    },
  };
  terminal.onData(function (data) {
    page.input.push(encoder.encode(data));
    if (page.wake) page.wake();
  });

  // A turn for the browser without the timers' minimum delay.
  var channel = new MessageChannel();
  var turns = [];
  channel.port1.onmessage = function () {
    var resume = turns.shift();
    if (resume) resume();
  };
  function yieldNow(resume) {
    turns.push(resume);
    channel.port2.postMessage(0);
  }

  var syncing = false;
  var syncWaiting = [];
  // Writes the working directory to IndexedDB; one write at a time, and a
  // request during one makes another after it.
  function syncStorage(done) {
    syncWaiting.push(done || function () {});
    if (syncing) return;
    syncing = true;
    var callbacks = syncWaiting;
    syncWaiting = [];
    Module.FS.syncfs(false, function (error) {
      syncing = false;
      if (error) page.storageFailed('keep', error);
      callbacks.forEach(function (callback) { callback(error); });
      if (syncWaiting.length > 0) {
        var next = syncWaiting;
        syncWaiting = [];
        syncStorage(function (e) { next.forEach(function (callback) { callback(e); }); });
      }
    });
  }

  // The screen as large as the window allows, in whole font pixels.
  function fit() {
    var core = terminal.element.querySelector('.xterm-screen');
    if (!core) return;
    var size = terminal.options.fontSize;
    var width = core.offsetWidth;
    var height = core.offsetHeight;
    if (width === 0 || height === 0) return;
    var reserve = document.getElementById('about').offsetHeight + 40;
    var scale = Math.min((window.innerWidth - 16) / width, (window.innerHeight - reserve) / height);
    var wanted = Math.max(8, Math.floor(size * scale));
    if (wanted !== size) terminal.options.fontSize = wanted;
    // The terminal measures its new cells before its next frame.
    requestAnimationFrame(function () { requestAnimationFrame(placeBlinkLayer); });
  }
  window.addEventListener('resize', fit);

  // Blinking text: the terminal keeps the attribute but does not draw it, so
  // in the off half of the blink a layer covers such cells with their
  // background.
  var blinkLayer = document.createElement('canvas');
  blinkLayer.id = 'blink';
  screen.appendChild(blinkLayer);
  var blinkOff = false;
  function placeBlinkLayer() {
    var core = terminal.element.querySelector('.xterm-screen');
    blinkLayer.style.left = core.offsetLeft + 'px';
    blinkLayer.style.top = core.offsetTop + 'px';
    blinkLayer.style.width = core.offsetWidth + 'px';
    blinkLayer.style.height = core.offsetHeight + 'px';
    var ratio = window.devicePixelRatio || 1;
    blinkLayer.width = Math.round(core.offsetWidth * ratio);
    blinkLayer.height = Math.round(core.offsetHeight * ratio);
    drawBlink();
  }
  function cellBackground(cell) {
    if (cell.isBgDefault()) return theme.background;
    if (cell.isBgPalette()) return ansiColours[cell.getBgColor()] || theme.background;
    var rgb = cell.getBgColor();
    return '#' + ('000000' + rgb.toString(16)).slice(-6);
  }
  // The blinking cells as the terminal last drew them: [x, y, colour].
  var blinkCells = [];
  function findBlinkCells() {
    blinkCells = [];
    var buffer = terminal.buffer.active;
    var cell = buffer.getNullCell();
    for (var y = 0; y < rows; ++y) {
      var line = buffer.getLine(buffer.viewportY + y);
      if (!line) continue;
      for (var x = 0; x < columns; ++x) {
        if (line.getCell(x, cell) && cell.isBlink()) blinkCells.push([x, y, cellBackground(cell)]);
      }
    }
  }
  var blinkDrawn = false;
  function drawBlink() {
    var cover = blinkOff && blinkCells.length > 0;
    if (!cover && !blinkDrawn) return;
    var context = blinkLayer.getContext('2d');
    context.clearRect(0, 0, blinkLayer.width, blinkLayer.height);
    blinkDrawn = cover;
    if (!cover) return;
    var cellWidth = blinkLayer.width / columns;
    var cellHeight = blinkLayer.height / rows;
    blinkCells.forEach(function (c) {
      context.fillStyle = c[2];
      context.fillRect(Math.floor(c[0] * cellWidth), Math.floor(c[1] * cellHeight),
        Math.ceil(cellWidth) + 1, Math.ceil(cellHeight));
    });
  }
  setInterval(function () {
    blinkOff = !blinkOff;
    drawBlink();
  }, 267);
  terminal.onRender(function () {
    findBlinkCells();
    drawBlink();
  });

  // Import and export of the save set, byte for byte.
  var files = document.getElementById('files');
  function showFiles(text) { files.textContent = text; }
  function savePath(name) { return page.storageDirectory + '/' + name; }

  // Writes the chosen files of the save set into the working directory and
  // keeps them; names other than the three are refused.
  function importSaveSet(fileList) {
    var chosen = Array.prototype.slice.call(fileList);
    var refused = chosen.filter(function (file) { return saveNames.indexOf(file.name) < 0; });
    var taken = chosen.filter(function (file) { return saveNames.indexOf(file.name) >= 0; });
    return Promise.all(taken.map(function (file) {
      return file.arrayBuffer().then(function (data) {
        Module.FS.writeFile(savePath(file.name), new Uint8Array(data));
        return file.name;
      });
    })).then(function (names) {
      return new Promise(function (resolve) { syncStorage(function () { resolve(names); }); });
    }).then(function (names) {
      var text = names.length > 0 ? 'Imported ' + names.join(', ') + '; choose Lataa to load it.' : '';
      if (refused.length > 0) {
        text += (text ? ' ' : '') + 'Not a save file: ' +
          refused.map(function (file) { return file.name; }).join(', ') + '.';
      }
      showFiles(text);
      return names;
    });
  }

  // The files of the save set in the working directory, by name.
  function exportSaveSet() {
    var found = {};
    saveNames.forEach(function (name) {
      try {
        found[name] = Module.FS.readFile(savePath(name));
      } catch (error) {
        // Not saved yet.
      }
    });
    return found;
  }

  document.getElementById('import').addEventListener('change', function (event) {
    importSaveSet(event.target.files).then(function () {
      event.target.value = '';
      terminal.focus();
    });
  });
  document.getElementById('export').addEventListener('click', function () {
    var found = exportSaveSet();
    var names = Object.keys(found);
    if (names.length === 0) {
      showFiles('Nothing saved yet: the game is saved when you quit after a change.');
      return;
    }
    names.forEach(function (name) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([found[name]], { type: 'application/octet-stream' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    });
    showFiles('Exported ' + names.join(', ') + '.');
    terminal.focus();
  });

  var ended = document.getElementById('ended');
  var zentilo = {
    terminal: terminal,
    exitStatus: undefined,
    running: false,
    runsEnded: 0,
    importSaveSet: importSaveSet,
    exportSaveSet: exportSaveSet,
  };
  window.zentilo = zentilo;

  window.Module = {
    zentiloPage: page,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  fit();
  terminal.focus();
})();
