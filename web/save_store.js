// The save set kept in the browser: the three save files in IndexedDB, one
// record a file. The database is the one the page's first version kept the
// program's working directory in (named after the directory, one record per
// path), so a game saved then is found now. Every read asks the database
// afresh, since another tab may have written it a moment ago, and every write
// puts its files in one transaction, so a reader sees all of them or none.
'use strict';

(function (parts) {
  var kDatabase = '/zentilo';
  var kVersion = 21;
  var kFiles = 'FILE_DATA';
  var kFileMode = 33188;  // a regular file, rw-r--r--
  var saveNames = ['zensave.cnf', 'zensave.fld', 'zensave.gnr'];

  var opening = null;
  function database() {
    if (opening) return opening;
    opening = new Promise(function (resolve, reject) {
      if (!window.indexedDB) {
        reject(new Error('this browser keeps no IndexedDB for the page'));
        return;
      }
      var request = indexedDB.open(kDatabase, kVersion);
      request.onupgradeneeded = function () {
        var files = request.result.objectStoreNames.contains(kFiles)
          ? request.transaction.objectStore(kFiles) : request.result.createObjectStore(kFiles);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = function () {
        var db = request.result;
        // A newer page in another tab may need the database changed: let it.
        db.onversionchange = function () { db.close(); opening = null; };
        resolve(db);
      };
      request.onerror = function () { reject(request.error); };
      request.onblocked = function () { reject(new Error('the storage is held by an older page in another tab')); };
    });
    opening.catch(function () { opening = null; });
    return opening;
  }

  function key(name) { return kDatabase + '/' + name; }
  // The game in play kept aside when a run ended other than by the
  // confirmed quit, beside the save set.
  function keptKey(name) { return kDatabase + '-kept/' + name; }

  function finished(transaction, result) {
    return new Promise(function (resolve, reject) {
      transaction.oncomplete = function () { resolve(result); };
      transaction.onerror = function () { reject(transaction.error); };
      transaction.onabort = function () { reject(transaction.error || new Error('the storage refused the change')); };
    });
  }

  // The files under keyOf(name) in the transaction, as { name: Uint8Array }
  // once it completes; a file not stored is left out.
  function readInto(files, keyOf, found) {
    saveNames.forEach(function (name) {
      files.get(keyOf(name)).onsuccess = function (event) {
        var record = event.target.result;
        if (record && record.contents) found[name] = new Uint8Array(record.contents);
      };
    });
    return found;
  }
  // Puts the given files { name: Uint8Array } under keyOf(name), and
  // deletes the save files not given.
  function putAll(files, keyOf, given) {
    var now = new Date();
    saveNames.forEach(function (name) {
      if (given[name]) {
        files.put({ timestamp: now, mode: kFileMode, contents: new Uint8Array(given[name]) }, keyOf(name));
      } else {
        files.delete(keyOf(name));
      }
    });
  }

  function transaction(mode) {
    return database().then(function (db) {
      var made = db.transaction([kFiles], mode);
      return { transaction: made, files: made.objectStore(kFiles) };
    });
  }

  // The stored save files, as { name: Uint8Array }; a file not stored is
  // left out.
  function read() {
    return transaction('readonly').then(function (t) {
      return finished(t.transaction, readInto(t.files, key, {}));
    });
  }

  // Stores the given save files, { name: Uint8Array }, all or none.
  function write(given) {
    Object.keys(given).forEach(function (name) {
      if (saveNames.indexOf(name) < 0) throw new Error('not a save file: ' + name);
    });
    return transaction('readwrite').then(function (t) {
      var now = new Date();
      t.files.put({ timestamp: now, mode: 16895 }, kDatabase);  // the directory, as the first version kept it
      Object.keys(given).forEach(function (name) {
        t.files.put({ timestamp: now, mode: kFileMode, contents: new Uint8Array(given[name]) }, key(name));
      });
      return finished(t.transaction);
    });
  }

  // The game in play kept aside, { name: Uint8Array }, empty when none.
  function readKept() {
    return transaction('readonly').then(function (t) {
      return finished(t.transaction, readInto(t.files, keptKey, {}));
    });
  }
  function keep(files) {
    return transaction('readwrite').then(function (t) {
      putAll(t.files, keptKey, files);
      return finished(t.transaction);
    });
  }
  // Makes the kept game the save set and the save set the kept one, in one
  // transaction; resolves to the new save set.
  function swapKept() {
    return transaction('readwrite').then(function (t) {
      var saved = readInto(t.files, key, {});
      var kept = readInto(t.files, keptKey, {});
      // The reads are answered in order before the writes that follow them.
      t.files.get(kDatabase).onsuccess = function () {
        var whole = saveNames.every(function (name) { return kept[name]; });
        if (!whole) {
          t.transaction.abort();
          return;
        }
        putAll(t.files, key, kept);
        putAll(t.files, keptKey, saved);
      };
      return finished(t.transaction, kept);
    });
  }

  parts.saveNames = saveNames;
  parts.saveStore = { read: read, write: write, readKept: readKept, keep: keep, swapKept: swapKept };
})(window.ZentiloPage = window.ZentiloPage || {});
