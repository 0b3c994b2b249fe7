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

  // ?density=1.5 draws 1.5 canvas pixels per CSS pixel whatever the screen has (0.25 to 4), and
  // keeps it; without it the density follows the frame rate (DensitySteps below).
  var density = params.get('density');
  if (density !== null) {
    var d = Number(density);
    if (d >= 0.25 && d <= 4) page.density = d;
    else console.error('page: density "' + density + '" is not a number from 0.25 to 4; ignored');
  }

  // The most canvas pixels per CSS pixel worth drawing: the screen's density, but never past the
  // game's reference size of 1920x1080 (the pictures hold no finer detail, and a phone at 3x would
  // fill twice the pixels for nothing).
  function highestDensity() {
    var screenDensity = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    if (!window.innerWidth || !window.innerHeight) return screenDensity;
    var fit = Math.min(1920 / window.innerWidth, 1080 / window.innerHeight);
    return Math.min(screenDensity, Math.max(1.0, fit));
  }

  // The canvas density, stepped down while frames run long and up again when there is room. The
  // browser's own frames are timed (requestAnimationFrame); each decision takes the median over a
  // window of frames, after the frames that follow a change (the pictures are made anew at the new
  // size) have passed. A step up that turns out too slow is taken back, and that step is tried
  // again only after twice as long as the last time, so the density settles instead of swinging.
  // Never below one canvas pixel per CSS pixel.
  function DensitySteps(options) {
    options = options || {};
    this.ratio = options.ratio || 0.84;           // density kept per step down (0.7 of the pixels)
    this.window = options.window || 60;           // frames per decision
    this.settle = options.settle || 30;           // frames left out after a change
    this.slowMs = options.slowMs || 18.0;         // median above this: a step down
    this.roomMs = options.roomMs || 17.2;         // median at or below this: room to try a step up
    this.holdMs = options.holdMs || 4000;         // time at a step before a step up is tried
    this.retryMs = options.retryMs || 10000;      // first wait before a taken-back step is tried again
    this.longestRetryMs = options.longestRetryMs || 300000;
    this.step = 0;                                // 0: the highest density
    this.samples = [];
    this.skip = this.settle;
    this.since = 0;                               // when the step was taken
    this.trial = false;                           // the step was a step up still on trial
    this.retryAt = {};                            // step -> earliest time to try it again
    this.retryWait = {};                          // step -> the wait after its last failure
  }
  // The density at the current step for a screen whose highest is `highest`.
  DensitySteps.prototype.density = function (highest) {
    if (highest <= 1) return highest;
    return Math.max(1, highest * Math.pow(this.ratio, this.step));
  };
  // The number of the step at which the density reaches 1.
  DensitySteps.prototype.lowestStep = function (highest) {
    if (highest <= 1) return 0;
    var steps = 0;
    while (highest * Math.pow(this.ratio, steps) > 1 + 1e-9) ++steps;
    return steps;
  };
  // One frame that lasted intervalMs, seen at nowMs. True when the step changed.
  DensitySteps.prototype.frame = function (intervalMs, nowMs, highest) {
    if (this.skip > 0) {
      --this.skip;
      return false;
    }
    this.samples.push(intervalMs);
    if (this.samples.length < this.window) return false;
    var sorted = this.samples.slice().sort(function (a, b) { return a - b; });
    var median = sorted[Math.floor(sorted.length / 2)];
    this.samples = [];
    var lowest = this.lowestStep(highest);
    if (this.step > lowest) return this.moveTo(lowest, nowMs, false);
    if (median > this.slowMs && this.step < lowest) {
      if (this.trial) {
        // The step up did not hold: it waits twice as long as before for its next try.
        var wait = Math.min(this.longestRetryMs, this.retryWait[this.step] ? 2 * this.retryWait[this.step] : this.retryMs);
        this.retryWait[this.step] = wait;
        this.retryAt[this.step] = nowMs + wait;
      }
      return this.moveTo(this.step + 1, nowMs, false);
    }
    if (median > this.slowMs) return false;
    this.trial = false;
    var up = this.step - 1;
    if (median <= this.roomMs && up >= 0 && nowMs - this.since >= this.holdMs && !(nowMs < (this.retryAt[up] || 0)))
      return this.moveTo(up, nowMs, true);
    return false;
  };
  DensitySteps.prototype.moveTo = function (step, nowMs, trial) {
    this.step = step;
    this.since = nowMs;
    this.trial = trial;
    this.skip = this.settle;
    this.samples = [];
    return true;
  };
  page.DensitySteps = DensitySteps;

  // What the runtime asks for as the device's pixel ratio (web/library.js): SDL sizes the canvas's
  // pixels to its CSS size times this, and reads it again at every window resize.
  var steps = page.density ? null : new DensitySteps();
  page.canvasDensity = function () {
    if (page.density) return page.density;
    return steps.density(highestDensity());
  };
  stats.density = page.canvasDensity();
  if (steps) {
    var lastFrame = 0;
    var watch = function (now) {
      var interval = lastFrame ? now - lastFrame : 0;
      lastFrame = now;
      // Frames count from the game's first one; a pause of the page (a hidden tab) is no frame.
      if (stats.firstFrameMs && interval > 0 && interval < 250 && steps.frame(interval, now, highestDensity())) {
        stats.density = page.canvasDensity();
        stats.densityChanges = (stats.densityChanges || 0) + 1;
        // SDL takes the new ratio at a resize: it sizes the canvas and tells the game its new pixels.
        window.dispatchEvent(new Event('resize'));
      }
      requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
    window.addEventListener('resize', function () { stats.density = page.canvasDensity(); });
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
