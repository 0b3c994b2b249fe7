#!/usr/bin/env python3
"""The browser build's check: the page in a headless Chromium, driven as a player would drive it.

  1. The page loads and the landing scene comes up.
  2. A tap (touch events) on the introduction's close button closes it and saves that it was seen.
  3. A mouse click on the start button passes the advertisement gate; the landing downloads the
     five packages from beside the page and the main menu comes up.
  4. A tap on the main menu's music button switches the music off and saves it.
  5. After a reload the saved values are back, the introduction stays closed, and no package is
     fetched again (they come out of the cache in the browser's storage).
  6. A second tab of the game is refused while the first holds the storage.
  7. The battle at 844x390 (3x density) and 2400x1080: screenshots into the artifacts folder, and
     the page's own frame counters over a few seconds of play.

Usage: tests/web/check.py [--dir build-web] [--artifacts DIR] [--page orvo.html]
Exit status 0 when every step passed; each failure names the step and what was seen.
"""
import argparse
import base64
import functools
import http.server
import json
import os
import sqlite3
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError  # noqa: E402

SAVE_FILE = "/libsdl/orvo/orvo/settings.sqlite"
CACHE_FOLDER = "/libsdl/orvo/orvo/cache/packages"
IN_USE = "it is in use by another running instance of the game"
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


# --- the steps -------------------------------------------------------------------------------------

@step("the page loads into the landing scene")
def page_loads(page):
    page.open()
    page.wait_scene("landing", 60)
    errors = [text for level, text in page.b.console if level == "exception"]
    if errors:
        raise CheckFailed("the page threw: %s" % errors[0])


@step("a tap closes the introduction and saves it")
def tap_closes_introduction(page):
    where = page.wait_shown("hud/introduction/closeBtn", 20)
    before = page.flushes()
    page.b.tap(*where)
    page.wait_hidden("hud/introduction", 5)
    page.wait_flushed_after(before, 10)
    seen = page.saved().get("isThisDeviceNewPlayer")
    if seen != "1":
        raise CheckFailed("after the tap the save holds isThisDeviceNewPlayer=%r, not '1'" % seen)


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


@step("a click passes the gate and the landing reaches the main menu on its packages")
def click_reaches_main_menu(page):
    QuietHandler.requests.clear()
    pass_gate(page)
    fetched = package_requests()
    if len(fetched) != 5:
        raise CheckFailed("the landing fetched %s from the server, not the five packages" % fetched)
    cached = [n for n in page.b.evaluate("window.__orvo.list(%s)" % json.dumps(CACHE_FOLDER)) if n.endswith(".opk")]
    if len(cached) != 5:
        raise CheckFailed("the package cache holds %s, not five packages" % cached)


@step("a tap on the music button switches the music off and saves it")
def tap_switches_music_off(page):
    before_value = page.saved().get("music", 0)
    where = page.wait_shown("hud/musicBtn", 10)
    before = page.flushes()
    page.b.tap(*where)
    page.wait_flushed_after(before, 10)
    after_value = page.saved().get("music")
    if after_value == before_value or after_value is None:
        raise CheckFailed("the music button left the saved music switch at %r" % after_value)
    return after_value


@step("after a reload the save is back and the packages come from the cache")
def reload_keeps_save(page, music):
    QuietHandler.requests.clear()
    page.open(reload=True)
    page.wait_scene("landing", 60)
    saved = page.saved()
    if saved.get("isThisDeviceNewPlayer") != "1" or saved.get("music") != music:
        raise CheckFailed("after the reload the save holds %r" % saved)
    # The introduction starts hidden for a player who has seen it.
    time.sleep(1.0)
    if page.locate("hud/introduction"):
        raise CheckFailed("the introduction came back after the reload")
    pass_gate(page)
    if package_requests():
        raise CheckFailed("after the reload the packages were fetched again: %s" % package_requests())


@step("a second tab of the game is refused")
def second_tab_refused(browser, url):
    first = browser.session
    target = browser.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
    browser.session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                   session=False)["sessionId"]
    try:
        for domain in ("Page.enable", "Runtime.enable"):
            browser.send(domain)
        browser.navigate(url)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            shown = browser.evaluate("document.body ? document.body.innerText : ''") or ""
            said = " ".join(text for _, text in browser.console)
            if IN_USE in shown or IN_USE in said:
                return
            time.sleep(0.2)
        raise CheckFailed("the second tab did not say '%s'; console: %s" % (IN_USE, browser.console[-8:]))
    finally:
        browser.send("Target.closeTarget", {"targetId": target}, session=False)
        browser.session = first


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


@step("the battle: screenshots at both sizes and the frame counters")
def battle(browser, base_url, artifacts):
    figures = {}
    for width, height, scale in (PHONE, WIDE):
        browser.viewport(width, height, scale)
        page = Page(browser, base_url + "&scene=battle&seed=1")
        page.open()
        page.wait_scene("battle", 90)
        time.sleep(3.0)
        shot = os.path.join(artifacts, "battle-%dx%d.png" % (width, height))
        browser.screenshot(shot)
        stats = frame_figures(browser, 11.0)
        figures["%dx%d" % (width, height)] = stats
        print("web-check: battle %dx%d@%gx: frame time median %.2f ms, p99 %.2f ms (work median %.2f ms, p99 %.2f ms),"
              " %.1f fps; %s" % (width, height, scale, stats["frameMs"]["median"], stats["frameMs"]["p99"],
                                 stats["workMs"]["median"], stats["workMs"]["p99"], stats.get("fps", 0), shot),
              flush=True)
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default="build-web")
    parser.add_argument("--artifacts", default=None)
    parser.add_argument("--page", default="orvo.html")
    args = parser.parse_args()
    folder = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(folder, args.page)):
        print("web-check: %s is missing; run `make web` first" % os.path.join(folder, args.page), file=sys.stderr)
        return 2
    artifacts = os.path.abspath(args.artifacts or os.path.join(folder, "artifacts"))
    os.makedirs(artifacts, exist_ok=True)
    server = serve(folder)
    # tap=0: no "tap to play" cover; the check's first tap goes to the game itself.
    url = "http://127.0.0.1:%d/%s?tap=0" % (server.server_address[1], args.page)
    print("web-check: serving %s at %s" % (folder, url), flush=True)
    browser = None
    try:
        browser = Browser()
        browser.open_page()
        browser.viewport(*PHONE)
        page = Page(browser, url)
        page_loads(page)
        tap_closes_introduction(page)
        click_reaches_main_menu(page)
        music = tap_switches_music_off(page)
        reload_keeps_save(page, music)
        second_tab_refused(browser, url)
        browser.close()
        # The battle's figures and pictures come from software WebGL as a GPU-less phone-sized
        # test machine has it (SwiftShader), in a browser of its own.
        browser = Browser(swiftshader=True)
        browser.open_page()
        figures = battle(browser, url, artifacts)
        with open(os.path.join(artifacts, "frames.json"), "w") as out:
            json.dump(figures, out, indent=1)
        print("web-check: passed", flush=True)
        return 0
    except (CheckFailed, DevToolsError) as e:
        print("web-check: FAILED: %s" % e, file=sys.stderr)
        if browser:
            try:
                browser.screenshot(os.path.join(artifacts, "failure.png"))
                print("web-check: the page at the failure: %s" % os.path.join(artifacts, "failure.png"),
                      file=sys.stderr)
            except DevToolsError:
                print(browser.stderr_tail(), file=sys.stderr)
        return 1
    finally:
        if browser:
            browser.close()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
