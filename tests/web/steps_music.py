"""The music comes in the background: over a phone's slow network (9 Mbit/s down, 170 ms latency)
the page goes landing -> main menu -> hero choice, then a battle up to its second boss, and no frame
waits for a track.

The page notes its longest frame interval and every long one (window.orvoStats, performance.now()
times); the browser's resource timings say when each track was asked for and when its last byte
came. A frame over the goal that holds a whole music download inside it waited on the network, and
fails the check, as does any synchronous request. The tracks must have come during the run, the
second boss's one before that boss came on.
"""
import json
import os
import time

from webpage import PHONE, CheckFailed, Page, pass_gate, step

GOAL_MS = 100.0
DOWN_BYTES_PER_SECOND = 9e6 / 8
UP_BYTES_PER_SECOND = 2e6 / 8
LATENCY_MS = 170
BOSS_TWO = "boss 2 comes on"
HERO_FELL = "the hero has fallen"
HERO_NAME = "Orvo"

# Before any script of the page: notes every synchronous request, and keeps all resource timings.
WATCH_REQUESTS = r"""
(() => {
  window.__orvoSyncRequests = [];
  const open = XMLHttpRequest.prototype.open;
  XMLHttpRequest.prototype.open = function (method, url, async) {
    if (arguments.length > 2 && !async) window.__orvoSyncRequests.push(String(url));
    return open.apply(this, arguments);
  };
  if (performance.setResourceTimingBufferSize) performance.setResourceTimingBufferSize(2000);
})();
"""

MUSIC_FETCHES = r"""
performance.getEntriesByType('resource').filter(e => e.name.indexOf('/resources/music/') >= 0).map(e => ({
  file: e.name.split('/resources/')[1].split('?')[0], start: e.startTime, end: e.responseEnd,
  bytes: e.encodedBodySize || e.transferSize || 0}))
"""

ATTACK, ENERGY, LIFE = "attackBtn", "energyBtn", "lifeBtn"
# The scripted battle player's taps (scripts/battle-autoplay): mostly attack, some energy, a little life.
PATTERN = [ATTACK, ATTACK, ENERGY, ATTACK, ATTACK, LIFE, ATTACK, ENERGY, ATTACK, ATTACK]
CHEST_HOLD_SECONDS = 2.5  # the chest opens after 2.1 s under a finger


def emulate_slow_network(browser):
    browser.send("Network.enable")
    # The service worker's own requests are not slowed down: the page goes to the network itself.
    browser.send("Network.setBypassServiceWorker", {"bypass": True})
    browser.send("Network.emulateNetworkConditions", {
        "offline": False, "latency": LATENCY_MS, "downloadThroughput": DOWN_BYTES_PER_SECOND,
        "uploadThroughput": UP_BYTES_PER_SECOND})
    browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_REQUESTS})


