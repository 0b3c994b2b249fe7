"""The page behaves as a phone game: a hidden tab pauses the battle and goes silent, the back key
(history back) asks the game's own question, QUIT leaves for the goodbye page, saves that cannot
last are told, and no browser dialog ever opens.

A tab is hidden the way a player hides it: another tab is brought to the front
(Target.activateTarget), which sets document.visibilityState to 'hidden' in headless Chromium."""
import json
import time

from webpage import CheckFailed, Page, step

SHORT_LIVED = "Progress is kept only until this tab closes"
THANKS = "Thanks for playing — you can close this tab"

# Counts the sound card's requests for samples (SDL's ScriptProcessorNode) in window.__orvoAudioCalls.
COUNT_AUDIO_CALLS = r"""
(() => {
  const audio = Module.SDL2 && Module.SDL2.audio;
  if (!audio || !audio.scriptProcessorNode) return false;
  if (window.__orvoAudioCalls === undefined) {
    window.__orvoAudioCalls = 0;
    const play = audio.scriptProcessorNode.onaudioprocess;
    audio.scriptProcessorNode.onaudioprocess = function (e) { window.__orvoAudioCalls += 1; return play.call(this, e); };
  }
  return true;
})()
"""


def target_of(browser):
    return browser.send("Target.getTargetInfo")["targetInfo"]["targetId"]


def no_dialog(browser, where):
    dialogs = [text for level, text in browser.console if level == "dialog"]
    if dialogs:
        raise CheckFailed("%s: the page opened a browser dialog: %r" % (where, dialogs))


def audio_calls(browser):
    return browser.evaluate("window.__orvoAudioCalls")


def sound_state(browser):
    return browser.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")


def notice_lines(browser):
    return browser.evaluate("Module._orvo_page_notice_lines ? UTF8ToString(Module._orvo_page_notice_lines()) : null")


@step("a hidden tab pauses the battle and silences it; seen again, the sound comes back")
def hidden_tab_pauses_and_silences(browser, page):
    browser.wait_for(COUNT_AUDIO_CALLS, 20, "the battle's sound card")
    browser.wait_for("window.__orvoAudioCalls > 10", 10, "the sound to play")
    if page.locate("hud/pausePanel"):
        raise CheckFailed("the battle was paused before the tab was hidden")
    mine = target_of(browser)
    other = browser.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
    try:
        browser.send("Target.activateTarget", {"targetId": other}, session=False)
        browser.wait_for("document.visibilityState === 'hidden'", 5, "the tab to be hidden")
        browser.wait_for("Module.SDL2.audioContext.state === 'suspended'", 5, "the sound card to be suspended")
        time.sleep(0.3)  # a request already on its way may still land
        silent_from = audio_calls(browser)
        time.sleep(2.0)
        heard = audio_calls(browser) - silent_from
        if heard:
            raise CheckFailed("the hidden tab asked for %d more sound buffers in 2 s" % heard)
        if browser.evaluate("window.orvoPhone.awake"):
            raise CheckFailed("the hidden tab still holds the screen wake lock")
        print("web-check: hidden tab: sound card %s, 0 sound buffers in 2 s" % sound_state(browser), flush=True)
    finally:
        browser.send("Target.activateTarget", {"targetId": mine}, session=False)
        browser.send("Target.closeTarget", {"targetId": other}, session=False)
    browser.wait_for("document.visibilityState === 'visible'", 5, "the tab to be seen again")
    browser.wait_for("Module.SDL2.audioContext.state === 'running'", 5, "the sound card to run again")
    before = audio_calls(browser)
    time.sleep(1.0)
    if audio_calls(browser) <= before:
        raise CheckFailed("seen again, the tab asked for no sound in 1 s")
    page.wait_shown("hud/pausePanel", 5)
    if browser.evaluate("window.orvoPhone.awakeWanted"):
        raise CheckFailed("the battle asks to keep the screen awake while paused")
    # A tap goes on with the fight, which asks for the screen again.
    page.b.tap(422, 195)
    page.wait_hidden("hud/pausePanel", 5)
    browser.wait_for("window.orvoPhone.awakeWanted", 5, "the fight to ask to keep the screen awake")


