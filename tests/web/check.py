#!/usr/bin/env python3
"""The browser build's check: the page in a headless Chromium, driven as a player would drive it.

  1. The page loads and the landing scene comes up.
  2. A tap (touch events) on the introduction's close button closes it and saves that it was seen.
  3. A mouse click on the start button passes the advertisement gate; the landing downloads the
     five packages from beside the page and the main menu comes up.
  4. A tap on the main menu's music button switches the music off and saves it.
  5. After a reload the saved values are back, the introduction stays closed, and no package is
     fetched again (they come out of the cache in the browser's storage).
  6. A second tab of the game waits while the first holds the storage, saying so, and starts by
     itself when the first tab closes.
  7. The battle at 844x390 (3x density) and 2400x1080: the canvas density the page settles on
     while it fights, screenshots into the artifacts folder, and the frame times at that density.

Usage: tests/web/check.py [--dir build-web] [--artifacts DIR] [--page orvo.html] [--only GROUP,...]
Exit status 0 when every step passed; each failure names the step and what was seen.
"""
import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import steps_landing  # noqa: E402
import steps_music  # noqa: E402
import steps_fill  # noqa: E402
import steps_offline  # noqa: E402
import steps_phone  # noqa: E402
import steps_share  # noqa: E402
import steps_text  # noqa: E402
from devtools import Browser, DevToolsError  # noqa: E402
from webpage import (CACHE_FOLDER, PHONE, WIDE, CheckFailed, Page, QuietHandler,  # noqa: E402
                     frame_intervals, package_requests, pass_gate, serve, settled_density, step)

IN_USE = "it is in use by another running instance of the game"
ELSEWHERE = "ORVO is open in another tab"


class Context:
    """What every group of steps is given: the served folder, the page's address (without the tap
    cover), a fresh browser on demand, and where pictures and figures go."""

    def __init__(self, folder, server, url, artifacts):
        self.folder = folder
        self.server = server
        self.url = url
        self.artifacts = artifacts
        self.browsers = []

    def browser(self, swiftshader=False, viewport=PHONE):
        """A new headless Chromium with one page open, closed when the group ends."""
        browser = Browser(swiftshader=swiftshader)
        self.browsers.append(browser)
        browser.open_page()
        browser.viewport(*viewport)
        return browser

    def close_browsers(self):
        for browser in self.browsers:
            browser.close()
        self.browsers = []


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
    # The game takes the tap at its next frame, which a busy machine may draw late: wait for the
    # value itself, then for a copy to the browser's storage made after it.
    deadline = time.monotonic() + 10
    after_value = before_value
    while after_value == before_value and time.monotonic() < deadline:
        time.sleep(0.1)
        after_value = page.saved().get("music", 0)
    if after_value == before_value:
        raise CheckFailed("the music button left the saved music switch at %r" % after_value)
    page.b.wait_for("Module.orvoStorage.flushes > %d && !Module.orvoStorage.syncing && !Module.orvoStorage.pending"
                    % before, 10, "the save to reach the browser storage")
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


@step("a second tab says the game is open elsewhere and starts by itself when the first closes")
def second_tab_waits(browser, url):
    # The first tab closes within the step: the browser goes on with the second one.
    first_target = browser.send("Target.getTargetInfo")["targetInfo"]["targetId"]
    second_target = browser.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
    browser.session = browser.send("Target.attachToTarget", {"targetId": second_target, "flatten": True},
                                   session=False)["sessionId"]
    for domain in ("Page.enable", "Runtime.enable"):
        browser.send(domain)
    second = Page(browser, url)
    second.open()
    try:
        browser.wait_for("document.body && document.body.innerText.indexOf(%s) >= 0" % json.dumps(ELSEWHERE), 30,
                         "the page to say '%s'" % ELSEWHERE)
    except DevToolsError as e:
        raise CheckFailed("%s; console: %s" % (e, browser.console[-8:]))
    time.sleep(2.0)
    if browser.evaluate("!!(Module.calledRun)") or second.scene():
        raise CheckFailed("the second tab started the game while the first holds it")
    said = " ".join(text for _, text in browser.console)
    if IN_USE in said or browser.evaluate("document.body.innerText").find(IN_USE) >= 0:
        raise CheckFailed("the second tab was refused instead of waiting")
    browser.send("Target.closeTarget", {"targetId": first_target}, session=False)
    second.wait_scene("landing", 60)
    if browser.evaluate("!document.getElementById('elsewhere').classList.contains('hidden')"):
        raise CheckFailed("the second tab plays with '%s' still shown" % ELSEWHERE)
    dialogs = [text for level, text in browser.console if level == "dialog"]
    if dialogs:
        raise CheckFailed("the second tab opened a browser dialog: %r" % dialogs)
    if not browser.evaluate("Module.orvoStorage.owned && Module.orvoStorage.loaded"):
        raise CheckFailed("the second tab plays without holding the storage: %s" %
                          browser.evaluate("JSON.stringify(Module.orvoStorage)"))


