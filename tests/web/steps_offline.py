"""The browser check's "offline" group: the page as an installed app.

  1. A first visit registers the service worker; after a reload it controls the page, and its cache
     holds this release's page, script, wasm, data, packages, manifest and icons.
  2. The landing's music is kept once the game has fetched it. A new release (another sw.js)
     installs in the background from the files it shares with the old one, the music too, waits
     while the page runs, and is taken at the next start; the old cache goes.
  3. With the network off (the page's server stopped and DevTools' offline emulation) a reload still
     reaches the landing's first frame, and a range of the kept music is answered from the cache.
  4. scripts/web-serve answers a conditional request with 304 and sends Brotli to a browser that
     takes it, gzip to one that takes only that.
  5. The app manifest parses without errors; its icons are the sizes it says, the maskable one full;
     the browser finds the page installable.
  6. Figures, not failures: the first frame of a first and of a second visit at 9 Mbit/s, 170 ms and
     the CPU slowed 4x, beside their goals (artifacts/first-frame.json).
"""
import gzip
import functools
import http.server
import json
import os
import re
import socket
import struct
import subprocess
import threading
import time
import urllib.error
import urllib.request
import zlib

from devtools import DevToolsError
from webpage import CheckFailed, Page, QuietHandler, step

HERE = os.path.dirname(os.path.abspath(__file__))
WEB_SERVE = os.path.join(HERE, "..", "..", "scripts", "web-serve")
SLOW = {"offline": False, "latency": 170, "downloadThroughput": 9e6 / 8, "uploadThroughput": 2e6 / 8}
GOALS_MS = {"firstVisit": 3000, "secondVisit": 1000}


class NextReleaseHandler(QuietHandler):
    """The check's plain server, which can hand out sw.js as the next release would have it: the
    same files under another version."""
    next_release = False

    def do_GET(self):
        if not (NextReleaseHandler.next_release and self.path.split("?")[0] == "/sw.js"):
            return super().do_GET()
        QuietHandler.requests.append(self.path)
        with open(self.translate_path("/sw.js"), encoding="utf-8") as f:
            body = re.sub(r'"version": "([0-9a-f]{32})"', lambda m: '"version": "%s"' % next_version(m.group(1)),
                          f.read(), count=1).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/javascript")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def next_version(version):
    return "%032x" % (int(version, 16) ^ 1)


