"""The page's canvas density steps (web/page.js DensitySteps), fed scripted frame times in the
page itself: down while frames run long, never below one canvas pixel per CSS pixel, up again
after a while with room, and a step up that does not hold taken back and tried later each time."""
import json

from webpage import CheckFailed, Page, step

# Feeds each case's frames (interval ms, how many) to a fresh DensitySteps on a screen whose
# highest density is 2.27, and returns the density after each run of frames with the clock.
RUN = r"""
(() => {
  const cases = %s;
  return cases.map(c => {
    const steps = new window.orvoPage.DensitySteps();
    let now = 0;
    return c.runs.map(([interval, count]) => {
      for (let i = 0; i < count; ++i) { now += interval; steps.frame(interval, now, 2.27); }
      return Math.round(steps.density(2.27) * 100) / 100;
    });
  });
})()
"""

# 90 frames make one decision (30 left out after a change, then a window of 60).
CASES = [
    ("long frames step down one step a decision and stop at 1",
     [(25, 90), (25, 90), (25, 90), (25, 90), (25, 90), (25, 900)], [1.91, 1.6, 1.35, 1.13, 1.0, 1.0]),
    ("a few long frames among quick ones change nothing",
     [(16.7, 20), (80, 10), (16.7, 60)], [2.27, 2.27, 2.27]),
    ("frames at the refresh rate at the top stay there", [(16.7, 900)], [2.27]),
    # Down once, then quick frames: after 4 s at the step and a full window it goes back up.
    ("with room it steps up again after a while", [(25, 90), (16.7, 90), (16.7, 240)], [1.91, 1.91, 2.27]),
    # Down, up on trial, too slow again: down, and the top waits 10 s before its next try (not
    # taken 6.5 s after, taken at 10.5 s), then 20 s after it fails a second time (not at 17.5 s).
    ("a step up that does not hold is tried again only later, each time later",
     [(25, 90), (16.7, 270), (25, 90), (16.7, 390), (16.7, 240), (25, 90), (16.7, 1050), (16.7, 240)],
     [1.91, 2.27, 1.91, 1.91, 2.27, 1.91, 1.91, 2.27]),
]


@step("the canvas density steps down, up and settles on scripted frame times")
def density_steps(page):
    runs = [[list(r) for r in c[1]] for c in CASES]
    got = page.b.evaluate(RUN % json.dumps([{"runs": r} for r in runs]))
    wrong = ["%s: densities %s, not %s" % (name, seen, want)
             for (name, _, want), seen in zip(CASES, got) if seen != want]
    if wrong:
        raise CheckFailed("; ".join(wrong))


def run(ctx):
    browser = ctx.browser()
    page = Page(browser, ctx.url)
    page.open()
    page.b.wait_for("window.orvoPage && !!window.orvoPage.DensitySteps", 30, "the page's density steps")
    density_steps(page)
