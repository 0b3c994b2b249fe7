// The page's storage for the game's files, run before the game (linked with --pre-js).
//
// The game saves under SDL's preference folder /libsdl (its settings file and its package cache).
// That folder is an IndexedDB copy (IDBFS): loaded before main() starts, and written back after
// every write the game completes (Module.orvoStorage.flush, called from the engine) and when the
// page is hidden. One tab at a time owns it, through a Web Lock held for the page's life: a second
// tab neither writes nor overwrites the first one's progress, and the game refuses it as it refuses
// a second instance on the desktop.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var folder = '/libsdl';
  var lockName = 'orvo-game-storage';

  var storage = {
    owned: false,   // this page holds the lock
    loaded: false,  // the stored copy is in place; nothing is written back before
    flushes: 0,     // copies written back
    failures: 0,
    lastError: '',
    pending: false, // a write came while a copy was under way
    syncing: false,
  };
  Module.orvoStorage = storage;

  function report(what, error) {
    storage.failures += 1;
    storage.lastError = what + ': ' + (error && error.message ? error.message : String(error));
    console.error('storage: ' + storage.lastError);
  }

  // Copies run one at a time; writes during one are picked up by one more copy after it.
  storage.flush = function () {
    if (!storage.owned || !storage.loaded) return;
    if (storage.syncing) {
      storage.pending = true;
      return;
    }
    storage.syncing = true;
    storage.pending = false;
    FS.syncfs(false, function (error) {
      storage.syncing = false;
      if (error) report('the save could not be written to the browser storage', error);
      else storage.flushes += 1;
      if (storage.pending) storage.flush();
    });
  };

  // Calls back with true when this page now holds the lock for as long as it lives.
  function takeLock(done) {
    if (typeof navigator === 'undefined' || !navigator.locks || !navigator.locks.request) {
      console.warn('storage: this browser has no Web Locks; a second tab of the game is not refused');
      done(true);
      return;
    }
    navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
      done(lock !== null);
      if (lock === null) return undefined;
      return new Promise(function () {});  // never settles: held until the page goes
    }).catch(function (error) {
      report('the storage lock could not be asked for', error);
      done(true);
    });
  }

  function load() {
    addRunDependency('orvo-storage');
    try {
      FS.mkdir(folder);
    } catch (e) {
      // already there
    }
    FS.mount(IDBFS, {}, folder);
    takeLock(function (owned) {
      storage.owned = owned;
      if (!owned) console.error('storage: another tab of the game is open');
      FS.syncfs(true, function (error) {
        // Written back over a copy it could not read, the stored game would be lost: such a page
        // plays on without saving beyond its life, and says so in the console.
        if (error) report('the saved game could not be read from the browser storage', error);
        else storage.loaded = true;
        removeRunDependency('orvo-storage');
      });
    });
  }

  if (!Module.preRun) Module.preRun = [];
  else if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(load);

  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') storage.flush();
    });
    window.addEventListener('pagehide', function () { storage.flush(); });
  }
})();