def hold(browser, x, y, seconds):
    point = [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
    browser.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
    time.sleep(seconds)
    browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def said(browser, text):
    return any(text in line for _, line in browser.console)


def run_figures(page):
    """What the run saw: the page's frame counters, the music fetches and any synchronous request."""
    stats = page.b.evaluate("window.orvoStats") or {}
    return {
        "frames": stats.get("frames", 0),
        "longestFrameMs": stats.get("longestFrameMs", 0.0),
        "longestFrameAt": stats.get("longestFrameAt"),
        "longFrames": stats.get("longFrames", []),
        "musicFetches": page.b.evaluate(MUSIC_FETCHES) or [],
        "syncRequests": page.b.evaluate("window.__orvoSyncRequests || []") or [],
    }


def waits_on_network(figures):
    """The long frames that hold a whole music download: (frame, fetch) pairs."""
    found = []
    for start, end in figures["longFrames"]:
        if end - start <= GOAL_MS:
            continue
        for fetch in figures["musicFetches"]:
            if fetch["end"] > 0 and start <= fetch["start"] and fetch["end"] <= end:
                found.append(((start, end), fetch))
    return found


def wait_for_music(page, file, timeout, what):
    expression = "(%s).some(f => f.file === %s && f.end > 0)" % (MUSIC_FETCHES.strip(), json.dumps(file))
    try:
        page.b.wait_for(expression, timeout, what)
    except Exception as e:
        raise CheckFailed("%s; music fetched: %s%s" % (e, page.b.evaluate(MUSIC_FETCHES), page.console_tail()))


@step("music: landing, main menu and hero choice over a 9 Mbit/s, 170 ms network")
def through_the_menus(page):
    page.open()
    page.wait_scene("landing", 90)
    close = page.wait_shown("hud/introduction/closeBtn", 30)
    page.b.tap(*close)
    page.wait_hidden("hud/introduction", 10)
    pass_gate(page)
    wait_for_music(page, "music/menu.ogg", 30, "the main menu's music")
    page.b.tap(*page.wait_shown("hud/buttons/playBtn", 20))
    page.wait_scene("herochoice", 60)
    wait_for_music(page, "music/heroChoice.ogg", 30, "the hero choice's music")


@step("music: a new hero is made and the battle played up to its second boss")
def battle_to_boss_two(page, timeout=90):
    page.b.tap(*page.wait_shown("hud/nameInput", 20))
    page.b.wait_for("document.activeElement && document.activeElement.id === 'textEntryField'", 10,
                    "the page's name field to take the typing")
    page.b.send("Input.insertText", {"text": HERO_NAME})
    enter = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "nativeVirtualKeyCode": 13}
    page.b.send("Input.dispatchKeyEvent", dict(enter, type="keyDown", text="\r"))
    page.b.send("Input.dispatchKeyEvent", dict(enter, type="keyUp"))
    time.sleep(0.3)
    page.b.tap(*page.wait_shown("hud/looks/grid/look01", 10))
    page.b.tap(*page.wait_shown("hud/jobs/knight", 10))
    time.sleep(0.3)
    page.b.tap(*page.wait_shown("hud/createBtn", 10))
    page.wait_scene("battle", 90)
    buttons = {name: page.wait_shown("hud/battleButtons/" + name, 30) for name in set(PATTERN)}
    deadline = time.monotonic() + timeout
    taps = 0
    while not said(page.b, BOSS_TWO):
        if time.monotonic() > deadline or said(page.b, HERO_FELL):
            raise CheckFailed("the battle did not reach its second boss in %d s%s" % (timeout, page.console_tail()))
        go_on = page.locate("hud/chest/reward/continue")
        box = page.locate("hud/chest/box") if not go_on else None
        if go_on:
            page.b.tap(*go_on)
        elif box:
            hold(page.b, box[0], box[1], CHEST_HOLD_SECONDS)
        else:
            page.b.tap(*buttons[PATTERN[taps % len(PATTERN)]])
            taps += 1
    came_on = page.b.evaluate("performance.now()")
    boss_two = [f for f in page.b.evaluate(MUSIC_FETCHES) if f["file"] == "music/boss02.ogg"]
    if not boss_two or not 0 < boss_two[0]["end"] < came_on:
        raise CheckFailed("the second boss came on at %.0f ms before its track had come (fetches: %s)" %
                          (came_on, page.b.evaluate(MUSIC_FETCHES)))
    time.sleep(2.0)  # frames after the track starts: starting it must not hold one up either
    figures = run_figures(page)
    figures["bossTwoCameOnMs"] = came_on
    return figures


def verdict(figures):
    fetched = ", ".join("%s %.0f-%.0f ms" % (f["file"], f["start"], f["end"]) for f in figures["musicFetches"])
    over = [round(end - start, 1) for start, end in figures["longFrames"] if end - start > GOAL_MS]
    print("web-check: music: longest frame %.1f ms over landing -> main menu -> hero choice -> battle -> boss 2 at"
          " 9 Mbit/s, 170 ms latency (goal: under %g ms); %d frames, those over the goal: %s" %
          (figures["longestFrameMs"], GOAL_MS, figures["frames"], over or "none"), flush=True)
    print("web-check: music: tracks fetched (page time, ms): %s; boss 2 came on at %.0f ms" %
          (fetched or "none", figures["bossTwoCameOnMs"]), flush=True)
    problems = []
    if figures["syncRequests"]:
        problems.append("synchronous requests on the main thread: %s" % figures["syncRequests"])
    for (start, end), fetch in waits_on_network(figures):
        problems.append("a frame of %.1f ms (%.0f-%.0f ms) held the whole fetch of %s (%.0f-%.0f ms)" %
                        (end - start, start, end, fetch["file"], fetch["start"], fetch["end"]))
    return problems


def run(ctx):
    browser = ctx.browser(viewport=PHONE)
    emulate_slow_network(browser)
    page = Page(browser, ctx.url)
    through_the_menus(page)
    figures = battle_to_boss_two(page)
    problems = verdict(figures)
    with open(os.path.join(ctx.artifacts, "longest-frame.json"), "w") as out:
        json.dump(dict(figures, goalMs=GOAL_MS, downBitsPerSecond=DOWN_BYTES_PER_SECOND * 8, latencyMs=LATENCY_MS,
                       problems=problems), out, indent=1)
    if problems:
        raise CheckFailed("a frame waited on the network: " + "; ".join(problems))
