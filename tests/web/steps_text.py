"""The browser check's "text" group: a new player types the hero's name on a phone.

  1. From the landing through the main menu's PLAY a new player reaches the hero choice; the game
     tells the page that a tap on the name field, and not one on CREATE or a look, edits text; a tap
     on the name field focuses the page's own text field there within the tap's own handler, with
     the game's frames held (only a field focused so raises a phone's keyboard).
  2. Text an input method is still composing (DevTools' Input.imeSetComposition) stays the page's;
     a name in Cyrillic and Han letters committed in its place (Input.insertText) reaches the game,
     which counts it; a letter and a Backspace typed as keys reach the game once each, not through
     the game's own keyboard handler as well.
  3. Twenty characters inserted are cut to sixteen by the game and the page shows the count and
     the limit beside its field (a picture of it in the artifacts).
  4. With a keyboard over the lower half of the screen the field moves up into what is left.
  5. Enter ends the edit and the page's field goes away; the game draws the Han of the name with
     the CJK face, fetched from beside the page only once the name holds Han (a picture of it in
     the artifacts, and the bytes fetched printed); the page's field has the same face for it.
  6. A look and a job chosen by taps and CREATE lead to the battle, and the name typed is the one
     saved.
"""
import json
import os
import time

from webpage import CheckFailed, Page, QuietHandler, pass_gate, step

NAME = "\u0410\u0434\u0430\u52c7\u8005"  # "Ада勇者": five characters, 13 bytes of UTF-8
TWENTY = "ABCDEFGHIJKLMNOPQRST"
CJK_FONT = "fonts/WenQuanYiMicroHei.ttf"

# The page's own record of the CJK face's download: bytes as they came and as they are.
CJK_FETCHED = """(() => {
  const e = performance.getEntriesByType('resource').filter(r => r.name.includes(%s)).pop();
  return e ? {status: e.responseStatus || 0, transfer: e.transferSize, encoded: e.encodedBodySize,
              decoded: e.decodedBodySize, ms: e.duration} : null;
})()""" % json.dumps(CJK_FONT)

# Whether the page's field has the "ORVO CJK" face for the name's Han (from the system or fetched).
FIELD_CJK = """(async () => {
  await document.fonts.load('bold 24px "ORVO CJK"', %s);
  return [...document.fonts].filter(f => f.family.replace(/"/g, '') === 'ORVO CJK').map(f => f.status);
})()""" % json.dumps(NAME)

# The browser takes the file beside the page as a face of its own, as a system without one fetches it.
URL_FACE = """(async () => {
  try { const f = await new FontFace('orvo-cjk-url', 'url(%s)').load(); return f.status; }
  catch (e) { return String(e); }
})()""" % CJK_FONT

FIELD_STATE = """(() => {
  const box = document.getElementById('textEntry');
  const field = document.getElementById('textEntryField');
  const notice = document.getElementById('textEntryNotice');
  if (!box || !field) return null;
  return {shown: !box.classList.contains('hidden'), focused: document.activeElement === field,
          active: document.activeElement ? document.activeElement.tagName : '',
          value: field.value, count: document.getElementById('textEntryCount').textContent,
          notice: notice.classList.contains('hidden') ? '' : notice.textContent,
          rect: (r => [r.left, r.top, r.width, r.height])(box.getBoundingClientRect())};
})()"""


def field_state(page):
    state = page.b.evaluate(FIELD_STATE)
    if state is None:
        raise CheckFailed("the page has no text field of its own (#textEntry)")
    return state


def wait_field(page, what, test, timeout=5):
    deadline = time.monotonic() + timeout
    while True:
        state = field_state(page)
        if test(state):
            return state
        if time.monotonic() > deadline:
            raise CheckFailed("waited %g s for %s; the page's field: %s%s" % (timeout, what, json.dumps(state),
                                                                           page.console_tail()))
        time.sleep(0.1)


