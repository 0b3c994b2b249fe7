// The offline start, run before the game (linked with --pre-js): once the first frame is drawn the
// page registers its service worker (sw.js beside it), which keeps this release for the next start
// with the network off. Registering after the first frame keeps the worker's downloads off the
// first screen's. The first frame's time is kept for the checks: window.orvoStats.firstFrameMs.
(function () {
  var stats = window.orvoStats = window.orvoStats || {};
  var offline = window.orvoOffline = { registered: false, error: '' };

  function register() {
    if (!('serviceWorker' in navigator)) {
      offline.error = 'this browser has no service workers; the game needs the network at every start';
      console.log('offline: ' + offline.error);
      return;
    }
    navigator.serviceWorker.register('sw.js').then(function () {
      offline.registered = true;
    }, function (error) {
      offline.error = 'the service worker was refused: ' + (error && error.message ? error.message : error);
      console.error('offline: ' + offline.error);
    });
  }

  var shown = stats.onFirstFrame;
  stats.onFirstFrame = function () {
    stats.firstFrameMs = performance.now();
    if (shown) shown.apply(this, arguments);
    register();
  };
})();