@step("the back key (history back) in the battle asks the game's question and holds the fight")
def back_key_asks_in_battle(browser, page):
    browser.wait_for("window.orvoPhone.awake", 5, "the screen wake lock of a running battle")
    length = browser.evaluate("history.length")
    browser.evaluate("history.back(), true")
    page.wait_shown("hud/quitPanel", 5)
    browser.wait_for("window.orvoPhone.backKeys === 1", 5, "the back key to reach the game")
    if browser.evaluate("window.orvoPhone.awakeWanted || window.orvoPhone.awake"):
        raise CheckFailed("the question is up but the battle still holds the screen awake (the fight goes on)")
    browser.wait_for("history.state && history.state.orvo === 'back'", 5, "the back key's history entry again")
    if browser.evaluate("history.length") != length:
        raise CheckFailed("the history grew from %d to %d entries" % (length, browser.evaluate("history.length")))
    if page.scene() != "battle":
        raise CheckFailed("the back key left the battle for '%s'" % page.scene())
    page.b.tap(*page.wait_shown("hud/quitPanel/plate/cancelBtn", 5))
    page.wait_hidden("hud/quitPanel", 5)
    browser.wait_for("window.orvoPhone.awake", 5, "the fight to go on (and hold the screen awake)")


@step("QUIT in the main menu leaves for the goodbye page, and PLAY AGAIN starts again")
def quit_shows_thanks(browser, url):
    page = Page(browser, url + "&scene=main")
    page.open()
    page.wait_scene("main", 90)
    browser.evaluate("history.back(), true")
    page.b.tap(*page.wait_shown("hud/quitPanel/plate/okBtn", 5))
    browser.wait_for("!document.getElementById('thanks').classList.contains('hidden')", 10, "the goodbye page")
    shown = browser.evaluate("document.getElementById('thanks').innerText")
    if THANKS not in shown or "PLAY AGAIN" not in shown:
        raise CheckFailed("the goodbye page says %r" % shown)
    frames = browser.evaluate("window.orvoStats.frames")
    time.sleep(1.0)
    if browser.evaluate("window.orvoStats.frames") != frames:
        raise CheckFailed("the game's frames go on after QUIT")
    if browser.evaluate("!!(Module.SDL2 && Module.SDL2.audioContext)"):
        raise CheckFailed("the sound card is still open after QUIT (state %s)" % sound_state(browser))
    errors = [text for level, text in browser.console if level == "exception"]
    if errors:
        raise CheckFailed("QUIT threw: %s" % errors[0])
    again = browser.evaluate("(() => { const r = document.getElementById('again').getBoundingClientRect();"
                             " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    browser.console.clear()
    page.b.tap(*again)
    browser.wait_for("document.readyState === 'complete' && document.getElementById('thanks')"
                     " && document.getElementById('thanks').classList.contains('hidden')", 30, "the page to start again")
    page.helpers()
    page.wait_scene("main", 90)


# Every place a finger may rest: the game, the covers, the page itself.
LONG_PRESS = r"""
(() => {
  const places = ['canvas', 'loading', 'tap', 'problem', 'elsewhere', 'thanks'].map(id => document.getElementById(id))
    .filter(Boolean);
  places.push(document.body);
  // Chromium has no touch callout; where a browser has one, it must be off too.
  const selectable = places.filter(e => {
    const style = getComputedStyle(e);
    return (style.userSelect || style.webkitUserSelect) !== 'none' || (style.webkitTouchCallout || 'none') !== 'none';
  }).map(e => e.id || e.tagName);
  const menus = places.filter(e => {
    const asked = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    return e.dispatchEvent(asked);  // true: nothing kept the menu from opening
  }).map(e => e.id || e.tagName);
  return { selectable, menus };
})()
"""


@step("a long press selects nothing and opens no menu")
def no_long_press_menus(browser):
    found = browser.evaluate(LONG_PRESS)
    if found["selectable"] or found["menus"]:
        raise CheckFailed("selectable: %s; a context menu opens over: %s" % (found["selectable"], found["menus"]))


@step("on the landing the back key leaves the page")
def back_leaves_from_landing(browser, page):
    before = browser.evaluate("location.href")
    browser.evaluate("history.back(), true")
    browser.wait_for("location.href !== %s" % json.dumps(before), 10, "the page to be left")
    if browser.evaluate("window.orvoPhone && window.orvoPhone.backKeys"):
        raise CheckFailed("the landing handed the back key to the game instead of leaving")


# How the browser's storage stands, set up before the page's own scripts run.
STORAGE_CASES = [
    ("kept for good", None, True),
    # Best effort: kept across closed tabs, so nothing is said.
    ("kept as best effort", None, False),
    ("no IndexedDB", "delete window.indexedDB;", False),
    ("IndexedDB refuses to open",
     "IDBFactory.prototype.open = function () { throw new DOMException('refused by the check', 'SecurityError'); };",
     False),
]


@step("saves that cannot last are told by the notice band, once, and the game plays")
def short_lived_saves_are_told(ctx):
    for what, script, persistent in STORAGE_CASES:
        browser = ctx.browser()
        if script:
            browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        lasting = script is None
        if persistent:
            origin = "/".join(ctx.url.split("/")[:3])
            browser.send("Browser.grantPermissions", {"origin": origin, "permissions": ["durableStorage"]},
                         session=False)
        page = Page(browser, ctx.url)
        page.open()
        page.wait_scene("landing", 60)
        browser.wait_for("Module.orvoStorage.persisted !== null || !Module.orvoStorage.loaded", 10,
                         "the answer to the storage request")
        time.sleep(0.5)
        lines = notice_lines(browser)
        said = [text for level, text in browser.console if level in ("exception", "error")]
        if any("IDBFS" in text for text in said):
            raise CheckFailed("%s: the page stopped on IndexedDB: %s" % (what, said))
        if lasting:
            if lines:
                raise CheckFailed("%s: the notice band says %r" % (what, lines))
        else:
            if lines != SHORT_LIVED:
                raise CheckFailed("%s: the notice band says %r, not %r" % (what, lines, SHORT_LIVED))
            # A tap on the band takes it away for good.
            page.b.tap(422, 8)
            browser.wait_for("UTF8ToString(Module._orvo_page_notice_lines()) === ''", 5, "the notice to go")
        if browser.evaluate("Module.orvoStorage.lasting") != lasting:
            raise CheckFailed("%s: the page counts the storage as %slasting" % (what, "" if not lasting else "not "))
        where = page.wait_shown("hud/introduction/closeBtn", 20)
        page.b.tap(*where)
        page.wait_hidden("hud/introduction", 5)
        no_dialog(browser, what)
        print("web-check: storage %s: lasting=%s, notice %r" % (what, lasting, lines), flush=True)
        if persistent:
            no_long_press_menus(browser)
            back_leaves_from_landing(browser, page)
        browser.close()
        ctx.browsers.remove(browser)


def run(ctx):
    browser = ctx.browser()
    page = Page(browser, ctx.url + "&scene=battle&seed=1")
    page.open()
    page.wait_scene("battle", 90)
    hidden_tab_pauses_and_silences(browser, page)
    back_key_asks_in_battle(browser, page)
    quit_shows_thanks(browser, ctx.url)
    no_dialog(browser, "the battle and the main menu")
    short_lived_saves_are_told(ctx)
    no_dialog(browser, "the phone steps")
