// The 80 x 25 screen fitted to the window, and the on-screen keys. The
// screen takes the largest size that fits both the window's width and the
// height above the keys, by its font size and, below the smallest font, by a
// CSS transform with no minimum, so it is never cut off; the keys sit below
// it and never cover it.
'use strict';

(function (parts) {
  var kMargin = 8;

  // The keys a phone has not: each sends what the keyboard's key sends.
  var arrow = function (final) {
    return function (terminal) { return (terminal.modes.applicationCursorKeysMode ? '\x1bO' : '\x1b[') + final; };
  };
  var kKeys = [
    { label: 'Esc', name: 'Escape', send: '\x1b' },
    { label: '\u2190', name: 'Left arrow', send: arrow('D') },
    { label: '\u2191', name: 'Up arrow', send: arrow('A') },
    { label: '\u2193', name: 'Down arrow', send: arrow('B') },
    { label: '\u2192', name: 'Right arrow', send: arrow('C') },
    { label: 'Enter', name: 'Enter', send: '\r' },
    { label: 'Space', name: 'Space', send: ' ' },
    { label: '1', name: '1', send: '1' },
    { label: '2', name: '2', send: '2' },
    { label: '3', name: '3', send: '3' },
    { label: '4', name: '4', send: '4' },
    { label: '5', name: '5', send: '5' },
    { label: 'K', name: 'K', send: 'k' },
    { label: 'E', name: 'E', send: 'e' },
  ];

  // Fills the key bar with its buttons; a press goes to the terminal as its
  // own input and leaves the keyboard focus where it was.
  function makeKeys(bar, terminal) {
    kKeys.forEach(function (key) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = key.label;
      button.setAttribute('aria-label', key.name);
      button.dataset.key = key.name;
      button.addEventListener('mousedown', function (event) { event.preventDefault(); });
      button.addEventListener('click', function () {
        terminal.input(typeof key.send === 'function' ? key.send(terminal) : key.send, true);
      });
      bar.appendChild(button);
    });
  }

  // The room for the screen: the window's width, and its height below the
  // stage's top less what the page keeps under it (`below`).
  function room(stage, below) {
    var top = stage.getBoundingClientRect().top + window.scrollY;
    return {
      width: document.documentElement.clientWidth - 2 * kMargin,
      height: window.innerHeight - top - below() - kMargin,
    };
  }

  // Scales the screen element inside the stage to the room, never above its
  // own size.
  function scaleInto(stage, screen, below) {
    var width = screen.offsetWidth;
    var height = screen.offsetHeight;
    if (width === 0 || height === 0) return;
    var space = room(stage, below);
    var scale = Math.max(0.05, Math.min(1, space.width / width, space.height / height));
    screen.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
    stage.style.width = width * scale + 'px';
    stage.style.height = height * scale + 'px';
  }

  // Fits the screen to the room: first the largest whole font size that
  // fits (sharp, and the rows' backgrounds meet without seams), down to
  // kSmallestFont; then, once the terminal has measured its cells at that
  // size, a scale for what still overflows. `fitted` follows.
  var kSmallestFont = 8;
  var kLargestFont = 48;
  function fit(terminal, stage, screen, below, fitted) {
    var width = screen.offsetWidth;
    var height = screen.offsetHeight;
    if (width === 0 || height === 0) return;
    var space = room(stage, below);
    var size = terminal.options.fontSize;
    var wanted = Math.floor(size * Math.min(space.width / width, space.height / height));
    wanted = Math.max(kSmallestFont, Math.min(kLargestFont, wanted));
    if (wanted !== size) terminal.options.fontSize = wanted;
    // The terminal measures its new cells before its next frame.
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        scaleInto(stage, screen, below);
        fitted();
      });
    });
  }

  parts.screenFit = { makeKeys: makeKeys, fit: fit };
})(window.ZentiloPage = window.ZentiloPage || {});
