// The 80 x 25 screen fitted to its box, and the on-screen keys. The box
// (#stage) has its size from the style sheet alone, from the window's size
// and the screen's shape, so it is in place from the first frame and nothing
// moves when the screen is fitted into it. The screen takes the largest font
// size that fits the box, drawn at that size with no transform, so the
// terminal's cells stay whole device pixels and the rows' backgrounds meet
// without seams; it sits centred in the box on a device pixel.
'use strict';

(function (parts) {
  // The keys a phone has not: each sends what the keyboard's key sends. The
  // buttons are in the page itself (index.html), so the bar has its size
  // before any script runs.
  var arrow = function (final) {
    return function (terminal) { return (terminal.modes.applicationCursorKeysMode ? '\x1bO' : '\x1b[') + final; };
  };
  var kSends = {
    Escape: '\x1b', 'Left arrow': arrow('D'), 'Up arrow': arrow('A'), 'Down arrow': arrow('B'), 'Right arrow': arrow('C'),
    Enter: '\r', Space: ' ', 1: '1', 2: '2', 3: '3', 4: '4', 5: '5', K: 'k', E: 'e',
  };

  // What a key sends now, by its name.
  function keySends(terminal, name) {
    var send = kSends[name];
    return typeof send === 'function' ? send(terminal) : send;
  }

  // Makes the key bar's buttons work; a press goes to the terminal as its
  // own input and leaves the keyboard focus where it was.
  function makeKeys(bar, terminal) {
    Array.prototype.forEach.call(bar.querySelectorAll('button[data-key]'), function (button) {
      button.addEventListener('mousedown', function (event) { event.preventDefault(); });
      button.addEventListener('click', function () {
        terminal.input(keySends(terminal, button.dataset.key), true);
      });
    });
  }

  // Below the smallest font the screen is scaled down instead, so it is
  // never cut off in a tiny window.
  var kSmallestFont = 4;
  var kLargestFont = 48;
  var kFontStep = 0.5;

  // After the terminal has measured its cells anew: two frames.
  function afterMeasure(then) {
    requestAnimationFrame(function () { requestAnimationFrame(then); });
  }

  // Fits the screen to the stage's box, then calls `fitted`. The cells grow
  // with the font by whole device pixels, so a guess from the ratio may miss
  // by a step either way; each measure narrows the sizes between the largest
  // known to fit and the smallest known to overflow.
  // One fit at a time (a second asked for meanwhile runs after it), and
  // what a fit learnt of the sizes is kept while the box keeps its size, so
  // a fit asked for again changes nothing.
  var fitting = false;
  var again = null;
  var known = { width: 0, height: 0, overflowsAt: Infinity };
  var waiting = [];
  // Resolves once no fit is going.
  function settled() {
    return new Promise(function (resolve) {
      if (fitting) waiting.push(resolve);
      else resolve();
    });
  }
  function fit(terminal, stage, screen, fitted) {
    if (fitting) {
      again = function () { fit(terminal, stage, screen, fitted); };
      return;
    }
    var room = { width: stage.clientWidth, height: stage.clientHeight };
    if (room.width === 0 || screen.offsetWidth === 0) return;
    if (known.width !== room.width || known.height !== room.height) {
      known = { width: room.width, height: room.height, overflowsAt: Infinity };
    }
    fitting = true;
    function done() {
      place(stage, screen, room);
      fitting = false;
      fitted();
      var next = again;
      again = null;
      if (next) {
        next();
        return;
      }
      waiting.splice(0).forEach(function (resolve) { resolve(); });
    }
    var snaps = 0;
    function step() {
      if (snaps < 3 && snapToDevicePixels(terminal, screen)) {
        snaps += 1;
        afterMeasure(step);
        return undefined;
      }
      var size = terminal.options.fontSize;
      var ratio = Math.min(room.width / screen.offsetWidth, room.height / screen.offsetHeight);
      var wanted = Math.floor(size * ratio / kFontStep) * kFontStep;
      if (ratio >= 1) {
        wanted = Math.min(wanted, kLargestFont, known.overflowsAt - kFontStep);
        if (wanted <= size) return done();
      } else {
        known.overflowsAt = size;
        wanted = Math.min(wanted, size - kFontStep);
        if (wanted < kSmallestFont) return done();
      }
      terminal.options.fontSize = wanted;
      terminal.options.lineHeight = 1;
      snaps = 0;
      afterMeasure(step);
      return undefined;
    }
    step();
  }

  // Makes the terminal's rows whole device pixels high where the font alone
  // does not (a device pixel ratio such as 2.625), by the line height: a row
  // edge between device pixels is blended with the black behind it, a dark
  // line across the field. (A row's cells of one colour are one run of
  // background, so the widths need no such care.) True when it changed the
  // line height and the cells need measuring again.
  function snapToDevicePixels(terminal, screen) {
    var row = screen.querySelector('.xterm-rows > div');
    if (!row) return false;
    var ratio = window.devicePixelRatio || 1;
    var height = row.getBoundingClientRect().height;
    if (Math.abs(height * ratio - Math.round(height * ratio)) <= 0.01) return false;
    var whole = Math.ceil(height * ratio - 0.01) / ratio;
    terminal.options.lineHeight = terminal.options.lineHeight * whole / height;
    return true;
  }

  // Centres the screen in the box on a whole device pixel; scales it down
  // only when even the smallest font overflows.
  function place(stage, screen, room) {
    var scale = Math.min(1, room.width / screen.offsetWidth, room.height / screen.offsetHeight);
    screen.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
    var pixel = 1 / (window.devicePixelRatio || 1);
    var left = (room.width - screen.offsetWidth * scale) / 2;
    screen.style.left = Math.max(0, Math.round(left / pixel) * pixel) + 'px';
  }

  parts.screenFit = { makeKeys: makeKeys, keySends: keySends, fit: fit, settled: settled };
})(window.ZentiloPage = window.ZentiloPage || {});
