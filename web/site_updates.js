// The offline copy and its updates: the service worker keeps this build of
// the site and answers from it first, so the page starts at once on any
// network; a newer build is fetched in the background by its own worker,
// and the page then says "A new version is ready: reload". The reload takes
// it; without one the next visit does.
'use strict';

(function (parts) {
  // showUpdate(reload): shows the offer, reload() takes the new build.
  function register(showUpdate) {
    if (!('serviceWorker' in navigator)) return;
    var reloading = false;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      // The first worker of a visit takes over a page it already serves.
      if (!reloading) return;
      location.reload();
    });
    function offer(worker) {
      showUpdate(function () {
        reloading = true;
        worker.postMessage('take-over');
      });
    }
    // A worker installed beside the one that serves this page.
    function watch(registration) {
      if (registration.waiting && navigator.serviceWorker.controller) offer(registration.waiting);
      registration.addEventListener('updatefound', function () {
        var worker = registration.installing;
        if (!worker) return;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
        });
      });
    }
    navigator.serviceWorker.register('service_worker.js').then(watch, function (error) {
      console.warn('no offline copy: ' + error.message);
    });
  }

  parts.siteUpdates = { register: register };
})(window.ZentiloPage = window.ZentiloPage || {});
