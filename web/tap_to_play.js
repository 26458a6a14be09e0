// Tap to play: a tap (or a mouse click) on the screen becomes the program's
// own keys, the program unchanged. The page tells which screen is up from
// the screen's contents: at the menu a tap on an item moves the highlight
// there with the arrow keys and runs it with Enter; in the editor a tap on a
// field cell moves the editor's cursor there with the arrow keys, and a tap
// on the legend beside the panel gives the cell that level (1-5); on the
// quit prompt two buttons quit (Esc) and cancel (Space); while the loop
// runs a tap stops it, as any key does. Where the run has ended a tap starts
// the next, as a key does.
'use strict';

(function (parts) {
  var kColumns = 80;
  var kRows = 25;
  var kMenuColumn = 60;
  var kMenuItems = 11;
  var kField = { left: 2, right: 56, top: 4, bottom: 21 };
  // PC brown, the highlight's background, is ANSI colour 3.
  var kHighlight = 3;
  var kLevels = [
    { level: 1, colour: '#0000aa' }, { level: 2, colour: '#555555' }, { level: 3, colour: '#aaaaaa' },
    { level: 4, colour: '#ffffff' }, { level: 5, colour: '#55ffff' },
  ];

  // The text of the screen at (column, row), 1-based, `count` cells long.
  function textAt(terminal, column, row, count) {
    var line = terminal.buffer.active.getLine(terminal.buffer.active.viewportY + row - 1);
    return line ? line.translateToString(false, column - 1, column - 1 + count) : '';
  }

  // Which of the screens a tap knows is up: 'menu', 'editor', 'quit', 'loop'
  // or null.
  function screenUp(terminal) {
    if (textAt(terminal, 60, 3, 16) === 'LOPETETAANKO ???') return 'quit';
    var status = textAt(terminal, 25, 24, 7);
    if (status === 'Valikko') return 'menu';
    if (status === 'Editori') return 'editor';
    if (textAt(terminal, 25, 24, 8) === 'Silmukka') return 'loop';
    return null;
  }

  function highlightedItem(terminal) {
    var buffer = terminal.buffer.active;
    var cell = buffer.getNullCell();
    for (var item = 1; item <= kMenuItems; ++item) {
      var line = buffer.getLine(buffer.viewportY + 2 * item);
      if (line && line.getCell(kMenuColumn - 1, cell) && cell.isBgPalette() && cell.getBgColor() === kHighlight) return item;
    }
    return 0;
  }

  // Places an element over the screen's cells from (column, row), `columns`
  // wide and `rows` high, in the screen's own proportions.
  function placeOver(element, column, row, columns, rows) {
    element.style.left = (column - 1) / kColumns * 100 + '%';
    element.style.top = (row - 1) / kRows * 100 + '%';
    element.style.width = columns / kColumns * 100 + '%';
    element.style.height = rows / kRows * 100 + '%';
  }

  // page: { terminal, screen (the element the terminal is in), keySends(name),
  // running() }.
  function attach(page) {
    var terminal = page.terminal;
    function send(names) {
      names.forEach(function (name) { terminal.input(page.keySends(name), true); });
    }
    function repeat(name, count) { return new Array(Math.max(0, count)).fill(name); }

    // The overlay: the legend and the quit prompt's buttons, over the side
    // panel, shown only on their screens.
    var overlay = document.createElement('div');
    overlay.id = 'tap-overlay';
    var rows = document.querySelector('#screen .xterm-screen');
    rows.appendChild(overlay);
    function button(text, label, action) {
      var made = document.createElement('button');
      made.type = 'button';
      made.textContent = text;
      made.setAttribute('aria-label', label);
      made.addEventListener('mousedown', function (event) { event.preventDefault(); });
      made.addEventListener('click', function (event) {
        event.stopPropagation();
        action();
      });
      overlay.appendChild(made);
      return made;
    }
    var legend = kLevels.map(function (entry, i) {
      var made = button(String(entry.level), 'Level ' + entry.level, function () { send([String(entry.level)]); });
      made.className = 'tap-legend';
      made.dataset.level = String(entry.level);
      made.style.background = entry.colour;
      made.style.color = entry.level >= 3 ? '#000000' : '#ffffff';
      placeOver(made, 75, 4 + Math.round(i * 18 / 5), 5, Math.round((i + 1) * 18 / 5) - Math.round(i * 18 / 5));
      return made;
    });
    var quit = button('Quit', 'Quit', function () { send(['Escape']); });
    quit.className = 'tap-quit';
    placeOver(quit, 60, 10, 16, 3);
    var cancel = button('Cancel', 'Cancel', function () { send(['Space']); });
    cancel.className = 'tap-cancel';
    placeOver(cancel, 60, 14, 16, 3);

    function showFor(up) {
      legend.forEach(function (made) { made.hidden = up !== 'editor'; });
      quit.hidden = up !== 'quit';
      cancel.hidden = up !== 'quit';
    }
    terminal.onRender(function () { showFor(page.running() ? screenUp(terminal) : null); });
    showFor(null);

    // The cell a tap at (x, y) of the viewport falls in, 1-based.
    function cellAt(x, y) {
      var box = rows.getBoundingClientRect();
      return {
        column: Math.floor((x - box.left) / box.width * kColumns) + 1,
        row: Math.floor((y - box.top) / box.height * kRows) + 1,
      };
    }

    // Moves the highlight to the item and runs it. Just back from a tool
    // screen the menu is up a moment before its highlight: the tap waits
    // for it (a few frames at most).
    function chooseItem(item, tries) {
      var from = highlightedItem(terminal);
      if (from === 0) {
        if (tries < 25 && screenUp(terminal) === 'menu') setTimeout(function () { chooseItem(item, tries + 1); }, 20);
        return;
      }
      send(repeat('Down arrow', (item - from + kMenuItems) % kMenuItems).concat(['Enter']));
    }

    function tapped(event) {
      if (event.target.closest('#tap-overlay button')) return;
      // The end of a mouse drag that selected text is no click; a second
      // tap on the same place is a tap like the first, not a word to
      // select.
      if (event.pointerType === 'mouse' && terminal.hasSelection()) return;
      setTimeout(function () { terminal.clearSelection(); }, 0);
      if (!page.running()) {
        send(['Space']);
        return;
      }
      var cell = cellAt(event.clientX, event.clientY);
      var up = screenUp(terminal);
      if (up === 'loop') {
        send(['Space']);
      } else if (up === 'menu' && cell.column >= kMenuColumn && cell.column < kMenuColumn + 16) {
        var item = Math.round((cell.row - 1) / 2);
        if (item >= 1 && item <= kMenuItems) chooseItem(item, 0);
      } else if (up === 'editor' && cell.column >= kField.left && cell.column <= kField.right &&
          cell.row >= kField.top && cell.row <= kField.bottom) {
        var cursor = { column: terminal.buffer.active.cursorX + 1, row: terminal.buffer.active.cursorY + 1 };
        var across = cell.column - cursor.column;
        var down = cell.row - cursor.row;
        send(repeat(across > 0 ? 'Right arrow' : 'Left arrow', Math.abs(across))
          .concat(repeat(down > 0 ? 'Down arrow' : 'Up arrow', Math.abs(down))));
      }
    }
    page.screen.addEventListener('click', tapped);
  }

  parts.tapToPlay = { attach: attach };
})(window.ZentiloPage = window.ZentiloPage || {});