def serve_own(folder):
    handler = functools.partial(NextReleaseHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def release_of(folder):
    """The release web-build wrote into sw.js: version, files kept at once, files kept when fetched."""
    with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
        text = f.read()
    found = re.search(r"^const RELEASE = (\{.*?\});$", text, re.S | re.M)
    if not found:
        raise CheckFailed("%s holds no RELEASE line; was it written by scripts/web-build?" % f.name)
    return json.loads(found.group(1))


def cached_files(browser):
    """Cache name -> the file names (relative to the page) it holds."""
    return browser.evaluate("""(async () => {
      const held = {};
      for (const name of await caches.keys()) {
        const keys = await (await caches.open(name)).keys();
        held[name] = keys.map((r) => new URL(r.url).pathname.replace(/^\\//, '')).sort();
      }
      return held;
    })()""")


def reload(page):
    """Reloads and waits for the new document (an evaluation that meets the navigation is asked again)."""
    page.b.evaluate("window.__orvoOldDocument = true")
    page.b.navigate(page.url, reload=True)
    deadline = time.monotonic() + 30
    while True:
        try:
            if page.b.evaluate("!window.__orvoOldDocument && document.readyState === 'complete'"):
                break
        except DevToolsError:
            pass
        if time.monotonic() > deadline:
            raise CheckFailed("the reloaded page did not load within 30 s")
        time.sleep(0.1)
    page.helpers()


def wait_first_frame(page, timeout):
    """When the landing's first whole frame (every picture it holds drawn) was presented, in ms
    since the page was opened."""
    page.b.wait_for("window.orvoStats && window.orvoStats.wholeFrameMs > 0", timeout, "the landing's first whole frame")
    return page.b.evaluate("window.orvoStats.wholeFrameMs")


def wait_worker_active(browser, timeout):
    browser.wait_for("window.orvoOffline && window.orvoOffline.registered", timeout,
                     "the service worker's registration")
    deadline = time.monotonic() + timeout
    while not browser.evaluate("navigator.serviceWorker.getRegistration().then((r) => !!r && !!r.active &&"
                               " r.active.state === 'activated')"):
        problem = browser.evaluate("window.orvoOffline.error")
        if problem or time.monotonic() > deadline:
            raise CheckFailed("the service worker did not become active within %g s%s" %
                              (timeout, ": " + problem if problem else ""))
        time.sleep(0.1)


@step("a first visit installs the service worker, which keeps the release and controls the next start")
def first_visit_keeps_release(page, folder):
    release = release_of(folder)
    packages = sorted(n for n in os.listdir(folder) if n.endswith(".opk"))
    for needed in ["orvo.html", "orvo.js", "orvo.wasm", "orvo.data", "orvo.webmanifest"] + packages:
        if needed not in release["kept"]:
            raise CheckFailed("the service worker's release does not keep %s: %s" % (needed, sorted(release["kept"])))
    page.open()
    page.wait_scene("landing", 60)
    wait_first_frame(page, 30)
    wait_worker_active(page.b, 30)
    reload(page)
    page.wait_scene("landing", 60)
    if not page.b.evaluate("!!navigator.serviceWorker.controller"):
        raise CheckFailed("after a reload no service worker controls the page")
    held = cached_files(page.b)
    name = "orvo-" + release["version"]
    if list(held) != [name]:
        raise CheckFailed("the caches are %s, not the one of release %s" % (sorted(held), release["version"]))
    missing = sorted(set(release["kept"]) - set(held[name]))
    if missing:
        raise CheckFailed("the release's cache lacks %s (it holds %s)" % (missing, held[name]))


LANDING_MUSIC = "resources/music/landing.ogg"
REGISTRATION = "navigator.serviceWorker.getRegistration().then((r) => r && ({waiting: r.waiting ? r.waiting.state : null," \
               " active: r.active ? r.active.state : null}))"


def look_for_update(browser, url):
    """The browser looks for a new release while the game runs. Here a second tab of the site asks
    (the manifest shown as a document): in this headless browser a page that draws without pause
    holds back its own tab's update checks, as a phone's browser may until the game is left."""
    game = browser.session
    target = browser.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
    browser.session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                   session=False)["sessionId"]
    try:
        browser.send("Runtime.enable")
        browser.send("Page.navigate", {"url": url.split("orvo.html")[0] + "orvo.webmanifest"})
        browser.wait_for("document.readyState === 'complete' && location.pathname.endsWith('.webmanifest')", 15,
                         "the second tab to open")
        answer = browser.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())"
                                  ".then(() => 'ok', (e) => String(e))", timeout=30)
        if answer != "ok":
            raise CheckFailed("looking for a new release failed: %s" % answer)
    finally:
        browser.send("Target.closeTarget", {"targetId": target}, session=False)
        browser.session = game


@step("a new release installs beside the running one from the files they share and is taken at the next start")
def next_release_taken_at_next_start(page, folder):
    release = release_of(folder)
    old, new = "orvo-" + release["version"], "orvo-" + next_version(release["version"])
    deadline = time.monotonic() + 30
    while LANDING_MUSIC not in cached_files(page.b).get(old, []):
        if time.monotonic() > deadline:
            raise CheckFailed("the landing's music was not kept once the game had fetched it: %s" % cached_files(page.b))
        time.sleep(0.2)
    QuietHandler.requests.clear()
    NextReleaseHandler.next_release = True
    look_for_update(page.b, page.url)
    deadline = time.monotonic() + 30
    while (page.b.evaluate(REGISTRATION) or {}).get("waiting") != "installed":
        if time.monotonic() > deadline:
            raise CheckFailed("the next release did not install within 30 s: %s; caches %s" %
                              (page.b.evaluate(REGISTRATION), sorted(cached_files(page.b))))
        time.sleep(0.2)
    # It waits while the game runs.
    time.sleep(1.5)
    state = page.b.evaluate(REGISTRATION)
    if state != {"waiting": "installed", "active": "activated"}:
        raise CheckFailed("with the game running the next release did not wait: %s" % state)
    held = cached_files(page.b)
    if sorted(held) != sorted([old, new]) or set(held[old]) != set(held[new]):
        raise CheckFailed("beside the running release the next one holds %s" % held)
    shared = set(release["kept"]) | set(release["later"])
    fetched = [p for p in QuietHandler.requests if p.split("?")[0].lstrip("/") in shared]
    if fetched:
        raise CheckFailed("the next release downloaded files it shares with the running one: %s" % fetched)

    reload(page)
    page.wait_scene("landing", 60)
    deadline = time.monotonic() + 30
    while True:
        state, held = page.b.evaluate(REGISTRATION), cached_files(page.b)
        if state == {"waiting": None, "active": "activated"} and list(held) == [new]:
            break
        if time.monotonic() > deadline:
            raise CheckFailed("30 s after the next start the release is %s with the caches %s, not %s alone" %
                              (state, sorted(held), new))
        time.sleep(0.2)
    if not page.b.evaluate("!!navigator.serviceWorker.controller"):
        raise CheckFailed("after the hand-over no service worker controls the page")


