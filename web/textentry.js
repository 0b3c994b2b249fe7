// The phone's text field (linked with --pre-js after page.js). While the game edits one of its text
// fields, a real HTML field stands over it: a phone raises its keyboard only for such a field, and
// only when it is focused inside a tap's own handler. The game tells this page when an edit begins,
// changes or ends (src/engine/ui/web/TextEntryPage.cpp); the page gives the game the field's whole
// text and tells it when the player is done.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var style = document.createElement('style');
  // Han, kana and Hangul from the face the game draws them with, fetched only when the field shows
  // one that no face named here, nor one of the system's usual CJK faces, has.
  var cjk = '"ORVO CJK"';
  style.textContent =
    '@font-face { font-family: "ORVO CJK"; font-display: swap;' +
    '  src: local("WenQuanYi Micro Hei"), local("Noto Sans CJK SC"), local("Source Han Sans SC"), local("PingFang SC"),' +
    '    local("Microsoft YaHei"), local("Droid Sans Fallback"), url("fonts/WenQuanYiMicroHei.ttf") format("truetype");' +
    '  unicode-range: U+1100-11FF, U+2E80-9FFF, U+A960-A97F, U+AC00-D7FF, U+F900-FAFF, U+FF00-FFEF; }' +
    '#textEntry { position: fixed; z-index: 1; display: flex; align-items: center; box-sizing: border-box;' +
    '  background: #1d1528; border: 2px solid #ffe27a; border-radius: 4px; box-shadow: 0 0 10px rgba(255, 226, 122, 0.45); }' +
    '#textEntryField { flex: 1; min-width: 0; height: 100%; box-sizing: border-box; margin: 0; border: 0; outline: none;' +
    '  padding: 0 0.45em; background: transparent; color: #fff4da; caret-color: #ffe27a; font-weight: bold;' +
    '  font-family: "DejaVu Sans", Verdana, sans-serif, ' + cjk + '; user-select: text; -webkit-user-select: text; }' +
    '#textEntryCount { padding: 0 0.5em; color: #ffe27a; font-weight: bold; white-space: nowrap;' +
    '  font-family: "DejaVu Sans", Verdana, sans-serif, ' + cjk + '; }' +
    '#textEntryNotice { position: absolute; right: -2px; bottom: 100%; margin-bottom: 4px; padding: 2px 8px;' +
    '  background: #1d1528; color: #ff8d76; border: 1px solid #ffe27a; border-radius: 4px; white-space: nowrap;' +
    '  pointer-events: none;' +
    '  font: bold 14px "DejaVu Sans", Verdana, sans-serif, ' + cjk + '; }';
  document.head.appendChild(style);

  var box = document.createElement('div');
  box.id = 'textEntry';
  box.className = 'hidden';
  var field = document.createElement('input');
  field.id = 'textEntryField';
  field.type = 'text';
  // No maxlength: it counts UTF-16 units, the game counts characters and cuts the text itself.
  field.setAttribute('enterkeyhint', 'done');
  field.setAttribute('autocomplete', 'off');
  field.setAttribute('autocorrect', 'off');
  field.setAttribute('autocapitalize', 'words');
  field.setAttribute('spellcheck', 'false');
  field.setAttribute('aria-label', 'Your name');
  var count = document.createElement('span');
  count.id = 'textEntryCount';
  var notice = document.createElement('div');
  notice.id = 'textEntryNotice';
  notice.className = 'hidden';
  box.appendChild(field);
  box.appendChild(count);
  box.appendChild(notice);
  document.body.appendChild(box);

  var entry = Module.orvoTextEntry = { shown: false, composing: false, refocusing: false, at: null };

  function gameReady() {
    return !!Module.calledRun && typeof Module._orvo_text_field_at === 'function';
  }
  function canvas() { return Module.canvas || document.getElementById('canvas'); }

  // x, y, w, h: the game's field as fractions of the canvas. The HTML field is never lower than a
  // finger nor narrower than a full name and its count at a readable size, growing about the game
  // field's centre.
  function place(x, y, w, h) {
    entry.at = [x, y, w, h];
    var r = canvas().getBoundingClientRect();
    var height = Math.max(h * r.height, 40);
    var font = Math.max(16, Math.round(height * 0.44));  // 16 px at least: phones zoom into smaller fields
    var width = Math.min(Math.max(w * r.width, 20 * font), r.width);
    var left = r.left + (x + w / 2) * r.width - width / 2, top = r.top + (y + h / 2) * r.height - height / 2;
    left = Math.max(r.left, Math.min(left, r.right - width));
    top = Math.max(r.top, Math.min(top, r.bottom - height));
    // A phone's keyboard covers the lower part of the screen: the field moves up into what is
    // left, keeping room above it for the limit's notice.
    var visible = window.visualViewport;
    if (visible && top + height > visible.offsetTop + visible.height - 4)
      top = Math.max(visible.offsetTop + 28, visible.offsetTop + visible.height - height - 4);
    box.style.left = left + 'px';
    box.style.top = top + 'px';
    box.style.width = width + 'px';
    box.style.height = height + 'px';
    field.style.fontSize = font + 'px';
    count.style.fontSize = Math.round(font * 0.75) + 'px';
  }
  function showCount(characters, limit, cut) {
    count.textContent = limit > 0 ? characters + '/' + limit : '';
    notice.textContent = limit + ' characters at most';
    notice.classList.toggle('hidden', !(limit > 0 && cut));
  }
  function takeText(text) {
    // Mid-composition the field holds the input method's own state; the game's text waits.
    if (!entry.composing && field.value !== text) field.value = text;
  }
  function show() {
    entry.shown = true;
    box.classList.remove('hidden');
  }
  function hide() {
    entry.shown = false;
    entry.composing = false;
    box.classList.add('hidden');
    notice.classList.add('hidden');
    if (document.activeElement === field) {
      field.blur();
      var c = canvas();
      if (c && c.focus) c.focus({ preventScroll: true });
    }
  }
  function focusField() {
    if (document.activeElement === field) {
      // Focused already, but not from a tap: a phone raises its keyboard only for a focus from one.
      entry.refocusing = true;
      field.blur();
      entry.refocusing = false;
    }
    field.focus({ preventScroll: true });
  }

  // The game's side (called from TextEntryPage.cpp).
  entry.began = function (text, characters, limit, cut, x, y, w, h) {
    takeText(text);
    showCount(characters, limit, cut);
    place(x, y, w, h);
    show();
    if (document.activeElement !== field) field.focus({ preventScroll: true });
  };
  entry.changed = function (text, characters, limit, cut) {
    takeText(text);
    showCount(characters, limit, cut);
  };
  entry.moved = function (x, y, w, h) { place(x, y, w, h); };
  function placeAgain() {
    if (entry.shown && entry.at) place(entry.at[0], entry.at[1], entry.at[2], entry.at[3]);
  }
  if (window.visualViewport) window.visualViewport.addEventListener('resize', placeAgain);
  window.addEventListener('resize', placeAgain);
  entry.ended = function () { hide(); };

  // The page's side.
  function give() {
    if (!entry.shown || entry.composing || !gameReady()) return;
    Module.ccall('orvo_text_entry_give', null, ['string'], [field.value]);
  }
  function done() {
    if (!entry.shown || !gameReady()) return;
    give();
    Module._orvo_text_entry_done();
    if (entry.shown) hide();  // the game was not editing (the tap that opened the field was lost)
  }

  field.addEventListener('compositionstart', function () { entry.composing = true; });
  field.addEventListener('compositionend', function () {
    entry.composing = false;
    give();
  });
  field.addEventListener('input', function (event) {
    if (event.isComposing || entry.composing) return;
    give();
  });
  field.addEventListener('change', done);
  field.addEventListener('blur', function () {
    if (!entry.refocusing) done();
  });
  // Keys typed here are the field's: the game's keyboard handler would type every letter again.
  field.addEventListener('keydown', function (event) {
    event.stopPropagation();
    if (event.key === 'Enter' && !event.isComposing && !entry.composing) {
      event.preventDefault();
      done();
    }
  });
  ['keyup', 'keypress'].forEach(function (type) {
    field.addEventListener(type, function (event) { event.stopPropagation(); });
  });

  // A tap that will start an edit in the game: the field is shown and focused inside the tap's own
  // handler (the game itself sees the tap only at its next frame, too late for the keyboard).
  // Pointer up and touch end are the events in which a browser lets a page focus for a finger.
  function tapped(event) {
    if (!gameReady()) return;
    var point = event.changedTouches ? event.changedTouches[0] : event;
    if (!point) return;
    var r = canvas().getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) return;
    var where = Module.ccall('orvo_text_field_at', 'string', ['number', 'number'],
                             [(point.clientX - r.left) / r.width, (point.clientY - r.top) / r.height]);
    if (!where) return;
    var v = where.split(' ').map(Number);
    place(v[0], v[1], v[2], v[3]);
    show();
    focusField();
  }
  function listen() {
    var c = canvas();
    if (!c) return;
    if (window.PointerEvent) c.addEventListener('pointerup', tapped, true);
    else c.addEventListener('touchend', tapped, true);
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', listen);
  else listen();
})();
