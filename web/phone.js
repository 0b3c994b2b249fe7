// The page behaves as a phone game does (linked with --pre-js, after storage.js): a hidden tab
// goes quiet and the fight waits behind its pause, the phone's back key is the game's back key,
// the screen stays lit while a battle runs, and quitting leaves for a goodbye instead of a frozen
// picture. The game reaches this through window.orvoPhone (src/engine/platform/sdl/web/PageHooks.cpp,
// src/game/battle/web/BattleWakeLock.cpp).
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  if (typeof window === 'undefined' || typeof document === 'undefined') return;
  var element = function (id) { return document.getElementById(id); };

  var phone = window.orvoPhone = {
    listening: false,  // the game's frames run and take the back key
    quit: null,
    backKeys: 0,       // back presses handed to the game
    awakeWanted: false,
    awake: false,      // a screen wake lock is held
    silenced: 0,       // times the sound was stopped for a hidden tab
  };

  function sound() { return Module.SDL2 && Module.SDL2.audioContext; }

  // --- the screen wake lock, while the battle's time runs -------------------------------------

  var sentinel = null;
  var asking = false;
  function lockScreen() {
    if (!phone.awakeWanted || sentinel || asking || document.visibilityState !== 'visible') return;
    if (!navigator.wakeLock || !navigator.wakeLock.request) return;
    asking = true;
    navigator.wakeLock.request('screen').then(function (lock) {
      asking = false;
      if (!phone.awakeWanted) {
        lock.release();
        return;
      }
      sentinel = lock;
      phone.awake = true;
      // The browser lets go by itself when the tab is hidden.
      lock.addEventListener('release', function () {
        if (sentinel !== lock) return;
        sentinel = null;
        phone.awake = false;
      });
    }, function (error) {
      asking = false;
      console.warn('phone: no screen wake lock: ' + (error && error.message ? error.message : error));
    });
  }
  function unlockScreen() {
    var lock = sentinel;
    sentinel = null;
    phone.awake = false;
    if (lock) lock.release().catch(function () {});
  }
  phone.battleAwake = function (on) {
    phone.awakeWanted = on;
    if (on) lockScreen(); else unlockScreen();
  };

  // --- a hidden tab ---------------------------------------------------------------------------
  // The browser draws no frames for a hidden tab, but SDL's sound keeps asking for samples: the
  // sound card is suspended until the tab is seen again. The game hears the tab go as the window
  // losing the focus, at its next frame, and the battle then waits behind its pause panel.

  document.addEventListener('visibilitychange', function () {
    var card = sound();
    if (document.visibilityState === 'hidden') {
      if (phone.listening && typeof Module['_orvo_page_hidden'] === 'function') Module['_orvo_page_hidden']();
      if (card && card.state === 'running') {
        card.suspend();
        phone.silenced += 1;
      }
      unlockScreen();
    } else if (!phone.quitted) {
      if (card && card.state === 'suspended') card.resume();
      lockScreen();
    }
  });

  // --- the back key ---------------------------------------------------------------------------
  // The phone's back key goes back in the page's history. One entry of our own stands in front of
  // the page: going back from it hands the game an Escape and puts it back. On the landing, before
  // the game runs, or once it has quit, back leaves the page as usual.

  function guard() { history.pushState({ orvo: 'back' }, ''); }
  function activeScene() {
    var query = Module['_orvo_active_scene'];
    return typeof query === 'function' ? UTF8ToString(query()) : '';
  }
  function gameTakesBack() {
    return phone.listening && !phone.quitted && typeof Module['_orvo_page_back'] === 'function' &&
           activeScene() !== 'landing';
  }
  window.addEventListener('popstate', function () {
    if (!gameTakesBack()) {
      history.back();
      return;
    }
    Module['_orvo_page_back']();
    phone.backKeys += 1;
    guard();
  });
  if (!history.state || history.state.orvo !== 'back') guard();

  phone.gameListens = function () {
    phone.listening = true;
    if (Module.orvoStorage && Module.orvoStorage.gameListens) Module.orvoStorage.gameListens();
  };

  // --- quitting -------------------------------------------------------------------------------
  // The game has stopped its frames and its sound; the save is written back and the page says
  // goodbye. PLAY AGAIN starts the page afresh.

  phone.quit = function () {
    phone.quitted = true;
    phone.listening = false;
    unlockScreen();
    var card = sound();
    if (card && card.state === 'running') card.suspend();
    if (Module.orvoStorage) Module.orvoStorage.flush();
    element('tap').classList.add('hidden');
    element('thanks').classList.remove('hidden');
  };
  element('again').addEventListener('click', function () { window.location.reload(); });

  // No long-press menu over the game.
  document.addEventListener('contextmenu', function (event) { event.preventDefault(); });
})();
