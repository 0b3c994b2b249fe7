#include "engine/platform/sdl/FrameRunner.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/platform/sdl/FrameTimes.h"

// The page reads the frame counters as window.orvoStats (frame times in milliseconds).
EM_JS(void, orvo_publish_frame_times, (double frames, double intervalMedian, double intervalP99, double workMedian,
                                       double workP99), {
    var stats = (typeof window !== 'undefined' ? window : globalThis).orvoStats || {};
    // Since the page was opened. The page's cover goes at the first whole frame (PageHooks), which
    // may come a few frames later: a frame may hold pictures back for the next ones.
    if (!stats.firstFrameMs) stats.firstFrameMs = performance.now();
    stats.frames = frames;
    stats.frameMs = {median: intervalMedian, p99: intervalP99};
    stats.workMs = {median: workMedian, p99: workP99};
    stats.medianMs = intervalMedian;
    stats.p99Ms = intervalP99;
    stats.fps = intervalMedian > 0 ? 1000 / intervalMedian : 0;
    (typeof window !== 'undefined' ? window : globalThis).orvoStats = stats;
});

// A frame interval that is the longest yet, or long: orvoStats.longestFrameMs with the interval's
// start and end (performance.now() times) in longestFrameAt, and the last long ones in longFrames,
// so a check can lay them beside what the network did meanwhile.
EM_JS(void, orvo_note_long_frame, (double startedMs, double endedMs, int isLong, int mostKept), {
    var stats = (typeof window !== 'undefined' ? window : globalThis).orvoStats || {};
    var interval = endedMs - startedMs;
    if (!(stats.longestFrameMs >= interval)) {
        stats.longestFrameMs = interval;
        stats.longestFrameAt = [startedMs, endedMs];
    }
    stats.longFrames = stats.longFrames || [];
    if (isLong) {
        stats.longFrames.push([startedMs, endedMs]);
        if (stats.longFrames.length > mostKept) stats.longFrames.shift();
    }
    (typeof window !== 'undefined' ? window : globalThis).orvoStats = stats;
});

namespace orvo {
namespace {

constexpr double kLongFrameMs = 50.0;  // three missed frames at 60 fps
constexpr int kLongFramesKept = 100;
constexpr int kPublishEvery = 30;  // frames; sorting 600 times every frame would cost a frame's slice

struct Loop {
    std::function<bool()> frame;
    FrameTimes times;
    double lastStart = 0;
    double longest = 0;
};

// Told at once, not with the next summary: the frames rarely run long, and the figure is wanted
// even when the page stops soon after.
void noteInterval(Loop& loop, double started, double ended) {
    const double interval = ended - started;
    const bool isLong = interval >= kLongFrameMs;
    if (interval <= loop.longest && !isLong) return;
    loop.longest = std::max(loop.longest, interval);
    orvo_note_long_frame(started, ended, isLong ? 1 : 0, kLongFramesKept);
}

void step(void* arg) {
    auto& loop = *static_cast<Loop*>(arg);
    const double start = emscripten_get_now();
    const bool more = loop.frame();
    const double end = emscripten_get_now();
    const bool first = loop.lastStart == 0;
    if (!first) {
        loop.times.add(start - loop.lastStart, end - start);
        noteInterval(loop, loop.lastStart, start);
    }
    loop.lastStart = start;
    if (first || loop.times.frames() % kPublishEvery == 1) {
        const FrameTimes::Summary interval = loop.times.intervals();
        const FrameTimes::Summary work = loop.times.work();
        orvo_publish_frame_times(static_cast<double>(loop.times.frames()), interval.median, interval.p99, work.median,
                                 work.p99);
    }
    if (!more) emscripten_cancel_main_loop();
}

} // namespace

void runFrames(const std::function<bool()>& frame) {
    // Lives for the page's life: the browser keeps calling until the game quits.
    auto* loop = new Loop{frame, FrameTimes{}, 0, 0};
    // 0 frames per second: the browser's animation frames (requestAnimationFrame); simulating an
    // endless loop leaves the caller's stack frame in place.
    emscripten_set_main_loop_arg(step, loop, 0, 1);
}

bool framesArePaced() { return true; }

} // namespace orvo
