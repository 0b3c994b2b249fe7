// The offline start, run before the game (linked with --pre-js): once the first frame is drawn the
// page registers its service worker (sw.js beside it), which keeps this release for the next start
// with the network off. Registering after the first frame keeps the worker's downloads off the
// first screen's.
(function () {
  var stats = window.orvoStats = window.orvoStats || {};
  var offline = window.orvoOffline = { registered: false, error: '' };

  function register() {
    if (!('serviceWorker' in navigator)) {
      offline.error = 'this browser has no service workers; the game needs the network at every start';
      console.log('offline: ' + offline.error);
      return;
    }
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      offline.registered = true;
      // A release that cannot be kept whole (a file missing, or not the bytes its hash says) is
      // dropped by the browser; the page then still needs the network at its next start.
      var watch = function () {
        var installing = registration.installing;
        if (!installing || installing.orvoWatched) return;
        installing.orvoWatched = true;
        installing.addEventListener('statechange', function () {
          if (installing.state !== 'redundant') return;
          offline.error = 'this release could not be kept for an offline start';
          console.error('offline: ' + offline.error);
        });
      };
      watch();
      registration.addEventListener('updatefound', watch);
      // A new release is looked for at every start and installs in the background; the browser
      // itself looks only now and then.
      if (registration.active) registration.update().catch(function () {});
    }, function (error) {
      offline.error = 'the service worker was refused: ' + (error && error.message ? error.message : error);
      console.error('offline: ' + offline.error);
    });
  }

  var shown = stats.onFirstFrame;
  stats.onFirstFrame = function () {
    if (shown) shown.apply(this, arguments);
    register();
  };
})();