@step("the battle: screenshots at both sizes, the density the page settles on and the frame times at it")
def battle(browser, base_url, artifacts):
    figures = {}
    for width, height, scale in (PHONE, WIDE):
        browser.viewport(width, height, scale)
        page = Page(browser, base_url + "&scene=battle&seed=1")
        page.open()
        page.wait_scene("battle", 90)
        # The page steps its density down while frames run long; what it settles on is its answer.
        density, changes, waited, settled = settled_density(browser, steady=6.0, timeout=45.0)
        canvas = browser.evaluate("(() => { const c = document.querySelector('canvas');"
                                  " return [c.width, c.height, c.clientWidth, c.clientHeight]; })()")
        if density < 1.0 or abs(canvas[0] - int(canvas[2] * density)) > 1:
            raise CheckFailed("the page says density %r but its canvas is %dx%d for %dx%d CSS pixels"
                              % (density, canvas[0], canvas[1], canvas[2], canvas[3]))
        shot = os.path.join(artifacts, "battle-%dx%d.png" % (width, height))
        browser.screenshot(shot)
        frames = frame_intervals(browser, 6.0)
        stats = browser.evaluate("window.orvoStats")
        figures["%dx%d" % (width, height)] = {
            "density": density, "densitySettled": settled, "densityChanges": changes, "densityWaitS": waited,
            "canvas": canvas[:2], "frameMs": {"median": frames["median"], "p99": frames["p99"]},
            "fps": frames["fps"], "frames": frames["frames"], "workMs": stats["workMs"], "page": stats}
        print("web-check: battle %dx%d@%gx: density %s at %.2f after %d changes in %.1f s (canvas %dx%d); at it"
              " frame time median %.2f ms, p99 %.2f ms, %.1f fps (work median %.2f ms, p99 %.2f ms); %s"
              % (width, height, scale, "settled" if settled else "still moving", density, changes, waited,
                 canvas[0], canvas[1], frames["median"], frames["p99"], frames["fps"], stats["workMs"]["median"],
                 stats["workMs"]["p99"], shot), flush=True)
    return figures


def basics(ctx):
    browser = ctx.browser()
    page = Page(browser, ctx.url)
    page_loads(page)
    tap_closes_introduction(page)
    click_reaches_main_menu(page)
    music = tap_switches_music_off(page)
    reload_keeps_save(page, music)
    second_tab_waits(browser, ctx.url)


def battle_figures(ctx):
    # The battle's figures and pictures come from software WebGL as a GPU-less phone-sized test
    # machine has it (SwiftShader), in a browser of its own.
    figures = battle(ctx.browser(swiftshader=True), ctx.url, ctx.artifacts)
    with open(os.path.join(ctx.artifacts, "frames.json"), "w") as out:
        json.dump(figures, out, indent=1)


# The groups in the order they run; each starts from a browser of its own.
GROUPS = [
    ("basics", basics),
    ("battle", battle_figures),
    ("fill", steps_fill.run),
    ("offline", steps_offline.run),
    ("phone", steps_phone.run),
    ("music", steps_music.run),
    ("text", steps_text.run),
    ("landing", steps_landing.run),
    ("share", steps_share.run),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default="build-web")
    parser.add_argument("--artifacts", default=None)
    parser.add_argument("--page", default="orvo.html")
    parser.add_argument("--only", default="", help="comma-separated groups to run (%s)" %
                        ", ".join(name for name, _ in GROUPS))
    args = parser.parse_args()
    folder = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(folder, args.page)):
        print("web-check: %s is missing; run `make web` first" % os.path.join(folder, args.page), file=sys.stderr)
        return 2
    wanted = [name for name in args.only.split(",") if name]
    unknown = [name for name in wanted if name not in dict(GROUPS)]
    if unknown:
        print("web-check: no group %s; the groups are %s" % (", ".join(unknown), ", ".join(n for n, _ in GROUPS)),
              file=sys.stderr)
        return 2
    artifacts = os.path.abspath(args.artifacts or os.path.join(folder, "artifacts"))
    os.makedirs(artifacts, exist_ok=True)
    server = serve(folder)
    # tap=0: no "tap to play" cover; the check's first tap goes to the game itself.
    url = "http://127.0.0.1:%d/%s?tap=0" % (server.server_address[1], args.page)
    print("web-check: serving %s at %s" % (folder, url), flush=True)
    ctx = Context(folder, server, url, artifacts)
    try:
        for name, run in GROUPS:
            if wanted and name not in wanted:
                continue
            try:
                run(ctx)
            except (CheckFailed, DevToolsError) as e:
                print("web-check: FAILED in %s: %s" % (name, e), file=sys.stderr)
                for n, browser in enumerate(ctx.browsers):
                    shot = os.path.join(artifacts, "failure-%s-%d.png" % (name, n))
                    try:
                        browser.screenshot(shot)
                        print("web-check: the page at the failure: %s" % shot, file=sys.stderr)
                    except DevToolsError:
                        print(browser.stderr_tail(), file=sys.stderr)
                return 1
            finally:
                ctx.close_browsers()
        print("web-check: passed", flush=True)
        return 0
    finally:
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
