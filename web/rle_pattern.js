// The save set as extended RLE, read and written as `zentilo rle import` and
// `zentilo rle export` do, byte for byte: level 1 is '.', levels 2 to 5 are
// 'A' to 'D', rows end with '$', a run count goes before its cell, '!' ends
// the pattern, and the settings and the counter travel in one comment line,
// "#C zentilo limits=9,14,18,22 join-edges=lr,tb count-self=no delay=0
// generation=0". Plain two-state RLE is read too ('o' becomes level 5).
'use strict';

(function (parts) {
  var kColumns = 55;
  var kRows = 18;
  var kLineWidth = 70;
  var kLargestCount = 1000000;
  var kLargestSide = 1000000;
  var kDefaultSettings = [9, 14, 18, 22, 0, 0, 0, 0, 1, 1];

  // Field bytes are column by column, each column top down.
  function cellIndex(column, row) { return column * kRows + row; }

  function stateLetter(level) { return level === 1 ? '.' : String.fromCharCode(65 + level - 2); }
  function run(count, tag) { return (count > 1 ? String(count) : '') + tag; }

  function flagWord(flag) { return flag === 0 ? 'no' : flag === 1 ? 'yes' : String(flag); }

  function settingsComment(settings, generation) {
    var text = 'zentilo limits=' + settings.slice(0, 4).join(',');
    if (settings[8] <= 1 && settings[9] <= 1) {
      var lr = settings[8] === 1, tb = settings[9] === 1;
      text += ' join-edges=' + (lr && tb ? 'lr,tb' : lr ? 'lr' : tb ? 'tb' : 'none');
    } else {
      text += ' join-left-right=' + settings[8] + ' join-top-bottom=' + settings[9];
    }
    text += ' count-self=' + flagWord(settings[7]) + ' delay=' + settings[4];
    if (settings[5] !== 0 || settings[6] !== 0) text += ' spare=' + settings[5] + ',' + settings[6];
    return text + ' generation=' + generation;
  }

  // The set's three files as RLE text; null when the field holds bytes that
  // are no level 1 to 5.
  function write(files) {
    var settings = Array.prototype.slice.call(files['zensave.cnf']);
    var field = files['zensave.fld'];
    var counter = files['zensave.gnr'];
    for (var i = 0; i < field.length; ++i) if (field[i] < 1 || field[i] > 5) return null;
    var generation = (counter[0] | counter[1] << 8) << 16 >> 16;
    var pieces = [];
    var pendingRowEnds = 0;
    for (var row = 0; row < kRows; ++row) {
      var width = kColumns;
      while (width > 0 && field[cellIndex(width - 1, row)] === 1) --width;
      if (width > 0) {
        if (pendingRowEnds > 0) pieces.push(run(pendingRowEnds, '$'));
        pendingRowEnds = 0;
        for (var column = 0; column < width;) {
          var level = field[cellIndex(column, row)];
          var end = column;
          while (end < width && field[cellIndex(end, row)] === level) ++end;
          pieces.push(run(end - column, stateLetter(level)));
          column = end;
        }
      }
      ++pendingRowEnds;
    }
    pieces.push('!');
    var text = '#C ' + settingsComment(settings, generation) + '\nx = ' + kColumns + ', y = ' + kRows + '\n';
    var line = '';
    pieces.forEach(function (piece) {
      if (line.length + piece.length > kLineWidth) {
        text += line + '\n';
        line = '';
      }
      line += piece;
    });
    return text + line + '\n';
  }

  // A fault: thrown inside the reader, caught once at its top.
  function Fault(line, column, message) {
    this.line = line;
    this.column = column;
    this.message = message;
  }
  function fail(line, column, message) { throw new Fault(line, column, message); }

  function parseNumber(text, low, high) {
    if (!/^-?[0-9]+$/.test(text)) return null;
    var value = Number(text);
    return value >= low && value <= high ? value : null;
  }

  function isDigit(c) { return c >= '0' && c <= '9'; }
  // The C library's white space, no more: a byte 0xA0 is no space here.
  function trimmed(text) { return text.replace(/^[ \t\n\v\f\r]+|[ \t\n\v\f\r]+$/g, ''); }
  function isBlank(text) { return /^[ \t]*$/.test(text); }

  // Lines end at LF; a CR before it belongs to the line end.
  function splitLines(text) {
    var lines = [];
    if (text.length === 0) return lines;
    var raw = text.split('\n');
    if (raw[raw.length - 1] === '') raw.pop();
    raw.forEach(function (line, i) {
      lines.push({ text: line.slice(-1) === '\r' ? line.slice(0, -1) : line, number: i + 1 });
    });
    return lines;
  }

  function applySetting(pattern, word, line, column) {
    var equals = word.indexOf('=');
    if (equals < 0) fail(line, column, "expected key=value in the zentilo comment, found '" + word + "'");
    var key = word.slice(0, equals);
    var value = word.slice(equals + 1);
    var valueColumn = column + equals + 1;
    var settings = pattern.settings;
    function number(low, high) {
      var parsed = parseNumber(value, low, high);
      if (parsed === null) fail(line, valueColumn, "bad value '" + value + "' for " + key + ' (' + low + ' to ' + high + ')');
      return parsed;
    }
    function flag() {
      if (value === 'yes') return 1;
      if (value === 'no') return 0;
      return number(0, 255);
    }
    if (key === 'limits') {
      var limits = value.split(',');
      var numbers = limits.map(function (part) { return parseNumber(part, 0, 255); });
      if (limits.length !== 4 || numbers.indexOf(null) >= 0) {
        fail(line, valueColumn, "bad limits '" + value + "' (four numbers, as 9,14,18,22)");
      }
      for (var i = 0; i < 4; ++i) settings[i] = numbers[i];
    } else if (key === 'join-edges') {
      var joins = { 'lr,tb': [1, 1], 'tb,lr': [1, 1], both: [1, 1], lr: [1, 0], tb: [0, 1], none: [0, 0] }[value];
      if (!joins) fail(line, valueColumn, "bad join-edges '" + value + "' (lr,tb, lr, tb or none)");
      settings[8] = joins[0];
      settings[9] = joins[1];
    } else if (key === 'join-left-right') {
      settings[8] = flag();
    } else if (key === 'join-top-bottom') {
      settings[9] = flag();
    } else if (key === 'count-self') {
      settings[7] = flag();
    } else if (key === 'delay') {
      settings[4] = number(0, 255);
    } else if (key === 'spare') {
      var comma = value.indexOf(',');
      var first = parseNumber(comma < 0 ? value : value.slice(0, comma), 0, 255);
      var second = comma < 0 ? null : parseNumber(value.slice(comma + 1), 0, 255);
      if (first === null || second === null) fail(line, valueColumn, "bad spare '" + value + "'");
      settings[5] = first;
      settings[6] = second;
    } else if (key === 'generation') {
      pattern.generation = number(-32768, 32767);
    } else {
      fail(line, column, "unknown setting '" + key + "' in the zentilo comment");
    }
  }

  // "#C zentilo key=value ...": the settings. Other comments say nothing.
  function readComment(line, pattern) {
    var text = line.text;
    if (text.length < 2 || (text[1] !== 'C' && text[1] !== 'c')) return;
    var at = 2;
    while (at < text.length && text[at] === ' ') ++at;
    if (text.slice(at, at + 7) !== 'zentilo') return;
    at += 7;
    if (at < text.length && text[at] !== ' ' && text[at] !== '\t') return;
    while (at < text.length) {
      while (at < text.length && (text[at] === ' ' || text[at] === '\t')) ++at;
      if (at >= text.length) break;
      var end = at;
      while (end < text.length && text[end] !== ' ' && text[end] !== '\t') ++end;
      applySetting(pattern, text.slice(at, end), line.number, at + 1);
      at = end;
    }
  }

  // "x = 55, y = 18" with any spacing, and perhaps ", rule = ...".
  function readHeader(line, notes) {
    var items = {};
    var text = line.text;
    var at = 0;
    while (at <= text.length) {
      var end = text.indexOf(',', at);
      if (end < 0) end = text.length;
      var item = text.slice(at, end);
      var equals = item.indexOf('=');
      if (equals < 0) fail(line.number, at + 1, "expected the header 'x = <width>, y = <height>'");
      var key = trimmed(item.slice(0, equals));
      if (key !== 'x' && key !== 'y' && key !== 'rule') {
        var keyAt = at;
        while (keyAt < text.length && (text[keyAt] === ' ' || text[keyAt] === '\t')) ++keyAt;
        fail(line.number, keyAt + 1, "unknown header item '" + key + "'");
      }
      items[key] = trimmed(item.slice(equals + 1));
      at = end + 1;
    }
    if (!('x' in items) || !('y' in items)) fail(line.number, 1, 'the header needs both x and y');
    var width = parseNumber(items.x, 0, kLargestSide);
    var height = parseNumber(items.y, 0, kLargestSide);
    if (width === null || height === null || items.x[0] === '-' || items.y[0] === '-') {
      fail(line.number, 1, "the header's x and y must be whole numbers from 0");
    }
    if ('rule' in items) {
      notes.push("the header's rule '" + items.rule + "' is ignored: the rule is the limits of the zentilo comment, or the defaults");
    }
    return { width: width, height: height };
  }

  // Where the pattern's top left lands on the field, after the size check.
  function placement(header, options, headerLine) {
    var size = 'the pattern of ' + header.width + ' x ' + header.height;
    if (options.at) {
      if (!options.crop && (options.at[0] + header.width > kColumns || options.at[1] + header.height > kRows)) {
        fail(headerLine, 1, size + ' does not fit on the field at ' + options.at[0] + ',' + options.at[1] +
          ' (--crop keeps the part that does)');
      }
      return options.at;
    }
    if (!options.crop && (header.width > kColumns || header.height > kRows)) {
      fail(headerLine, 1, size + " is larger than the field's 55 x 18 (--crop keeps the middle of it)");
    }
    // C++ division: towards zero.
    return [Math.trunc((kColumns - header.width) / 2), Math.trunc((kRows - header.height) / 2)];
  }

  function levelOf(tag, options, line, column) {
    if (tag === '.' || tag === 'b') return 1;
    if (tag === 'o') return options.liveLevel;
    if (tag >= 'A' && tag <= 'D') return tag.charCodeAt(0) - 65 + 2;
    if ((tag >= 'E' && tag <= 'X') || (tag >= 'p' && tag <= 'y')) {
      fail(line, column, "state '" + tag + "' has no level: the levels are '.' and A to D (or b and o)");
    }
    var code = tag.charCodeAt(0);
    if (code >= 0x20 && code < 0x7f) fail(line, column, "unexpected '" + tag + "'");
    fail(line, column, 'unexpected byte ' + code);
  }

  function readBody(lines, first, header, origin, options, field) {
    var row = 0, column = 0;
    for (var i = first; i < lines.length; ++i) {
      var line = lines[i];
      var text = line.text;
      for (var at = 0; at < text.length;) {
        var where = at + 1;
        if (text[at] === ' ' || text[at] === '\t') {
          ++at;
          continue;
        }
        var count = 1;
        if (isDigit(text[at])) {
          count = 0;
          while (at < text.length && isDigit(text[at])) {
            count = count * 10 + (text.charCodeAt(at) - 48);
            if (count > kLargestCount) fail(line.number, where, 'run count too large');
            ++at;
          }
          if (count === 0) fail(line.number, where, 'a run count of 0');
          if (at === text.length) fail(line.number, at + 1, "a run count must be followed by its cell or '$'");
        }
        var tag = text[at];
        var tagColumn = at + 1;
        ++at;
        if (tag === '!') return;
        if (tag === '$') {
          row += count;
          column = 0;
          continue;
        }
        var level = levelOf(tag, options, line.number, tagColumn);
        if (column + count > header.width) {
          fail(line.number, tagColumn, 'row ' + (row + 1) + " is longer than the header's x = " + header.width);
        }
        if (row >= header.height) fail(line.number, tagColumn, "more rows than the header's y = " + header.height);
        for (var n = 0; n < count; ++n, ++column) {
          var x = origin[0] + column, y = origin[1] + row;
          if (x >= 0 && x < kColumns && y >= 0 && y < kRows) field[cellIndex(x, y)] = level;
        }
      }
    }
    var last = lines.length ? lines[lines.length - 1] : { text: '', number: 1 };
    fail(last.number, last.text.length + 1, "the pattern ends without '!'");
  }

  // Reads RLE text (each byte a character, as the program reads it) into
  // { files, notes } or { line, column, message }. options: { liveLevel
  // (default 5), at: [column, row], crop }.
  function read(text, options) {
    options = options || {};
    options = { liveLevel: options.liveLevel || 5, at: options.at || null, crop: !!options.crop };
    var pattern = { settings: kDefaultSettings.slice(), generation: 0 };
    var field = new Uint8Array(kColumns * kRows).fill(1);
    var notes = [];
    try {
      var lines = splitLines(text);
      var i = 0;
      for (; i < lines.length; ++i) {
        if (lines[i].text[0] === '#') readComment(lines[i], pattern);
        else if (!isBlank(lines[i].text)) break;
      }
      if (i === lines.length) {
        fail(lines.length ? lines[lines.length - 1].number : 1, 1, "no pattern: expected the header 'x = <width>, y = <height>'");
      }
      var header = readHeader(lines[i], notes);
      readBody(lines, i + 1, header, placement(header, options, lines[i].number), options, field);
    } catch (error) {
      if (error instanceof Fault) return { line: error.line, column: error.column, message: error.message };
      throw error;
    }
    var generation = pattern.generation & 0xffff;
    return {
      files: {
        'zensave.cnf': new Uint8Array(pattern.settings),
        'zensave.fld': field,
        'zensave.gnr': new Uint8Array([generation & 0xff, generation >> 8]),
      },
      notes: notes,
    };
  }

  // The bytes of a file as text, one character a byte, as the program
  // reads them.
  function textOf(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return text;
  }

  // Text (as pasted) as the bytes of a file: UTF-8, which RLE's ASCII is.
  function bytesOf(text) { return new TextEncoder().encode(text); }

  // For Import: one chosen file that is RLE (named .rle, or text that starts
  // as RLE does) becomes the three save files; anything else is left as it
  // was chosen. Gives { chosen } or { problem }.
  function importChosen(chosen) {
    if (chosen.length !== 1) return { chosen: chosen };
    var file = chosen[0];
    var text = textOf(file.bytes);
    if (!/\.rle$/i.test(file.name) && !/^\s*(#|x\s*=)/.test(text)) return { chosen: chosen };
    var result = read(text);
    if (!result.files) {
      return { problem: file.name + ':' + result.line + ':' + result.column + ': ' + result.message + '.' };
    }
    return {
      chosen: Object.keys(result.files).map(function (name) { return { name: name, bytes: result.files[name] }; }),
      notes: result.notes,
    };
  }

  parts.rlePattern = { read: read, write: write, textOf: textOf, bytesOf: bytesOf, importChosen: importChosen };
})(window.ZentiloPage = window.ZentiloPage || {});
