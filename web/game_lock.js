// One tab plays at a time: a run holds the game's Web Lock from its start to
// the moment what it saved is stored, and a tab that finds the lock held
// waits for it in the browser's queue. The browser frees the lock of a tab
// that closes, so a waiting tab starts as soon as the other's run ends or
// that tab goes; nothing here ends another tab's run.
'use strict';

(function (parts) {
  var kLockName = 'zentilo-game';

  // Resolves, once this tab holds the lock, to the function that frees it;
  // onWaiting is called first when another tab holds it. Where the browser
  // has no Web Locks (an insecure origin) the tab plays unguarded.
  function acquire(onWaiting) {
    if (!navigator.locks) return Promise.resolve(function () {});
    return new Promise(function (granted, failed) {
      function hold() {
        return new Promise(function (free) { granted(free); });
      }
      navigator.locks.request(kLockName, { ifAvailable: true }, function (lock) {
        if (lock) return hold();
        onWaiting();
        navigator.locks.request(kLockName, hold).catch(failed);
        return undefined;
      }).catch(failed);
    });
  }

  parts.gameLock = { acquire: acquire };
})(window.ZentiloPage = window.ZentiloPage || {});
