// The page's storage for the game's files, run before the game (linked with --pre-js).
//
// The game saves under SDL's preference folder /libsdl (its settings file and its package cache).
// That folder is an IndexedDB copy (IDBFS): loaded before main() starts, and written back after
// every write the game completes (Module.orvoStorage.flush, called from the engine) and when the
// page is hidden. One tab at a time owns it, through a Web Lock held for the page's life: a second
// tab says the game is open elsewhere and waits in the lock's queue, so it neither reads the
// first one's progress before it is final nor writes over it; it starts by itself when the first
// tab closes.
//
// Where the saves cannot outlast the tab (no IndexedDB, a storage that fails to read or write)
// the game plays on and the notice band says so.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var folder = '/libsdl';
  var lockName = 'orvo-game-storage';
  var SHORT_LIVED = 'Progress is kept only until this tab closes';

  var storage = {
    owned: false,      // this page holds the lock
    waiting: false,    // another tab holds it; this one waits in its queue
    loaded: false,     // the stored copy is in place; nothing is written back before
    lasting: true,     // writes reach a storage that outlives the tab
    persisted: null,   // the browser's answer to navigator.storage.persist(), once it came
    flushes: 0,        // copies written back
    failures: 0,
    lastError: '',
    pending: false,    // a write came while a copy was under way
    syncing: false,
    listening: false,  // the game's frames run: it can be handed its notice
    told: false,       // the notice went to the game
  };
  Module.orvoStorage = storage;

  function element(id) { return typeof document !== 'undefined' ? document.getElementById(id) : null; }

  function report(what, error) {
    storage.failures += 1;
    storage.lastError = what + ': ' + (error && error.message ? error.message : String(error));
    console.error('storage: ' + storage.lastError);
  }

  // The game's notice band shows it once; the player may tap it away.
  function tellGame() {
    if (!storage.listening || storage.lasting || storage.told) return;
    var notice = Module['_orvo_page_notice'];
    if (typeof notice !== 'function') return;
    storage.told = true;
    Module.ccall('orvo_page_notice', null, ['string', 'string'], ['storage', SHORT_LIVED]);
  }
  storage.gameListens = function () {
    storage.listening = true;
    tellGame();
  };

  function shortLived(why) {
    if (storage.lasting) console.warn('storage: progress will not outlast this tab (' + why + ')');
    storage.lasting = false;
    tellGame();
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
      if (error) {
        report('the save could not be written to the browser storage', error);
        shortLived('writing failed');
      } else {
        storage.flushes += 1;
      }
      if (storage.pending) storage.flush();
    });
  };

  function holdForever() { return new Promise(function () {}); }  // never settles: held until the page goes

  function showWaiting(on) {
    storage.waiting = on;
    var cover = element('elsewhere');
    if (cover) cover.classList.toggle('hidden', !on);
  }

  // Calls back once this page holds the lock for as long as it lives. While another tab has it,
  // the page says so and waits in the lock's queue.
  function takeLock(done) {
    if (typeof navigator === 'undefined' || !navigator.locks || !navigator.locks.request) {
      console.warn('storage: this browser has no Web Locks; a second tab of the game is not kept out');
      done();
      return;
    }
    function held() {
      storage.owned = true;
      showWaiting(false);
      done();
      return holdForever();
    }
    function failed(error) {
      // Without the lock the game still plays; a second tab then is not kept out.
      report('the storage lock could not be asked for', error);
      storage.owned = true;
      showWaiting(false);
      done();
    }
    navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
      if (lock !== null) return held();
      console.warn('storage: the game is open in another tab; this one starts when that one closes');
      showWaiting(true);
      navigator.locks.request(lockName, held).catch(failed);
      return undefined;
    }).catch(failed);
  }

  // Persistent storage is asked for so that the browser does not evict the saves to make room.
  // A no is the usual answer on a first visit and still keeps them across closed tabs (only under
  // storage pressure may they go), so it is logged, not put to the player as short-lived.
  function askToPersist() {
    if (typeof navigator === 'undefined' || !navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(function (granted) {
      storage.persisted = granted;
      if (!granted) console.warn('storage: the browser keeps the saves as best effort (persistence not granted)');
    }, function (error) {
      storage.persisted = false;
      console.warn('storage: asking for persistent storage failed: ' + (error && error.message ? error.message : error));
    });
  }

  function hasIndexedDb() {
    try {
      return typeof indexedDB !== 'undefined' && indexedDB !== null && typeof indexedDB.open === 'function';
    } catch (e) {
      return false;  // some browsers throw on the very look in a locked-down window
    }
  }

  function load() {
    addRunDependency('orvo-storage');
    try {
      FS.mkdir(folder);
    } catch (e) {
      // already there
    }
    // Without IndexedDB the folder stays in memory: the game plays, and says it keeps nothing.
    var stored = hasIndexedDb();
    if (stored) FS.mount(IDBFS, {}, folder);
    takeLock(function () {
      if (!stored) {
        shortLived('this browser has no IndexedDB');
        removeRunDependency('orvo-storage');
        return;
      }
      askToPersist();
      FS.syncfs(true, function (error) {
        // Written back over a copy it could not read, the stored game would be lost: such a page
        // plays on without saving beyond its life.
        if (error) {
          report('the saved game could not be read from the browser storage', error);
          shortLived('reading failed');
        } else {
          storage.loaded = true;
        }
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
