// The page's RLE buttons, placed after the other buttons of the bar (so the
// Tab order of those stays as it was): "RLE" copies the stored save
// set as extended RLE to the clipboard and offers it as a download, and
// "Paste RLE" imports RLE text from the clipboard as Import takes an .rle
// file (the text goes to the Import control as a file of that name, so that
// it is checked and stored exactly as a chosen file is).
'use strict';

(function (parts) {
  var kRleName = 'zentilo-save.rle';

  function say(text) {
    var status = document.getElementById('files');
    if (status) status.textContent = text;
  }

  function offerDownload(text) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = kRleName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  function exportRle() {
    return parts.saveStore.read().then(function (stored) {
      if (!parts.saveSetFiles.isWhole(stored)) {
        say('Nothing to give as RLE yet: the game is saved when you quit after a change.');
        return;
      }
      var text = parts.rlePattern.write(stored);
      if (text === null) {
        say('The stored field holds bytes that are no level 1 to 5; RLE cannot carry them.');
        return;
      }
      offerDownload(text);
      var copied = navigator.clipboard && navigator.clipboard.writeText
        ? navigator.clipboard.writeText(text).then(function () { return true; }, function () { return false; })
        : Promise.resolve(false);
      return copied.then(function (done) {
        say('Offered ' + kRleName + ' for download' + (done ? ' and copied the RLE to the clipboard.' : '.'));
      });
    }, function (error) {
      say('The browser storage could not be read: ' + error.message + '.');
    });
  }

  // The pasted text as the one chosen file of the Import control.
  function importPasted(text) {
    var input = document.getElementById('import');
    var chosen = new DataTransfer();
    chosen.items.add(new File([parts.rlePattern.bytesOf(text)], 'pasted.rle', { type: 'text/plain' }));
    input.files = chosen.files;
    input.dispatchEvent(new Event('change'));
  }

  function pasteRle() {
    if (!navigator.clipboard || !navigator.clipboard.readText) {
      say('This browser does not let the page read the clipboard; save the RLE as a .rle file and Import it.');
      return Promise.resolve();
    }
    return navigator.clipboard.readText().then(importPasted, function () {
      say('The clipboard could not be read; save the RLE as a .rle file and Import it.');
    });
  }

  function button(id, label, action) {
    var made = document.createElement('button');
    made.id = id;
    made.type = 'button';
    made.textContent = label;
    made.addEventListener('click', action);
    return made;
  }

  function attach() {
    var share = document.getElementById('share');
    if (!share) return;
    var buttons = share.parentNode.querySelectorAll('button');
    buttons[buttons.length - 1].after(button('rle-export', 'RLE', exportRle), button('paste-rle', 'Paste RLE', pasteRle));
  }

  parts.rleControls = { attach: attach };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', attach);
  else attach();
})(window.ZentiloPage = window.ZentiloPage || {});
