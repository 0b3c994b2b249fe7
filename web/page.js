// The page around the game, run before the game's own script (linked with --pre-js): the canvas,
// the loading bar, the desktop flags taken from the address, and the first tap that turns the
// sound on and asks for full screen in landscape.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var page = window.orvoPage = window.orvoPage || { missing: [], show: function (text) { console.error(text); } };
  if (page.missing.length) throw new Error('ORVO needs ' + page.missing.join(' and '));

  var element = function (id) { return document.getElementById(id); };
  var params = new URLSearchParams(window.location.search);
  var stats = window.orvoStats = window.orvoStats || {};
  stats.frames = 0;

  Module.canvas = element('canvas');

  // ?scene=battle&seed=7 start as `orvo --scene battle --seed 7` does; anything else is left out.
  var args = [];
  var scene = params.get('scene');
  if (scene !== null) {
    if (/^[a-z]{1,32}$/.test(scene)) args.push('--scene', scene);
    else console.error('page: scene "' + scene + '" is not a scene name; ignored');
  }
  var seed = params.get('seed');
  if (seed !== null) {
    if (/^[0-9]{1,10}$/.test(seed) && Number(seed) <= 4294967295) args.push('--seed', seed);
    else console.error('page: seed "' + seed + '" is not a whole number from 0 to 4294967295; ignored');
  }
  Module.arguments = args;

  // ?density=1.5 draws 1.5 canvas pixels per CSS pixel whatever the screen has (0.25 to 4).
  var density = params.get('density');
  if (density !== null) {
    var d = Number(density);
    if (d >= 0.25 && d <= 4) page.density = d;
    else console.error('page: density "' + density + '" is not a number from 0.25 to 4; ignored');
  }

  // The runtime reports the data's download as "... (done/total)"; an empty text when it is all in.
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) {
      var total = Number(m[2]);
      stats.dataBytes = total;
      element('fill').style.width = (total > 0 ? Math.min(100, 100 * Number(m[1]) / total) : 0) + '%';
      element('status').textContent = 'Loading… ' + Math.round(total > 0 ? 100 * Number(m[1]) / total : 0) + '%';
    } else if (text) {
      element('status').textContent = text.replace(/\.\.\.$/, '…');
    }
  };
  Module.monitorRunDependencies = function (left) {
    if (left === 0) stats.dataLoadedMs = performance.now();
  };

  var tapWanted = params.get('tap') !== '0';
  // Called by the game at its first frame (the main loop never returns, so postRun never comes).
  stats.onFirstFrame = function () {
    element('loading').classList.add('hidden');
    if (tapWanted) element('tap').classList.remove('hidden');
  };
  Module.onAbort = function (what) {
    page.show('ORVO stopped: ' + what + '. Reload the page to start again.');
  };

  // The first tap belongs to the page, not to the game: a browser lets sound start, full screen and
  // a turned screen only from a tap.
  function wakeSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  }
  function enterFullscreenLandscape() {
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    try {
      var asked = request.call(root, { navigationUI: 'hide' });
      var lock = function () {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
      };
      if (asked && asked.then) asked.then(lock, function () {}); else lock();
    } catch (e) {
      // Some browsers (iPhone Safari) have no full screen for pages: the game plays in the window.
    }
  }
  function firstTap(event) {
    event.preventDefault();
    event.stopPropagation();
    element('tap').classList.add('hidden');
    wakeSound();
    enterFullscreenLandscape();
    element('canvas').focus();
  }
  element('tap').addEventListener('pointerup', firstTap, { once: true });
  // A sound card opened later (or suspended by the system) wakes on the next touch too.
  ['pointerup', 'keydown'].forEach(function (type) { document.addEventListener(type, wakeSound, true); });
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) element('turn').classList.add('wanted');
})();
