// The blink. Blinking text: the terminal keeps the attribute but does not
// draw it, so in the off half of the blink a canvas over the screen covers
// such cells with their background. The cursor: the terminal's own blinking
// is a CSS animation that costs a style pass every frame, so the cursor is
// drawn steady and a class on the screen hides it in the off half instead.
'use strict';

(function (parts) {
  var kHalfPeriodMs = 267;

  // Puts the layer over the terminal in the screen element; returns the
  // function that places it again after the terminal's cells changed size.
  function attach(terminal, screen, theme, ansiColours) {
    var layer = document.createElement('canvas');
    layer.id = 'blink';
    screen.appendChild(layer);
    var off = false;
    var drawn = false;
    // The blinking cells as the terminal last drew them: [x, y, colour].
    var cells = [];

    function background(cell) {
      if (cell.isBgDefault()) return theme.background;
      if (cell.isBgPalette()) return ansiColours[cell.getBgColor()] || theme.background;
      return '#' + ('000000' + cell.getBgColor().toString(16)).slice(-6);
    }
    function findCells() {
      cells = [];
      var buffer = terminal.buffer.active;
      var cell = buffer.getNullCell();
      for (var y = 0; y < terminal.rows; ++y) {
        var line = buffer.getLine(buffer.viewportY + y);
        if (!line) continue;
        for (var x = 0; x < terminal.cols; ++x) {
          if (line.getCell(x, cell) && cell.isBlink()) cells.push([x, y, background(cell)]);
        }
      }
    }
    function draw() {
      var cover = off && cells.length > 0;
      if (!cover && !drawn) return;
      var context = layer.getContext('2d');
      context.clearRect(0, 0, layer.width, layer.height);
      drawn = cover;
      if (!cover) return;
      var cellWidth = layer.width / terminal.cols;
      var cellHeight = layer.height / terminal.rows;
      cells.forEach(function (c) {
        context.fillStyle = c[2];
        context.fillRect(Math.floor(c[0] * cellWidth), Math.floor(c[1] * cellHeight),
          Math.ceil(cellWidth) + 1, Math.ceil(cellHeight));
      });
    }
    function place() {
      var core = terminal.element.querySelector('.xterm-screen');
      layer.style.left = core.offsetLeft + 'px';
      layer.style.top = core.offsetTop + 'px';
      layer.style.width = core.offsetWidth + 'px';
      layer.style.height = core.offsetHeight + 'px';
      layer.width = core.offsetWidth;
      layer.height = core.offsetHeight;
      draw();
    }
    setInterval(function () {
      off = !off;
      screen.classList.toggle('cursor-off', off);
      draw();
    }, kHalfPeriodMs);
    terminal.onRender(function () {
      findCells();
      draw();
    });
    place();
    return place;
  }

  parts.blinkLayer = { attach: attach };
})(window.ZentiloPage = window.ZentiloPage || {});
