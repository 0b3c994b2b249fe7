"""What the browser checks share: the server of the built page, the page's own queries, and how a
step is reported. Each group of steps (check.py and the steps_*.py beside it) drives the page
through these."""
import base64
import functools
import http.server
import json
import sqlite3
import tempfile
import threading
import time

from devtools import DevToolsError

SAVE_FILE = "/libsdl/orvo/orvo/settings.sqlite"
CACHE_FOLDER = "/libsdl/orvo/orvo/cache/packages"
PHONE = (844, 390, 3)
WIDE = (2400, 1080, 1)


class CheckFailed(Exception):
    pass


# --- the server ------------------------------------------------------------------------------------

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                             ".opk": "application/octet-stream", ".ogg": "audio/ogg"})
    requests = []

    def log_message(self, *args):
        pass

    def do_GET(self):
        QuietHandler.requests.append(self.path)
        super().do_GET()


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# --- the page --------------------------------------------------------------------------------------

PAGE_HELPERS = r"""
window.__orvo = {
  ready() { return typeof Module !== 'undefined' && !!Module.calledRun && !!Module._orvo_active_scene; },
  scene() { return this.ready() ? Module.UTF8ToString(Module._orvo_active_scene()) : ''; },
  locate(path) { return this.ready() ? Module.ccall('orvo_locate', 'string', ['string'], [path]) : ''; },
  file(path) {
    try { const b = FS.readFile(path); let s = ''; for (let i = 0; i < b.length; i += 8192)
      s += String.fromCharCode.apply(null, b.subarray(i, i + 8192)); return btoa(s); } catch (e) { return ''; }
  },
  list(path) { try { return FS.readdir(path).filter(n => n !== '.' && n !== '..'); } catch (e) { return []; } },
};
true
"""


class Page:
    def __init__(self, browser, url):
        self.b = browser
        self.url = url

    def helpers(self):
        self.b.evaluate(PAGE_HELPERS)

    def open(self, reload=False):
        self.b.navigate(self.url, reload=reload)
        self.b.wait_for("document.readyState === 'complete'", 30, "the page to load")
        self.helpers()

    def scene(self):
        return self.b.evaluate("window.__orvo.scene()")

    def wait_scene(self, name, timeout):
        try:
            self.b.wait_for("window.__orvo.scene() === %s" % json.dumps(name), timeout, "scene '%s'" % name)
        except DevToolsError as e:
            raise CheckFailed("%s; the active scene is '%s'%s" % (e, self.scene(), self.console_tail()))

    def locate(self, path):
        """CSS pixels of a shown UI object's centre, or None."""
        answer = self.b.evaluate("window.__orvo.locate(%s)" % json.dumps(path))
        if not answer:
            return None
        fx, fy = (float(v) for v in answer.split())
        rect = self.b.evaluate("(() => { const c = document.querySelector('canvas'); const r = c.getBoundingClientRect();"
                               " return [r.left, r.top, r.width, r.height]; })()")
        return rect[0] + fx * rect[2], rect[1] + fy * rect[3]

    def wait_shown(self, path, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            where = self.locate(path)
            if where:
                return where
            time.sleep(0.1)
        raise CheckFailed("'%s' was not shown within %g s (scene '%s')%s" % (path, timeout, self.scene(),
                                                                             self.console_tail()))

    def wait_hidden(self, path, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.locate(path):
                return
            time.sleep(0.1)
        raise CheckFailed("'%s' is still shown after %g s" % (path, timeout))

    def saved(self):
        """The settings in the page's save file: key -> value."""
        data = self.b.evaluate("window.__orvo.file(%s)" % json.dumps(SAVE_FILE))
        if not data:
            return {}
        with tempfile.NamedTemporaryFile(suffix=".sqlite") as copy:
            copy.write(base64.b64decode(data))
            copy.flush()
            with sqlite3.connect(copy.name) as db:
                return dict(db.execute("SELECT key, value FROM settings"))

    def flushes(self):
        return self.b.evaluate("Module.orvoStorage ? Module.orvoStorage.flushes : -1")

    def wait_flushed_after(self, count, timeout):
        self.b.wait_for("Module.orvoStorage && Module.orvoStorage.flushes > %d && !Module.orvoStorage.syncing" % count,
                        timeout, "the save to reach the browser storage")

    def console_tail(self, lines=12):
        tail = self.b.console[-lines:]
        return "" if not tail else "\n  console:\n" + "\n".join("    [%s] %s" % entry for entry in tail)


def step(name):
    def wrap(fn):
        @functools.wraps(fn)
        def run(*args, **kwargs):
            started = time.monotonic()
            print("web-check: %s ..." % name, flush=True)
            result = fn(*args, **kwargs)
            print("web-check: %s: ok (%.1f s)" % (name, time.monotonic() - started), flush=True)
            return result
        return run
    return wrap


def pass_gate(page):
    """Clicks the start button until the gate lets the player through (it waits out a countdown
    first, and a click before that does nothing), then waits for the main menu."""
    deadline = time.monotonic() + 30
    while page.scene() == "landing" and page.locate("hud/adGate") and time.monotonic() < deadline:
        where = page.locate("hud/adGate/startBtn")
        if where:
            page.b.click(*where)
        time.sleep(0.5)
    page.wait_scene("main", 90)


def package_requests():
    return sorted(p.split("?")[0] for p in QuietHandler.requests if p.split("?")[0].endswith(".opk"))


def frame_figures(browser, seconds):
    """The page's own frame counters (window.orvoStats, kept over its last 600 frames) after
    `seconds` of play: frame-to-frame time and the frame's own work, median and 99th percentile."""
    if not browser.evaluate("!!window.orvoStats"):
        raise CheckFailed("the page keeps no frame counters (window.orvoStats)")
    before = browser.evaluate("window.orvoStats.frames")
    time.sleep(seconds)
    stats = browser.evaluate("window.orvoStats")
    if stats["frames"] <= before:
        raise CheckFailed("no frame was drawn in %g s: %s" % (seconds, stats))
    return stats


def settled_density(browser, steady, timeout):
    """Waits until the page's canvas density (window.orvoStats.density) has held for `steady`
    seconds, or `timeout` has passed. Returns (density, changes so far, seconds waited, settled)."""
    started = time.monotonic()
    last, since = None, started
    while True:
        now = time.monotonic()
        density, changes = browser.evaluate("[window.orvoStats.density, window.orvoStats.densityChanges || 0]")
        if density != last:
            last, since = density, now
        if now - since >= steady or now - started >= timeout:
            return density, changes, now - started, now - since >= steady
        time.sleep(0.25)


FRAME_INTERVALS = r"""
new Promise(done => {
  const times = [];
  const until = performance.now() + %d;
  const tick = now => { times.push(now); if (now < until) requestAnimationFrame(tick); else done(times); };
  requestAnimationFrame(tick);
})
"""


def frame_intervals(browser, seconds):
    """The browser's frame-to-frame times over the next `seconds` (requestAnimationFrame): median and
    99th percentile in milliseconds, the frames per second at the median, and how many frames."""
    times = browser.evaluate(FRAME_INTERVALS % int(seconds * 1000), timeout=seconds + 30)
    intervals = sorted(b - a for a, b in zip(times, times[1:]))
    if len(intervals) < 2:
        raise CheckFailed("only %d frames were drawn in %g s" % (len(times), seconds))
    median = intervals[len(intervals) // 2]
    p99 = intervals[min(len(intervals) - 1, len(intervals) * 99 // 100)]
    return {"median": median, "p99": p99, "fps": 1000.0 / median if median > 0 else 0.0, "frames": len(intervals)}