def field_at(page, where):
    """The page's query of the game: where the text field lies that a tap there would edit."""
    rect = page.b.evaluate("(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
    return page.b.evaluate("Module.ccall('orvo_text_field_at', 'string', ['number', 'number'], [%r, %r])" %
                           ((where[0] - rect[0]) / rect[2], (where[1] - rect[1]) / rect[3]))


def key(browser, name, code, key_code, text=None):
    down = {"type": "keyDown" if text else "rawKeyDown", "key": name, "code": code,
            "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code}
    if text:
        down["text"] = text
    browser.send("Input.dispatchKeyEvent", down)
    browser.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": name, "code": code,
                                            "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code})


def replace_text(browser, text):
    browser.evaluate("document.getElementById('textEntryField').select(), true")
    browser.send("Input.insertText", {"text": text})


@step("a new player's tap on the name field focuses the page's own text field")
def tap_focuses_field(page):
    page.open()
    page.wait_scene("landing", 60)
    close = page.wait_shown("hud/introduction/closeBtn", 20)
    page.b.tap(*close)
    page.wait_hidden("hud/introduction", 5)
    pass_gate(page)
    page.b.tap(*page.wait_shown("hud/buttons/playBtn", 20))
    page.wait_scene("herochoice", 60)
    where = page.wait_shown("hud/nameInput", 20)
    for path, wanted in (("hud/nameInput", True), ("hud/createBtn", False), ("hud/looks/grid/look03", False)):
        if bool(field_at(page, page.wait_shown(path, 5))) != wanted:
            raise CheckFailed("the page's query says a tap on %s would %sstart an edit" % (path, "not " if wanted else ""))
    # With the game's frames held, only the page's own tap handler can focus its field: as on a
    # phone, where a focus later than the tap raises no keyboard.
    page.b.evaluate("Module.pauseMainLoop(), true")
    try:
        page.b.tap(*where)
        state = field_state(page)
    finally:
        page.b.evaluate("Module.resumeMainLoop(), true")
    if state["active"] != "INPUT" or not state["shown"]:
        raise CheckFailed("inside the tap the focused element is %s, not the page's INPUT" % state["active"])
    state = wait_field(page, "the game to begin the edit", lambda s: s["count"] == "0/16")
    if not state["focused"]:
        raise CheckFailed("once the game began the edit the page's field lost the focus to %s" % state["active"])
    left, top, width, height = state["rect"]
    if not (left <= where[0] <= left + width and top <= where[1] <= top + height):
        raise CheckFailed("the page's field at %s does not cover the game's field at %s" % (state["rect"], where))
    if height < 40:
        raise CheckFailed("the page's field is %g px high, too low for a finger" % height)


@step("a name in Cyrillic and Han letters, composed then committed, reaches the game, and keys reach it once")
def name_reaches_game(page):
    # An input method's text being composed stays the page's until it is committed.
    page.b.send("Input.imeSetComposition", {"text": "yong", "selectionStart": 4, "selectionEnd": 4})
    wait_field(page, "the composed text in the page's field", lambda s: s["value"] == "yong")
    time.sleep(0.3)
    state = field_state(page)
    if state["count"] != "0/16":
        raise CheckFailed("the game took the text being composed: it counts %s" % state["count"])
    # Nothing in Cyrillic, Latin or an input method's composing text asks for the CJK face.
    if cjk_font_asked(page) or cjk_requests():
        raise CheckFailed("the CJK face was fetched before a name held Han")
    page.b.send("Input.insertText", {"text": NAME})
    wait_field(page, "the game to count the 5 characters", lambda s: s["count"] == "5/16" and s["value"] == NAME)
    key(page.b, "x", "KeyX", 88, "x")
    time.sleep(0.5)  # several frames: a letter that also reached the game's keyboard handler would show by now
    state = wait_field(page, "the game to count the letter typed", lambda s: s["count"] != "5/16")
    if state["value"] != NAME + "x" or state["count"] != "6/16":
        raise CheckFailed("after the key x the field holds %r (%s), not %r (6/16)" % (state["value"], state["count"],
                                                                                    NAME + "x"))
    key(page.b, "Backspace", "Backspace", 8)
    time.sleep(0.5)
    state = wait_field(page, "the game to count the Backspace", lambda s: s["count"] != "6/16")
    if state["value"] != NAME or state["count"] != "5/16":
        raise CheckFailed("after Backspace the field holds %r (%s), not %r (5/16)" % (state["value"], state["count"], NAME))


@step("twenty characters are cut to sixteen with the count and the limit shown")
def twenty_cut_to_sixteen(page, artifacts):
    replace_text(page.b, TWENTY)
    state = wait_field(page, "the game's cut to 16 characters", lambda s: s["value"] == TWENTY[:16], 3)
    if state["count"] != "16/16" or "16 characters at most" not in state["notice"]:
        raise CheckFailed("with the text cut the page shows count %r and notice %r" % (state["count"], state["notice"]))
    shot = os.path.join(artifacts, "text-entry-844x390.png")
    page.b.screenshot(shot)
    print("web-check: the name field while typing: %s" % shot, flush=True)
    replace_text(page.b, NAME)
    state = wait_field(page, "the name back", lambda s: s["value"] == NAME and s["count"] == "5/16")
    if state["notice"]:
        raise CheckFailed("the limit's notice stays after a name that fits: %r" % state["notice"])
    shot = os.path.join(artifacts, "text-entry-name-844x390.png")
    page.b.screenshot(shot)
    print("web-check: the name field with the name: %s" % shot, flush=True)


@step("a keyboard over the lower half of the screen moves the field up into what is left")
def keyboard_moves_field(page):
    # What a phone's keyboard leaves visible, as the page reads it (window.visualViewport).
    page.b.evaluate("Object.defineProperty(window, 'visualViewport', {configurable: true, value:"
                    " {offsetTop: 0, height: 170, width: innerWidth, addEventListener() {}}}),"
                    " window.dispatchEvent(new Event('resize')), true")
    try:
        state = wait_field(page, "the field to move above the keyboard", lambda s: s["rect"][1] + s["rect"][3] <= 170)
        if state["rect"][1] < 0 or not state["focused"]:
            raise CheckFailed("above the keyboard the field is at %s, focused %s" % (state["rect"], state["focused"]))
    finally:
        page.b.evaluate("delete window.visualViewport, window.dispatchEvent(new Event('resize')), true")
    wait_field(page, "the field back over the game's field", lambda s: s["rect"][1] + s["rect"][3] > 170)


def cjk_requests():
    return [p for p in QuietHandler.requests if p.split("?")[0].lstrip("/") == CJK_FONT]


def cjk_font_asked(page):
    return page.b.evaluate(CJK_FETCHED) is not None


@step("Enter ends the edit, and the game draws the name's Han with the CJK face fetched beside the page")
def han_name_drawn(page, folder, artifacts):
    key(page.b, "Enter", "Enter", 13, "\r")
    wait_field(page, "the page's field to go away after Enter", lambda s: not s["shown"] and not s["focused"])
    deadline = time.monotonic() + 30
    fetched = None
    while fetched is None or fetched["encoded"] == 0 and fetched["decoded"] == 0:
        if time.monotonic() > deadline:
            raise CheckFailed("the game did not fetch %s for the name %r within 30 s: %s%s" %
                              (CJK_FONT, NAME, json.dumps(fetched), page.console_tail()))
        time.sleep(0.2)
        fetched = page.b.evaluate(CJK_FETCHED)
    beside = os.path.join(folder, CJK_FONT)
    if not os.path.isfile(beside):
        raise CheckFailed("the build put no %s beside the page" % CJK_FONT)
    size = os.path.getsize(beside)
    if fetched["status"] not in (0, 200) or max(fetched["encoded"], fetched["decoded"]) != size:
        raise CheckFailed("the CJK face came as %s, not the %d bytes beside the page" % (json.dumps(fetched), size))
    print("web-check: the CJK face for the name: %d bytes as served (%d over the wire, %d requests), %.0f ms" %
          (fetched["decoded"], fetched["transfer"], len(cjk_requests()), fetched["ms"]), flush=True)
    time.sleep(0.5)  # a few frames for the name to be drawn with it
    failed = [text for level, text in page.b.console if "drawn without it" in text]
    if failed:
        raise CheckFailed("the game drew the name without a face it asked for: %s" % failed)
    shot = os.path.join(artifacts, "hero-choice-han-name-844x390.png")
    page.b.screenshot(shot)
    print("web-check: the game's name field with the Han name drawn: %s" % shot, flush=True)
    statuses = page.b.evaluate(FIELD_CJK)
    if "loaded" not in statuses:
        raise CheckFailed("the page's field has no CJK face for the name: its faces are %s" % statuses)
    from_url = page.b.evaluate(URL_FACE)
    if from_url != "loaded":
        raise CheckFailed("the browser does not take %s as a face: %s" % (CJK_FONT, from_url))


@step("CREATE with a look and a job saves the name and reaches the battle")
def enter_and_create(page):
    page.b.tap(*page.wait_shown("hud/looks/grid/look03", 5))
    page.b.tap(*page.wait_shown("hud/jobs/knight", 5))
    time.sleep(0.3)
    page.b.tap(*page.wait_shown("hud/createBtn", 5))
    page.wait_scene("battle", 90)
    saved = page.saved()
    if saved.get("playerName") != NAME:
        raise CheckFailed("the saved name is %r, not %r" % (saved.get("playerName"), NAME))
    if saved.get("heroRoleAvata") != 3:
        raise CheckFailed("the saved look is %r, not 3" % saved.get("heroRoleAvata"))


def run(ctx):
    page = Page(ctx.browser(), ctx.url)
    tap_focuses_field(page)
    name_reaches_game(page)
    twenty_cut_to_sixteen(page, ctx.artifacts)
    keyboard_moves_field(page)
    han_name_drawn(page, ctx.folder, ctx.artifacts)
    enter_and_create(page)
