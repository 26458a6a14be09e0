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

  function isZip(bytes) {
    return bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b &&
      ((bytes[2] === 3 && bytes[3] === 4) || (bytes[2] === 5 && bytes[3] === 6));
  }

  // The loose files the chosen ones stand for: a zip's entries, named after
  // it, in place of the zip; null and the problem when a zip cannot be read.
  function unpack(chosen) {
    var loose = [];
    for (var i = 0; i < chosen.length; ++i) {
      var file = chosen[i];
      if (!isZip(file.bytes)) {
        loose.push(file);
        continue;
      }
      var entries;
      try {
        entries = fflate.unzipSync(file.bytes);
      } catch (error) {
        return { problem: file.name + ' is a damaged zip file (' + error.message + ').' };
      }
      Object.keys(entries).forEach(function (path) {
        if (path.slice(-1) !== '/') loose.push({ name: file.name + ': ' + path, entryPath: path, bytes: entries[path] });
      });
    }
    return { loose: loose };
  }

  // The chosen files, [{ name, bytes }], as a save set: { files: { name:
  // bytes } } when they are one whole set, else { problem } naming the file
  // that is wrong.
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
      if (file.bytes.length !== kind.size) {
        return { problem: file.name + ' has ' + file.bytes.length + ' bytes; a ' + kind.what + ' file (.' +
          kind.extension + ') has exactly ' + kind.size + '.' };
      }
      byKind[kind.name] = file;
    }
    var missing = kKinds.filter(function (kind) { return !byKind[kind.name]; });
    if (missing.length > 0) {
      return { problem: 'the ' + missing.map(function (kind) { return kind.what + ' file (.' + kind.extension + ')'; }).join(' and ') +
        ' of the set ' + (missing.length > 1 ? 'are' : 'is') + ' missing.' };
    }
    var files = {};
    kKinds.forEach(function (kind) { files[kind.name] = new Uint8Array(byKind[kind.name].bytes); });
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

  parts.saveSetFiles = {
    kinds: kKinds, exportName: kExportName, setSize: setSize,
    checkSet: checkSet, zipSet: zipSet, concatenate: concatenate, split: split, isWhole: isWhole,
  };
})(window.ZentiloPage = window.ZentiloPage || {});
