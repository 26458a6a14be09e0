// The controls that move the save set: Import (one zip or the three loose
// files, taken only as a whole good set), Export (one zip of the stored set),
// Share (a link that carries it) and the offer a shared link makes when it
// is opened. Every one reads or writes the browser's store afresh and says
// only what happened.
'use strict';

(function (parts) {
  // page: { terminal, showFiles(text), refit(), thenBackToScreen(action) };
  // returns what the rest of the page uses: importFiles(chosen, from) and
  // offerLinkedSet().
  function attach(page) {
    var terminal = page.terminal;
    var showFiles = page.showFiles;
    var refit = page.refit;
    var thenBackToScreen = page.thenBackToScreen;
    var store = parts.saveStore;

    // Import: the chosen files are read and checked as a whole set, and only
    // a whole set replaces the stored one, under the game's lock. While
    // another tab plays the import is held; should that tab save first, the
    // import is offered again rather than written over its save.
    function importFiles(chosen, from) {
      // An .rle file (rle_pattern.js) stands for the three save files.
      var fromRle = parts.rlePattern ? parts.rlePattern.importChosen(chosen) : { chosen: chosen };
      var checked = fromRle.problem ? fromRle : parts.saveSetFiles.checkSet(fromRle.chosen);
      if (checked.problem) {
        showFiles('Not imported: ' + checked.problem + ' Nothing was changed.');
        return Promise.resolve(false);
      }
      return readOrNothing().then(function (before) {
        return page.underLock(function () {
          return readOrNothing().then(function (now) {
            if (!parts.saveSetFiles.sameFiles(before, now)) {
              offerAgain(checked.files, from);
              return false;
            }
            return writeImport(checked.files, from);
          });
        }, function () {
          showFiles('Zentilo is playing in another tab: the save set from ' + from +
            ' is stored as soon as this tab may play, unless that tab saves its game first.');
        });
      });
    }
    function readOrNothing() { return store.read().catch(function () { return {}; }); }
    function writeImport(files, from) {
      return store.write(files).then(function () {
        showFiles('Imported the save set from ' + from + '; choose Lataa to load it.');
        return true;
      }, function (error) {
        showFiles('Not imported: the browser storage refused it (' + error.message + ').');
        return false;
      });
    }
    function importSet(files, from) {
      return importFiles(parts.saveNames.map(function (name) { return { name: name, bytes: files[name] }; }), from);
    }
    function offerAgain(files, from) {
      showFiles('Not imported yet: the other tab saved its game first, and that is the saved game now.');
      offerChoice('The other tab saved its game before the save set from ' + from + ' could be stored. ' +
        'Keep the imported set in place of that save?', function () {
        importSet(files, from).then(function () { terminal.focus(); });
      }, 'The imported set was left aside; the other tab\'s save stays.');
    }
    function importFileList(fileList) {
      var list = Array.prototype.slice.call(fileList);
      var huge = list.filter(function (file) { return file.size > parts.saveSetFiles.largestFile; })[0];
      if (huge) {
        showFiles('Not imported: ' + huge.name + ' has ' + huge.size + ' bytes, far more than a save set. Nothing was changed.');
        return Promise.resolve(false);
      }
      return Promise.all(list.map(function (file) {
        return file.arrayBuffer().then(function (data) { return { name: file.name, bytes: new Uint8Array(data) }; });
      })).then(function (chosen) {
        return importFiles(chosen, chosen.map(function (file) { return file.name; }).join(', '));
      });
    }

    // The stored set, read afresh; a failure is said and gives nothing.
    function storedSet(what) {
      return store.read().then(function (stored) {
        if (parts.saveSetFiles.isWhole(stored)) return stored;
        showFiles(Object.keys(stored).length === 0
          ? 'Nothing to ' + what + ' yet: the game is saved when you quit after a change.'
          : 'Nothing to ' + what + ': the stored save set is not whole (' + Object.keys(stored).join(', ') + ').');
        return null;
      }, function (error) {
        showFiles('The browser storage could not be read: ' + error.message + '.');
        return null;
      });
    }

    function exportSet() {
      return storedSet('export').then(function (stored) {
        if (!stored) return false;
        var name = parts.saveSetFiles.exportName;
        var link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([parts.saveSetFiles.zipSet(stored)], { type: 'application/zip' }));
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
        showFiles('Offered ' + name + ' for download: the stored save set in one file, to import here or anywhere.');
        return true;
      });
    }

    var shareLink = document.getElementById('share-link');
    function shareSet() {
      return storedSet('share').then(function (stored) {
        if (!stored) return false;
        var url = location.href.split('#')[0] + '#' + parts.shareLink.fragmentOf(stored);
        shareLink.value = url;
        shareLink.hidden = false;
        var copied = navigator.clipboard && navigator.clipboard.writeText
          ? navigator.clipboard.writeText(url).then(function () { return true; }, function () { return false; })
          : Promise.resolve(false);
        return copied.then(function (done) {
          showFiles(done ? 'The link to the stored save set is copied to the clipboard (and shown here).'
            : 'The link to the stored save set is shown here to copy; the clipboard could not be written.');
          if (!done) {
            shareLink.select();
            return 'keep';
          }
          return true;
        });
      });
    }

    // A link that carries a save set offers to store it; nothing is loaded
    // until the player chooses Lataa.
    var offer = document.getElementById('offer');
    // Shows the question with Keep it and Leave it; keep() runs on Keep it,
    // and Leave it says `left`.
    function offerChoice(text, keep, left) {
      document.getElementById('offer-text').textContent = text;
      offer.hidden = false;
      refit();
      var keepButton = document.getElementById('offer-keep');
      keepButton.focus();
      keepButton.onclick = function () {
        offer.hidden = true;
        refit();
        keep();
      };
      document.getElementById('offer-leave').onclick = function () {
        offer.hidden = true;
        refit();
        showFiles(left);
        terminal.focus();
      };
    }

    function offerLinkedSet() {
      var carried = parts.shareLink.readFragment(location.hash);
      if (!carried) return;
      history.replaceState(null, '', location.href.split('#')[0]);
      if (carried.problem) {
        showFiles('The save set in this link is damaged (' + carried.problem + '); nothing was changed.');
        return;
      }
      var counter = parts.saveSetFiles.generationOf(carried.files);
      offerChoice('This link carries a saved game at generation ' + counter +
        '. Keep it as the saved game of this browser? It replaces the one stored here; choose Lataa to load it.',
      function () {
        importSet(carried.files, 'the link').then(function () { terminal.focus(); });
      }, 'The link\'s save set was left aside; nothing was changed.');
    }

    var importInput = document.getElementById('import');
    document.getElementById('import-button').addEventListener('click', function () { importInput.click(); });
    importInput.addEventListener('change', function () {
      importFileList(importInput.files).then(function () {
        importInput.value = '';
        terminal.focus();
      });
    });
    importInput.addEventListener('cancel', function () { terminal.focus(); });
    document.getElementById('export').addEventListener('click', thenBackToScreen(exportSet));
    document.getElementById('share').addEventListener('click', thenBackToScreen(shareSet));

    return { importFiles: importFiles, offerLinkedSet: offerLinkedSet };
  }

  parts.saveSetControls = { attach: attach };
})(window.ZentiloPage = window.ZentiloPage || {});
