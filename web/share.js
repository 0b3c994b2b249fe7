// Runs worth sharing (linked with --pre-js, after page.js): after a battle, won or lost, a SHARE
// RUN button over the game makes a link whose '#run=' part holds the battle (the game keeps each
// battle it plays in memory and hands the page the encoded run when it ends); a page opened on
// such a link watches that battle instead of playing, with its save kept in memory. The game
// reaches this through window.orvoShare (src/app/orvo/main.cpp).
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  if (typeof window === 'undefined' || typeof document === 'undefined') return;

  var WATCHED_FILE = '/shared-run.link';
  var share = window.orvoShare = {
    fragment: '',      // the '#' part of the last battle's link ("run=..."), '' while none
    hero: '',          // the hero who played it
    link: '',          // the whole link
    shared: 0,         // links handed to the phone's share sheet or copied
    confirmation: '',  // what the page said after the last press
    watchingHero: null, // a watched run's hero; null when this page plays
    watchEnd: null,    // {same, verdict} once a watched run has played to its end
  };

  var fragment = window.location.hash.replace(/^#/, '');
  var watching = fragment.indexOf('run=') === 0;

  // --- a page opened on a shared link watches it ------------------------------------------------

  if (watching) {
    // The game reads the link from a file of the page's memory, as `orvo --watch FILE` does.
    Module.arguments = ['--watch', WATCHED_FILE];
    if (!Module.preRun) Module.preRun = [];
    else if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
    Module.preRun.push(function () { FS.writeFile(WATCHED_FILE, fragment); });
  }
  share.watching = function (hero) { share.watchingHero = hero; };
  share.watched = function (same, verdict) { share.watchEnd = { same: same, verdict: verdict }; };

  // --- the button after a battle ----------------------------------------------------------------

  var style = document.createElement('style');
  style.textContent =
    // Low in the middle, over the ground between the potions and the battle's buttons: the rank,
    // the time and the end's panel stay in sight.
    '#shareRun { position: fixed; left: 50%; bottom: 3vh; transform: translateX(-50%); z-index: 1;' +
    ' display: flex; flex-direction: column-reverse; align-items: center; gap: 0.3em; pointer-events: none; }' +
    '#shareRun button { pointer-events: auto; padding: 0.45em 1.4em; font: bold 1.05em sans-serif;' +
    ' letter-spacing: 0.08em; color: #1d1528; background: linear-gradient(#f0d27a, #b08d3c); border: 0;' +
    ' border-radius: 8px; cursor: pointer; }' +
    '#shareRunSaid { min-height: 1.3em; font-size: 0.85em; color: #f0e6c8; text-shadow: 0 1px 2px #000; }';
  document.head.appendChild(style);

  var panel = null;
  var said = null;
  function makePanel() {
    if (panel) return;
    panel = document.createElement('div');
    panel.id = 'shareRun';
    panel.className = 'hidden';
    var button = document.createElement('button');
    button.id = 'shareRunButton';
    button.type = 'button';
    button.textContent = 'SHARE RUN';
    said = document.createElement('div');
    said.id = 'shareRunSaid';
    panel.appendChild(button);
    panel.appendChild(said);
    document.body.appendChild(panel);
    // The press is the page's, never a tap on the game under it.
    ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'mouseup'].forEach(function (type) {
      button.addEventListener(type, function (event) { event.stopPropagation(); });
    });
    button.addEventListener('click', function (event) {
      event.preventDefault();
      event.stopPropagation();
      shareLink();
    });
  }
  if (document.body) makePanel();
  else document.addEventListener('DOMContentLoaded', makePanel);

  function tell(text) {
    share.confirmation = text;
    if (said) said.textContent = text;
  }

  function copyLink(link) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      return navigator.clipboard.writeText(link).then(function () {
        share.shared += 1;
        tell('Link copied');
      }, function () { copyByField(link); });
    }
    copyByField(link);
    return Promise.resolve();
  }
  // Where the clipboard is not offered (an address without https), a field the player can copy from.
  function copyByField(link) {
    var field = document.createElement('input');
    field.value = link;
    field.setAttribute('readonly', '');
    field.style.position = 'fixed';
    field.style.opacity = '0';
    document.body.appendChild(field);
    field.select();
    var copied = false;
    try { copied = document.execCommand('copy'); } catch (e) { copied = false; }
    document.body.removeChild(field);
    if (copied) {
      share.shared += 1;
      tell('Link copied');
    } else {
      tell('Copy this link: ' + link);
    }
  }

  function shareLink() {
    if (!share.link) return;
    var link = share.link;
    if (navigator.share) {
      navigator.share({ title: 'ORVO', text: share.hero ? share.hero + "'s battle in ORVO" : 'A battle in ORVO', url: link })
        .then(function () {
          share.shared += 1;
          tell('Shared');
        }, function (error) {
          // Closing the share sheet is no failure; a browser that refuses it still gets the link copied.
          if (error && error.name === 'AbortError') tell('');
          else copyLink(link);
        });
      return;
    }
    copyLink(link);
  }

  // The game: a battle ended and its run is ready to share.
  share.offer = function (runFragment, hero) {
    share.fragment = runFragment;
    share.hero = hero;
    share.link = window.location.origin + window.location.pathname + '#' + runFragment;
    makePanel();
    tell('');
    panel.classList.remove('hidden');
  };
  // The game: another battle began, or the game left the battle.
  share.withdraw = function () {
    share.fragment = '';
    share.link = '';
    if (panel) panel.classList.add('hidden');
    tell('');
  };
})();