@step("with the network off a reload reaches the landing's first frame, and kept music answers a range")
def offline_start(page, server, folder):
    server.shutdown()
    server.server_close()
    page.b.send("Network.enable")
    page.b.send("Network.emulateNetworkConditions",
                {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    try:
        reload(page)
        page.wait_scene("landing", 60)
        took = wait_first_frame(page, 30)
        # Part of a kept track, as a player of streamed music would ask for it, from the cache.
        part = page.b.evaluate("fetch(%s, {headers: {Range: 'bytes=100-109'}}).then(async (r) =>"
                               " [r.status, Array.from(new Uint8Array(await r.arrayBuffer()))])" %
                               json.dumps(LANDING_MUSIC))
    finally:
        page.b.send("Network.emulateNetworkConditions",
                    {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    with open(os.path.join(folder, LANDING_MUSIC), "rb") as f:
        wanted = list(f.read()[100:110])
    if part != [206, wanted]:
        raise CheckFailed("offline, bytes 100-109 of %s came as %s, not [206, %s]" % (LANDING_MUSIC, part, wanted))
    thrown = [text for level, text in page.b.console if level == "exception"]
    if thrown:
        raise CheckFailed("the offline start threw: %s" % thrown[0])
    return took


# --- scripts/web-serve ------------------------------------------------------------------------------

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebServe:
    """scripts/web-serve on a free port for `folder`, stopped on leaving."""

    def __init__(self, folder):
        self.port = free_port()
        env = dict(os.environ, PORT=str(self.port), WEB_BUILD_DIR=folder)
        self.process = subprocess.Popen([WEB_SERVE], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.base = "http://127.0.0.1:%d/" % self.port
        deadline = time.monotonic() + 15
        while True:
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    return
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.close()
                    raise CheckFailed("scripts/web-serve did not start: %s" % self.process.stderr.read().decode())
                time.sleep(0.1)

    def get(self, name, headers):
        request = urllib.request.Request(self.base + name, headers=headers)
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, answer.headers, answer.read()
        except urllib.error.HTTPError as answer:
            return answer.code, answer.headers, answer.read()

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


@step("scripts/web-serve answers conditional requests with 304 and sends Brotli where it is taken")
def web_serve_headers(folder):
    with WebServe(folder) as server:
        for name, encoding, decode in (("orvo.wasm", "br", None), ("orvo.data", "gzip", gzip.decompress),
                                       ("orvo.js", "br, gzip", None), ("orvo.html", "identity", None)):
            status, headers, body = server.get(name, {"Accept-Encoding": encoding})
            sent = headers.get("Content-Encoding")
            expected = {"br": "br", "gzip": "gzip", "br, gzip": "br"}.get(encoding)
            if status != 200 or sent != expected:
                raise CheckFailed("%s for Accept-Encoding %r: HTTP %s, Content-Encoding %r, not %r" %
                                  (name, encoding, status, sent, expected))
            with open(os.path.join(folder, name + (".br" if sent == "br" else "")), "rb") as f:
                same = f.read()
            if (decode(body) if decode else body) != same:
                raise CheckFailed("%s sent as %s is not the file's bytes" % (name, sent or "identity"))
            if "Accept-Encoding" not in (headers.get("Vary") or ""):
                raise CheckFailed("%s is compressed without Vary: Accept-Encoding" % name)
            if headers.get("Cache-Control") != "no-cache":
                raise CheckFailed("%s has Cache-Control %r; the page's files must revalidate" %
                                  (name, headers.get("Cache-Control")))

        status, headers, _ = server.get("sw.js", {"Accept-Encoding": "br"})
        tag, modified = headers.get("ETag"), headers.get("Last-Modified")
        if status != 200 or not tag or not modified:
            raise CheckFailed("sw.js: HTTP %s with ETag %r and Last-Modified %r" % (status, tag, modified))
        cases = [({"If-None-Match": tag}, 304), ({"If-Modified-Since": modified}, 304),
                 ({"If-None-Match": '"other", ' + tag}, 304), ({"If-None-Match": '"other"'}, 200),
                 # The gzip form is another representation with another tag.
                 ({"If-None-Match": tag, "Accept-Encoding": "gzip"}, 200),
                 ({"If-Modified-Since": "Thu, 01 Jan 1970 00:00:00 GMT"}, 200)]
        for extra, wanted in cases:
            status, _, body = server.get("sw.js", dict({"Accept-Encoding": "br"}, **extra))
            if status != wanted or (status == 304 and body):
                raise CheckFailed("sw.js with %s: HTTP %s (%d bytes), not %s" % (extra, status, len(body), wanted))


# --- the manifest and icons ---------------------------------------------------------------------------

def png_header(path):
    """Width, height and the first pixel's RGBA of an 8-bit RGB or RGBA PNG (the first pixel of a
    row does not depend on its filter, the row above the first being zeros)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise CheckFailed("%s is not a PNG" % path)
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    chunks, at = b"", 8
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            chunks += data[at + 8:at + 8 + size]
        at += 12 + size
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or not channels:
        raise CheckFailed("%s is not 8-bit RGB or RGBA (depth %d, colour type %d)" % (path, depth, colour))
    first = zlib.decompressobj().decompress(chunks, 1 + channels)
    return width, height, tuple(first[1:1 + channels]) + ((255,) if channels == 3 else ())


@step("the app manifest parses without errors and its icons are what it says")
def manifest_and_icons(page, folder):
    answer = page.b.send("Page.getAppManifest")
    if answer.get("errors"):
        raise CheckFailed("the manifest has errors: %s" % answer["errors"])
    if not answer.get("url", "").endswith("orvo.webmanifest"):
        raise CheckFailed("the page links no manifest: %s" % answer)
    manifest = json.loads(answer["data"])
    for field, wanted in (("name", "ORVO"), ("display", "fullscreen"), ("orientation", "landscape")):
        if manifest.get(field) != wanted:
            raise CheckFailed("the manifest's %s is %r, not %r" % (field, manifest.get(field), wanted))
    purposes = set()
    for icon in manifest["icons"]:
        width, height, corner = png_header(os.path.join(folder, icon["src"]))
        if "%dx%d" % (width, height) != icon["sizes"]:
            raise CheckFailed("%s is %dx%d, the manifest says %s" % (icon["src"], width, height, icon["sizes"]))
        # A maskable icon fills its square (the platform cuts the shape); the plain one has the
        # art's own rounded corners.
        if (corner[3] == 255) != (icon["purpose"] == "maskable"):
            raise CheckFailed("%s (%s) has a corner of alpha %d" % (icon["src"], icon["purpose"], corner[3]))
        purposes.add((icon["purpose"], icon["sizes"]))
    for needed in (("any", "192x192"), ("any", "512x512"), ("maskable", "512x512")):
        if needed not in purposes:
            raise CheckFailed("the manifest has no %s icon at %s" % needed)
    # With its worker in control the page is what the browser offers to install.
    refused = page.b.send("Page.getInstallabilityErrors").get("installabilityErrors")
    if refused:
        raise CheckFailed("the browser would not install the page: %s" % refused)


# --- the first frame's figures ------------------------------------------------------------------------

@step("figures: the first frame of a first and of a second visit on a slow phone")
def first_frame_figures(browser, folder, artifacts):
    with WebServe(folder) as server:
        page = Page(browser, server.base + "orvo.html?tap=0")
        browser.send("Network.enable")
        browser.send("Network.emulateNetworkConditions", SLOW)
        browser.send("Emulation.setCPUThrottlingRate", {"rate": 4})
        try:
            page.open()
            first = wait_first_frame(page, 90)
            wait_worker_active(browser, 60)
            reload(page)
            second = wait_first_frame(page, 60)
        finally:
            browser.send("Emulation.setCPUThrottlingRate", {"rate": 1})
    figures = {"network": "9 Mbit/s down, 170 ms latency", "cpuSlowdown": 4,
               "firstVisitMs": round(first), "secondVisitMs": round(second), "goalsMs": GOALS_MS}
    print("web-check: first whole frame at 9 Mbit/s, 170 ms, CPU 4x slower: first visit %.2f s (goal %.1f s),"
          " second visit from the service worker %.2f s (goal %.1f s)" %
          (first / 1000, GOALS_MS["firstVisit"] / 1000, second / 1000, GOALS_MS["secondVisit"] / 1000), flush=True)
    with open(os.path.join(artifacts, "first-frame.json"), "w") as out:
        json.dump(figures, out, indent=1)


def run(ctx):
    # A server of this group's own, so that stopping it takes the network away for real.
    server = serve_own(ctx.folder)
    try:
        page = Page(ctx.browser(), "http://127.0.0.1:%d/orvo.html?tap=0" % server.server_address[1])
        first_visit_keeps_release(page, ctx.folder)
        manifest_and_icons(page, ctx.folder)
        next_release_taken_at_next_start(page, ctx.folder)
        offline_start(page, server, ctx.folder)
    finally:
        NextReleaseHandler.next_release = False
        server.shutdown()
    web_serve_headers(ctx.folder)
    first_frame_figures(ctx.browser(), ctx.folder, ctx.artifacts)
