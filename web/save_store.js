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

  function finished(transaction, result) {
    return new Promise(function (resolve, reject) {
      transaction.oncomplete = function () { resolve(result); };
      transaction.onerror = function () { reject(transaction.error); };
      transaction.onabort = function () { reject(transaction.error || new Error('the storage refused the change')); };
    });
  }

  // The stored save files, as { name: Uint8Array }; a file not stored is
  // left out.
  function read() {
    return database().then(function (db) {
      var transaction = db.transaction([kFiles], 'readonly');
      var files = transaction.objectStore(kFiles);
      var found = {};
      saveNames.forEach(function (name) {
        files.get(key(name)).onsuccess = function (event) {
          var record = event.target.result;
          if (record && record.contents) found[name] = new Uint8Array(record.contents);
        };
      });
      return finished(transaction, found);
    });
  }

  // Stores the given save files, { name: Uint8Array }, all or none.
  function write(given) {
    return database().then(function (db) {
      var transaction = db.transaction([kFiles], 'readwrite');
      var files = transaction.objectStore(kFiles);
      var now = new Date();
      files.put({ timestamp: now, mode: 16895 }, kDatabase);  // the directory, as the first version kept it
      Object.keys(given).forEach(function (name) {
        if (saveNames.indexOf(name) < 0) throw new Error('not a save file: ' + name);
        files.put({ timestamp: now, mode: kFileMode, contents: new Uint8Array(given[name]) }, key(name));
      });
      return finished(transaction);
    });
  }

  parts.saveNames = saveNames;
  parts.saveStore = { read: read, write: write };
})(window.ZentiloPage = window.ZentiloPage || {});
