"""The browser check's "landing" group: the introduction's captions on a phone.

  1. A new player's landing shows the introduction with its English caption drawn on the plate
     under the page (a picture of it in the artifacts).
  2. A tap on LANGUAGE shows the Chinese page: the game fetches the CJK face from beside the page
     for the caption's Han and draws it on the plate (a picture of it in the artifacts).
A caption counts as drawn when the plate's middle band holds enough of the words' light pixels in
a screenshot of the page.
"""
import base64
import json
import os
import time

from webpage import CheckFailed, Page, step

CAPTION = "hud/introduction/caption/text"
CJK_FONT = "fonts/WenQuanYiMicroHei.ttf"
# The words are cream (#fff4da) on a dark plate; a handful of light pixels is the page's own art.
ENOUGH_LIGHT = 150

# How many light pixels a band of a PNG (given as base64) holds, decoded by the browser itself.
LIGHT_IN_BAND = """(async () => {
  const image = new Image();
  image.src = 'data:image/png;base64,' + %s;
  await image.decode();
  const c = document.createElement('canvas');
  c.width = image.width; c.height = image.height;
  const g = c.getContext('2d');
  g.drawImage(image, 0, 0);
  const [x, y, w, h] = %s.map((v, i) => Math.round(v * (i %% 2 ? image.height : image.width)));
  const d = g.getImageData(x, y, w, h).data;
  let light = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] > 180 && d[i + 1] > 180 && d[i + 2] > 160) ++light;
  return light;
})()"""


def caption_band(page):
    """The caption's band as fractions of the viewport: [left, top, width, height]."""
    where = page.wait_shown(CAPTION, 20)
    size = page.b.evaluate("[window.innerWidth, window.innerHeight]")
    canvas = page.b.evaluate("(() => { const r = document.querySelector('canvas').getBoundingClientRect();"
                             " return [r.width, r.height]; })()")
    # The plate is 1280 of the 1920 reference units wide and 130 tall, the words inside it.
    unit = canvas[1] / 1080.0
    half_w, half_h = 560 * unit, 30 * unit
    return [(where[0] - half_w) / size[0], (where[1] - half_h) / size[1], 2 * half_w / size[0], 2 * half_h / size[1]]


def light_in_caption(page, shot):
    band = caption_band(page)
    data = page.b.send("Page.captureScreenshot", {"format": "png"}, timeout=60)["data"]
    with open(shot, "wb") as out:
        out.write(base64.b64decode(data))
    return page.b.evaluate(LIGHT_IN_BAND % (json.dumps(data), json.dumps(band)))


def wait_light(page, shot, what, timeout=20):
    deadline = time.monotonic() + timeout
    while True:
        light = light_in_caption(page, shot)
        if light >= ENOUGH_LIGHT:
            return light
        if time.monotonic() > deadline:
            raise CheckFailed("the %s caption is not drawn: %d light pixels on its plate (%s)%s" %
                              (what, light, shot, page.console_tail()))
        time.sleep(0.5)


@step("a new player's introduction shows its English caption")
def english_caption(page, artifacts):
    page.open()
    page.wait_scene("landing", 60)
    light = wait_light(page, os.path.join(artifacts, "landing-introduction-en-844x390.png"), "English")
    print("web-check:   English caption: %d light pixels" % light)


@step("LANGUAGE shows the Chinese caption, drawn with the CJK face fetched from beside the page")
def chinese_caption(page, artifacts):
    page.b.tap(*page.wait_shown("hud/introduction/enTogButton", 10))
    page.b.wait_for("performance.getEntriesByType('resource').some(r => r.name.includes(%s))" % json.dumps(CJK_FONT),
                    20, "the page to fetch %s for the Chinese caption" % CJK_FONT)
    light = wait_light(page, os.path.join(artifacts, "landing-introduction-zh-844x390.png"), "Chinese")
    print("web-check:   Chinese caption: %d light pixels" % light)


def run(ctx):
    page = Page(ctx.browser(), ctx.url)
    english_caption(page, ctx.artifacts)
    chinese_caption(page, ctx.artifacts)
