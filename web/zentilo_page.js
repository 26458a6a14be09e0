// The page around the WebAssembly build: the terminal the program draws on
// and its keys, the runs of the program (one tab at a time plays, each run
// reading the stored save set afresh and storing only what it saved), the
// controls beside the screen (import, export, share, the on-screen keys, the
// screen-reader mode) and the offline copy. The program's side is
// page_bridge.js; the other parts are the page's other scripts.
'use strict';

(function (parts) {
  var notice = document.getElementById('notice');
  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = !text;
    refit();
  }

  // Opened as a file the browser refuses the program's own files to it.
  if (location.protocol === 'file:') {
    document.getElementById('stage').hidden = true;
    notice.textContent = 'Zentilo has to come from a web server, not from a file: in the folder that holds ' +
      'this page, run  python3 -m http.server  and open http://localhost:8000/ in the browser.';
    notice.hidden = false;
    return;
  }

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

  var terminal = new Terminal({
    cols: 80,
    rows: 25,
    theme: theme,
    drawBoldTextInBrightColors: false,
    // Fonts with the box, shade and block glyphs of code page 437.
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace',
    fontSize: 16,
    lineHeight: 1,
    letterSpacing: 0,
    customGlyphs: true,
    scrollback: 0,
    // The PC's cursor: an underline, which leaves the cell's own glyph and
    // colours in view; blink_layer.js makes it blink.
    cursorStyle: 'underline',
    cursorBlink: false,
    cursorInactiveStyle: 'underline',
    allowTransparency: false,
  });
  var stage = document.getElementById('stage');
  var screen = document.getElementById('screen');
  terminal.open(screen);
  // Tab and Shift-Tab leave the screen for the controls, as everywhere else
  // on a page; the program has no use for Tab.
  terminal.attachCustomKeyEventHandler(function (event) { return event.key !== 'Tab'; });

  var placeBlinkLayer = parts.blinkLayer.attach(terminal, screen, theme, ansiColours);
  var keys = document.getElementById('keys');
  parts.screenFit.makeKeys(keys, terminal);
  parts.tapToPlay.attach({
    terminal: terminal, screen: screen,
    keySends: function (name) { return parts.screenFit.keySends(terminal, name); },
    running: function () { return zentilo.running; },
  });
  var focusCue = document.getElementById('focus-cue');
  var play = document.getElementById('play');
  function refit() {
    if (!terminal) return;
    // The key bar below the screen takes its height from the screen's box;
    // beside it (a phone on its side) the style sheet has made room.
    var below = !keys.hidden && getComputedStyle(play).flexDirection !== 'row' ? keys.offsetHeight + 4 + 'px' : '0px';
    if (document.documentElement.style.getPropertyValue('--keys-below') !== below) {
      document.documentElement.style.setProperty('--keys-below', below);
    }
    parts.screenFit.fit(terminal, stage, screen, function () {
      screen.classList.remove('unfitted');
      placeBlinkLayer();
    });
  }
  window.addEventListener('resize', refit);

  // The byte queue the program reads its keys from, one piece per onData.
  var encoder = new TextEncoder();
  var page = {
    input: [],
    wake: null,
    workingDirectory: null,
    // The save files' names, in the program's order of them.
    saveNames: parts.saveNames,
    write: function (bytes) { terminal.write(bytes); },
    yieldNow: yieldNow,
    turnTaken: turnTaken,
    beginRun: beginRun,
    beforeRead: beforeRead,
    endRun: endRun,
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

  // The run: whether one is going, its exit status once it has ended, and
  // the generations it has stepped. The program's counter runs from 0 to
  // 9999 and starts again; it is read at every turn the program gives the
  // browser, at least every 12 ms of work, far fewer than 10,000 steps at any
  // speed the loop reaches, so the steps between two readings add up to the
  // number stepped.
  var kCounterRange = 10000;
  var run = { watch: null, lastCounter: 0, generations: 0, turns: 0, storeReadAtTurn: -1 };
  function turnTaken() {
    run.turns += 1;
    if (!run.watch) return;
    var counter = run.watch.generation();
    run.generations += ((counter - run.lastCounter) % kCounterRange + kCounterRange) % kCounterRange;
    run.lastCounter = counter;
  }

  var files = document.getElementById('files');
  function showFiles(text) { files.textContent = text; }
  var store = parts.saveStore;
  function savePath(name) { return page.workingDirectory + '/' + name; }

  // The working directory's save files made what is stored now. The first
  // read comes before the program's file system exists, so what it found is
  // put in place when the run begins.
  var pendingSet = null;
  function readStoreIntoDirectory() {
    return store.read().catch(function (error) {
      showFiles('The browser storage could not be read: ' + error.message + '.');
      return {};
    }).then(function (stored) {
      pendingSet = stored;
      if (page.workingDirectory) placeStoredSet();
    });
  }
  function placeStoredSet() {
    var stored = pendingSet;
    pendingSet = null;
    if (!stored) return;
    parts.saveNames.forEach(function (name) {
      if (stored[name]) {
        Module.FS.writeFile(savePath(name), stored[name]);
      } else {
        try { Module.FS.unlink(savePath(name)); } catch (error) { /* not there */ }
      }
    });
    run.storeReadAtTurn = run.turns;
  }

  // The lock and the stored set for a run: asked for at once when the page
  // loads, while the program itself is still coming, and again at the start
  // of every later run. What waited for the lock meanwhile (an import) runs
  // first, in order, once the lock is this tab's.
  var freeLock = null;
  var waitingForLock = null;
  function takeTurnToPlay() {
    waitingForLock = [];
    return parts.gameLock.acquire(function () {
      showNotice('Zentilo is open in another tab of this browser, and one tab plays at a time. ' +
        'It starts here by itself as soon as the game there ends or that tab is closed.');
    }).then(function (free) {
      freeLock = free;
      showNotice('');
      var tasks = waitingForLock;
      waitingForLock = null;
      return tasks.reduce(function (done, task) { return done.then(task); }, Promise.resolve());
    }).then(readStoreIntoDirectory);
  }

  // Runs task() (it returns a promise) while this tab holds the game's
  // lock, so what it writes to the store never crosses another tab's run;
  // onHeld() is called first when it has to wait for that run to end.
  function underLock(task, onHeld) {
    if (freeLock) return task();
    if (waitingForLock) {
      onHeld();
      return new Promise(function (done) {
        waitingForLock.push(function () { return task().then(done); });
      });
    }
    return parts.gameLock.acquire(onHeld).then(function (free) {
      return task().then(function (result) {
        free();
        return result;
      }, function (error) {
        free();
        throw error;
      });
    });
  }
  var firstTurnToPlay = null;

  function beginRun(watch, started) {
    var ready = firstTurnToPlay || takeTurnToPlay();
    firstTurnToPlay = null;
    ready.then(function () {
      placeStoredSet();
      // Keys pressed while the tab waited were meant for no run.
      page.input.length = 0;
      run.watch = watch;
      run.lastCounter = watch.generation();
      zentilo.exitStatus = undefined;
      zentilo.running = true;
      ended.hidden = true;
      // Another tab may have kept its game in play meanwhile.
      showBringBack();
      started();
    });
  }

  function beforeRead(done) {
    if (run.storeReadAtTurn === run.turns) {
      done();
      return;
    }
    readStoreIntoDirectory().then(done);
  }

  // Stores the save set when the run saved it (replaced it whole), frees
  // the lock for the next tab and says how the run ended.
  function endRun(status, setSaved, keepGame, done) {
    var inPlay = keepGame && run.watch ? run.watch.saveFiles() : null;
    run.watch = null;
    var saved = {};
    if (setSaved) {
      parts.saveNames.forEach(function (name) {
        try {
          saved[name] = Module.FS.readFile(savePath(name));
        } catch (error) {
          // Moved away since: nothing of it to keep.
        }
      });
    }
    var kept = Object.keys(saved).length === 0 ? Promise.resolve() : store.write(saved).catch(function (error) {
      showFiles('The browser storage could not keep the saved game: ' + error.message + '.');
    });
    kept.then(function () {
      return inPlay && keepGameInPlay(inPlay);
    }).then(function () {
      if (freeLock) freeLock();
      freeLock = null;
      zentilo.exitStatus = status;
      zentilo.running = false;
      zentilo.runsEnded += 1;
      ended.textContent = 'Zentilo has ended (exit status ' + status + '). Press a key to start it again.';
      ended.hidden = false;
      done();
    });
  }

  // The game in play kept aside, beside the save set, when a run ends other
  // than by the confirmed quit or its tab closes in a game not saved; the
  // button brings it back as the saved game.
  function keepGameInPlay(files) {
    return store.keep(files).then(showBringBack, function (error) {
      showFiles('The browser storage could not keep the game in play: ' + error.message + '.');
    });
  }
  var bringBack = document.getElementById('bring-back');
  function showBringBack() {
    return store.readKept().then(function (kept) {
      var whole = parts.saveSetFiles.isWhole(kept);
      if (whole) bringBack.textContent = 'Bring back the game in play (generation ' + parts.saveSetFiles.generationOf(kept) + ')';
      if (bringBack.hidden === whole) {
        bringBack.hidden = !whole;
        refit();
      }
    }, function () { /* the storage said why elsewhere */ });
  }
  function bringBackGame() {
    return underLock(function () {
      return store.swapKept();
    }, function () {
      showFiles('Zentilo is playing in another tab: the game in play is brought back as soon as this tab may play.');
    }).then(function (saved) {
      showFiles('The game in play (generation ' + parts.saveSetFiles.generationOf(saved) + ') is the saved game now; ' +
        'choose Lataa to load it. The save set it replaced is kept aside in its place.');
      return showBringBack();
    }, function (error) {
      showFiles('The game in play could not be brought back: ' + (error ? error.message : 'the storage refused it') + '.');
    });
  }
  window.addEventListener('pagehide', function () {
    if (zentilo.running && run.watch && run.watch.modified()) keepGameInPlay(run.watch.saveFiles());
  });

  // A control clicked with the pointer gives the keyboard back to the
  // screen; one worked from the keyboard keeps it, for the next Tab.
  function thenBackToScreen(action) {
    return function (event) {
      var byPointer = event.detail > 0;
      Promise.resolve(action()).then(function (keepFocus) {
        if (byPointer && keepFocus !== 'keep') terminal.focus();
      });
    };
  }

  var saveSetControls = parts.saveSetControls.attach({
    terminal: terminal, showFiles: showFiles, refit: refit, thenBackToScreen: thenBackToScreen, underLock: underLock,
  });
  var importFiles = saveSetControls.importFiles;
  bringBack.addEventListener('click', thenBackToScreen(bringBackGame));
  showBringBack();
  var offerLinkedSet = saveSetControls.offerLinkedSet;

  // The on-screen keys: shown where the primary pointer is coarse, and on
  // demand anywhere.
  var keysToggle = document.getElementById('keys-toggle');
  var coarse = window.matchMedia('(pointer: coarse)');
  var keysChosen = null;
  function showKeys() {
    var shown = keysChosen === null ? coarse.matches : keysChosen;
    keys.hidden = !shown;
    keysToggle.setAttribute('aria-pressed', String(shown));
    showFocusCue();
    refit();
  }
  keysToggle.addEventListener('click', thenBackToScreen(function () {
    keysChosen = keys.hidden;
    showKeys();
  }));
  coarse.addEventListener('change', showKeys);
  // On a touch screen the key bar and taps are the keyboard: the terminal's
  // input asks for no system keyboard, which would cover the screen.
  function chooseInputMode() {
    if (coarse.matches) terminal.textarea.setAttribute('inputmode', 'none');
    else terminal.textarea.removeAttribute('inputmode');
  }
  chooseInputMode();
  coarse.addEventListener('change', chooseInputMode);

  // The screen-reader mode: the terminal's own accessible rows, and the
  // status line (row 24 from column 25) said whenever it changes.
  var readerToggle = document.getElementById('reader-toggle');
  var announce = document.getElementById('announce');
  var lastStatus = '';
  readerToggle.addEventListener('click', thenBackToScreen(function () {
    var on = !terminal.options.screenReaderMode;
    terminal.options.screenReaderMode = on;
    readerToggle.setAttribute('aria-pressed', String(on));
    lastStatus = '';
    announce.textContent = '';
  }));
  terminal.onRender(function () {
    if (!terminal.options.screenReaderMode) return;
    var line = terminal.buffer.active.getLine(terminal.buffer.active.viewportY + 23);
    var status = line ? line.translateToString(true, 24, 58).trim() : '';
    if (status !== lastStatus) {
      lastStatus = status;
      announce.textContent = status;
    }
  });

  // A cue while the screen does not have the keyboard, and a click on the
  // page's margin gives it back.
  var focused = false;
  function showFocusCue() {
    var hidden = focused || !keys.hidden;
    if (focusCue.classList.contains('shown') === !hidden) return;
    focusCue.classList.toggle('shown', !hidden);
    screen.classList.toggle('unfocused', !hidden);
  }
  terminal.textarea.addEventListener('focus', function () { focused = true; showFocusCue(); });
  terminal.textarea.addEventListener('blur', function () { focused = false; showFocusCue(); });
  document.addEventListener('click', function (event) {
    if (event.target.closest('button, input, a, textarea, select, label, #offer')) return;
    if (window.getSelection && String(window.getSelection())) return;
    terminal.focus();
  });

  // Closing the tab in a game with unsaved changes asks first.
  window.addEventListener('beforeunload', function (event) {
    if (!zentilo.running || !run.watch || !run.watch.modified()) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // What the tests and the benchmark read and drive.
  var ended = document.getElementById('ended');
  var zentilo = {
    terminal: terminal,
    // Resolves once the screen is fitted to its box.
    settled: function () { return parts.screenFit.settled(); },
    exitStatus: undefined,
    running: false,
    runsEnded: 0,
    // The generations the runs have stepped, counted from the program's own
    // counter: the benchmark's measure of the loop's speed. (Generaattori,
    // Palauta and Lataa set the counter and so add a jump of their own.)
    generations: function () { return run.generations; },
    storedSet: function () { return store.read(); },
    keptSet: function () { return store.readKept(); },
    importFiles: importFiles,
  };
  window.zentilo = zentilo;

  window.Module = {
    zentiloPage: page,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // Served over plain HTTP from another machine the browser withholds the
  // lock and the offline copy; the player should know.
  if (!window.isSecureContext) {
    showFiles('This page is not served over https (or from localhost), so the browser gives it neither the lock ' +
      'that lets one tab play at a time nor an offline copy.');
  }

  // Offline: the service worker keeps a copy of the site, and a newer build
  // is offered once it has arrived whole.
  var update = document.getElementById('update');
  parts.siteUpdates.register(function (reload) {
    update.hidden = false;
    document.getElementById('update-reload').onclick = reload;
  });

  showKeys();
  if (document.fonts) document.fonts.ready.then(refit);
  offerLinkedSet();
  // A link pasted into this tab only changes the fragment.
  window.addEventListener('hashchange', offerLinkedSet);
  if (document.getElementById('offer').hidden) terminal.focus();
  firstTurnToPlay = takeTurnToPlay();
  var program = document.createElement('script');
  program.src = 'zentilo.js';
  document.body.appendChild(program);
})(window.ZentiloPage = window.ZentiloPage || {});
