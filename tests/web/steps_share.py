"""Runs worth sharing: a battle the page plays ends (the hero falls), SHARE RUN offers its link
(under 16 KB), and a page opened on that link watches the battle to the same log, with a WATCH
line and the hero's name, leaving the browser's stored save as it was byte for byte. A damaged and
an oversized link are refused on the page's cover, naming the problem, and leave it as it was too.

Seed 9 is a battle in which the new Knight, given no input, falls to boss 1 in about 45 seconds."""
import json
import os
import time

from webpage import CheckFailed, Page, step

WATCHED = "/shared-run.link"

# Every record of the page's stored files (IDBFS keeps them in the database named after the
# folder, one record a path): path -> [modification time, the bytes in base64]. The game's save
# is among them.
STORED_FILES = r"""
new Promise((resolve, reject) => {
  const open = indexedDB.open('/libsdl');
  open.onerror = () => reject(String(open.error));
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve('{}'); return; }
    const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
    const files = {};
    const walk = store.openCursor();
    walk.onerror = () => reject(String(walk.error));
    walk.onsuccess = () => {
      const at = walk.result;
      if (!at) { db.close(); resolve(JSON.stringify(files)); return; }
      const v = at.value;
      let bytes = '';
      if (v.contents) {
        const raw = new Uint8Array(v.contents);
        for (let i = 0; i < raw.length; i += 8192) bytes += String.fromCharCode.apply(null, raw.subarray(i, i + 8192));
      }
      files[at.key] = [v.timestamp instanceof Date ? v.timestamp.getTime() : v.timestamp, btoa(bytes)];
      at.continue();
    };
  };
})
"""


def stored_files(browser, url):
    """The stored files, read from a page of the game's origin that runs no game: a page that is
    left writes its save back, so the game's own page is left first."""
    browser.navigate(url.split("?")[0].rsplit("/", 1)[0] + "/orvo.webmanifest")
    browser.wait_for("document.readyState === 'complete'", 30, "a page of the game's origin")
    answer = browser.send("Runtime.evaluate", {"expression": STORED_FILES, "awaitPromise": True,
                                               "returnByValue": True}, timeout=30)
    result = answer.get("result", {})
    if answer.get("exceptionDetails") or result.get("type") != "string":
        raise CheckFailed("the stored files could not be read: %s" % json.dumps(answer)[:300])
    return json.loads(result["value"])


def notice_lines(browser):
    return browser.evaluate("Module._orvo_page_notice_lines ? UTF8ToString(Module._orvo_page_notice_lines()) : ''")


def share_state(browser):
    return browser.evaluate("JSON.stringify(window.orvoShare || null)")


