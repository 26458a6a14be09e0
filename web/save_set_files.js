// The save set as the user carries it: one zip file holding the three save
// files, or the three loose files under whatever names the browser gave
// them ("zensave (1).fld"). A set is taken only whole: each of the three
// present once with its exact size, nothing else among the chosen files.
'use strict';

(function (parts) {
  var kKinds = [
    { name: 'zensave.cnf', extension: 'cnf', what: 'settings', size: 10 },
    { name: 'zensave.fld', extension: 'fld', what: 'field', size: 990 },
    { name: 'zensave.gnr', extension: 'gnr', what: 'counter', size: 2 },
  ];
  var kExportName = 'zentilo-save.zip';
  // A chosen file larger than this is refused unread: a save set's zip is
  // under 2 KB, and the reading alone would hold up the page.
  var kLargestFile = 16 * 1024 * 1024;
  // A download of the same name again gets " (1)" and so on, before the
  // extension or after it.
  var kSaveFileName = /\.(cnf|fld|gnr)(\s*\(\d+\))?$/i;

  function kindOf(name) {
    var base = name.split('/').pop();
    var match = kSaveFileName.exec(base);
    if (!match) return null;
    var extension = match[1].toLowerCase();
    return kKinds.filter(function (kind) { return kind.extension === extension; })[0];
  }

  // Packed data this much longer than a file's own size is no save file's.
  var kPackingSlack = 1024;

  // The loose files the chosen ones stand for, each { name, size, read() }
  // with its size known before it is read: a zip's entries, as its
  // directory declares them, named after it, in place of the zip; null and
  // the problem when a zip's directory cannot be read.
  function unpack(chosen) {
    var loose = [];
    for (var i = 0; i < chosen.length; ++i) {
      var file = chosen[i];
      if (!parts.zipReader.isZip(file.bytes)) {
        loose.push({ name: file.name, size: file.bytes.length, read: returning(file.bytes) });
        continue;
      }
      var listed = parts.zipReader.entries(file.bytes);
      if (listed.problem) return { problem: file.name + ' is a damaged zip file (' + listed.problem + ').' };
      listed.entries.forEach(function (entry) {
        if (entry.path.slice(-1) === '/') return;
        loose.push({
          name: file.name + ': ' + entry.path, entryPath: entry.path, size: entry.size, packedSize: entry.packedSize,
          read: parts.zipReader.unpack.bind(null, file.bytes, entry),
        });
      });
    }
    return { loose: loose };
  }
  function returning(value) { return function () { return value; }; }

  // What is wrong with one file as a save file of its kind, before it is
  // read; null when nothing is.
  function sizeProblem(file, kind) {
    if (file.size !== kind.size) {
      return file.name + (file.entryPath ? ' unpacks to ' : ' has ') + file.size + ' bytes; a ' + kind.what +
        ' file (.' + kind.extension + ') has exactly ' + kind.size + '.';
    }
    if (file.packedSize > kind.size + kPackingSlack) {
      return file.name + ' is packed in ' + file.packedSize + ' bytes, more than a ' + kind.what + ' file needs.';
    }
    return null;
  }

  // The chosen files, [{ name, bytes }], as a save set: { files: { name:
  // bytes } } when they are one whole set, else { problem } naming the file
  // that is wrong. Every name and size is checked before anything is
  // unpacked, and what is unpacked stops at its declared size.
  function checkSet(chosen) {
    if (chosen.length === 0) return { problem: 'no file was chosen.' };
    var unpacked = unpack(chosen);
    if (unpacked.problem) return unpacked;
    var byKind = {};
    for (var i = 0; i < unpacked.loose.length; ++i) {
      var file = unpacked.loose[i];
      var kind = kindOf(file.entryPath || file.name);
      if (!kind) {
        return { problem: file.name + ' is not a save file: their names end in .cnf, .fld or .gnr (or choose the zip of the three).' };
      }
      if (byKind[kind.name]) {
        return { problem: byKind[kind.name].name + ' and ' + file.name + ' are both a ' + kind.what + ' file (.' + kind.extension + ').' };
      }
      var problem = sizeProblem(file, kind);
      if (problem) return { problem: problem };
      byKind[kind.name] = file;
    }
    var missing = kKinds.filter(function (kind) { return !byKind[kind.name]; });
    if (missing.length > 0) {
      return { problem: 'the ' + missing.map(function (kind) { return kind.what + ' file (.' + kind.extension + ')'; }).join(' and ') +
        ' of the set ' + (missing.length > 1 ? 'are' : 'is') + ' missing.' };
    }
    var files = {};
    for (var k = 0; k < kKinds.length; ++k) {
      var chosenFile = byKind[kKinds[k].name];
      try {
        files[kKinds[k].name] = new Uint8Array(chosenFile.read());
      } catch (error) {
        return { problem: chosenFile.name + ' is damaged: ' + error.message + '.' };
      }
    }
    return { files: files };
  }

  // The stored set as one zip file's bytes; null when it is not whole.
  function zipSet(files) {
    var whole = kKinds.every(function (kind) { return files[kind.name] && files[kind.name].length === kind.size; });
    if (!whole) return null;
    var entries = {};
    kKinds.forEach(function (kind) { entries[kind.name] = files[kind.name]; });
    return fflate.zipSync(entries, { level: 9 });
  }

  // The three files one after the other, and back.
  function concatenate(files) {
    var bytes = new Uint8Array(setSize);
    var at = 0;
    kKinds.forEach(function (kind) {
      bytes.set(files[kind.name], at);
      at += kind.size;
    });
    return bytes;
  }
  function split(bytes) {
    var files = {};
    var at = 0;
    kKinds.forEach(function (kind) {
      files[kind.name] = bytes.slice(at, at + kind.size);
      at += kind.size;
    });
    return files;
  }
  var setSize = kKinds.reduce(function (sum, kind) { return sum + kind.size; }, 0);

  function isWhole(files) {
    return kKinds.every(function (kind) { return files[kind.name] && files[kind.name].length === kind.size; });
  }

  // Whether two sets { name: bytes } hold the same files, byte for byte.
  function sameFiles(a, b) {
    return kKinds.every(function (kind) {
      var x = a[kind.name];
      var y = b[kind.name];
      if (!x || !y) return !x && !y;
      return x.length === y.length && x.every(function (byte, i) { return byte === y[i]; });
    });
  }

  // The counter a set holds (int16, little-endian).
  function generationOf(files) {
    var counter = files['zensave.gnr'];
    return (counter[0] | counter[1] << 8) << 16 >> 16;
  }

  parts.saveSetFiles = {
    kinds: kKinds, exportName: kExportName, setSize: setSize,
    largestFile: kLargestFile, checkSet: checkSet, zipSet: zipSet, concatenate: concatenate, split: split, isWhole: isWhole, sameFiles: sameFiles, generationOf: generationOf,
  };
})(window.ZentiloPage = window.ZentiloPage || {});