@step("a battle that ends offers SHARE RUN with its link")
def battle_offers_its_link(browser, page, artifacts):
    page.open()
    page.wait_scene("battle", 90)
    started = time.monotonic()
    browser.wait_for("window.orvoShare && window.orvoShare.link !== ''", 120, "the battle to end and its link")
    seconds = time.monotonic() - started
    shown = browser.evaluate("(() => { const p = document.getElementById('shareRun');"
                             " return p && !p.classList.contains('hidden') && p.getBoundingClientRect().width > 0; })()")
    if not shown:
        raise CheckFailed("SHARE RUN is not shown after the battle: %s" % share_state(browser))
    browser.screenshot(os.path.join(artifacts, "share-offered.png"))
    link = browser.evaluate("window.orvoShare.link")
    fragment = browser.evaluate("window.orvoShare.fragment")
    if not fragment.startswith("run=") or not link.endswith("#" + fragment):
        raise CheckFailed("the link is not the page's address with '#run=': %r" % link[:120])
    if len(link) >= 16 * 1024:
        raise CheckFailed("the link is %d characters, not under 16 KB" % len(link))
    print("web-check:   the link of a %.0f-second battle: %d characters" % (seconds, len(link)), flush=True)

    # The button copies the link (headless Chromium has no share sheet) and says so on the page.
    browser.send("Browser.grantPermissions", {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]},
                 session=False)
    where = browser.evaluate("(() => { const r = document.getElementById('shareRunButton').getBoundingClientRect();"
                             " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    browser.click(*where)
    browser.wait_for("window.orvoShare.confirmation !== ''", 10, "the page to confirm the press")
    said = browser.evaluate("window.orvoShare.confirmation")
    if said not in ("Link copied", "Shared") and not said.startswith("Copy this link: "):
        raise CheckFailed("the press was confirmed as %r" % said)
    shown_said = browser.evaluate("document.getElementById('shareRunSaid').textContent")
    if shown_said != said:
        raise CheckFailed("the confirmation %r is not what the page shows (%r)" % (said, shown_said))
    if page.scene() != "battle":
        raise CheckFailed("the press reached the game: the scene is '%s'" % page.scene())
    browser.wait_for("Module.orvoStorage && !Module.orvoStorage.syncing", 10, "the save to be written back")
    return fragment, battle_lines(browser)


def battle_lines(browser):
    """The battle's lines the page's console shows, in order (their frames are not shown)."""
    return [text for level, text in browser.console if text.startswith("battle")]


def first_difference(played, watched):
    for n, (a, b) in enumerate(zip(played, watched)):
        if a != b:
            return "line %d: played %r, watched %r" % (n + 1, a, b)
    if len(played) != len(watched):
        return "%d battle lines played, %d watched" % (len(played), len(watched))
    return "the lines' texts agree, so their frames differ"


@step("the link watches the battle to the same log, and the stored save stays byte for byte")
def link_watches_the_battle(browser, page, url, fragment, played, artifacts):
    before = stored_files(browser, url)
    if not any(key.endswith("settings.sqlite") for key in before):
        raise CheckFailed("the sharer's save is not in the browser storage: %s" % sorted(before))
    browser.navigate(url + "#" + fragment)
    browser.wait_for("document.readyState === 'complete'", 30, "the watching page to load")
    page.helpers()
    page.wait_scene("battle", 90)
    browser.wait_for("window.orvoShare && window.orvoShare.watchingHero !== null", 20, "the watch to begin")
    time.sleep(2)
    lines = notice_lines(browser)
    if "WATCH" not in lines:
        raise CheckFailed("no WATCH line over the watched battle: %r" % lines)
    hero = browser.evaluate("window.orvoShare.watchingHero")
    if hero and hero not in lines:
        raise CheckFailed("the WATCH line %r does not name the hero %r" % (lines, hero))
    browser.screenshot(os.path.join(artifacts, "share-watching.png"))
    browser.wait_for("window.orvoShare.watchEnd !== null", 150, "the watched battle to end")
    end = browser.evaluate("JSON.stringify(window.orvoShare.watchEnd)")
    verdict = json.loads(end)
    if not verdict["same"]:
        raise CheckFailed("the watch did not end as the battle did: %s (on the console: %s)%s" %
                          (verdict["verdict"], first_difference(played, battle_lines(browser)), page.console_tail()))
    ended = [text for level, text in browser.console if "ends as recorded" in text]
    if not ended:
        raise CheckFailed("the game did not log the watch's end%s" % page.console_tail())
    print("web-check:   %s" % ended[-1], flush=True)
    if browser.evaluate("document.getElementById('shareRun').classList.contains('hidden')") is not True:
        raise CheckFailed("a watched battle offers SHARE RUN")
    after = stored_files(browser, url)
    if after != before:
        changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
        raise CheckFailed("watching changed the stored files: %s" % changed)
    return before


@step("a damaged or an oversized link is refused with a message, the stored save untouched")
def bad_links_are_refused(browser, url, fragment, before):
    middle = len(fragment) // 2
    damaged = fragment[:middle] + ("B" if fragment[middle] == "A" else "A") + fragment[middle + 1:]
    for what, bad, problem in (("damaged", damaged, "damaged"),
                               ("oversized", "run=" + "A" * 60000, "more than 49152")):
        # Another query for each, so that the browser loads the page again rather than only
        # moving to another '#' part of the same one.
        browser.navigate(url + "&link=" + what + "#" + bad)
        browser.wait_for("document.readyState === 'complete'", 30, "the page of a %s link to load" % what)
        browser.wait_for("!document.getElementById('problem').classList.contains('hidden')", 60,
                         "the page to refuse the %s link" % what)
        said = browser.evaluate("document.getElementById('problemText').textContent")
        if "cannot be watched" not in said or problem not in said or WATCHED not in said:
            raise CheckFailed("the %s link was refused with %r" % (what, said))
    after = stored_files(browser, url)
    if after != before:
        raise CheckFailed("a refused link changed the stored files")


def run(ctx):
    browser = ctx.browser()
    page = Page(browser, ctx.url + "&scene=battle&seed=9")
    fragment, played = battle_offers_its_link(browser, page, ctx.artifacts)
    before = link_watches_the_battle(browser, page, ctx.url, fragment, played, ctx.artifacts)
    bad_links_are_refused(browser, ctx.url, fragment, before)
