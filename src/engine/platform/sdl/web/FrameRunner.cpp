#include "engine/platform/sdl/FrameRunner.h"

#include <emscripten.h>

#include "engine/platform/sdl/FrameTimes.h"

// The page reads the frame counters as window.orvoStats (frame times in milliseconds).
EM_JS(void, orvo_publish_frame_times, (double frames, double intervalMedian, double intervalP99, double workMedian,
                                       double workP99), {
    var stats = (typeof window !== 'undefined' ? window : globalThis).orvoStats || {};
    if (!stats.firstFrameMs) {
        stats.firstFrameMs = performance.now();  // since the page was opened
        if (stats.onFirstFrame) stats.onFirstFrame();
    }
    stats.frames = frames;
    stats.frameMs = {median: intervalMedian, p99: intervalP99};
    stats.workMs = {median: workMedian, p99: workP99};
    stats.medianMs = intervalMedian;
    stats.p99Ms = intervalP99;
    stats.fps = intervalMedian > 0 ? 1000 / intervalMedian : 0;
    (typeof window !== 'undefined' ? window : globalThis).orvoStats = stats;
});

namespace orvo {
namespace {

constexpr int kPublishEvery = 30;  // frames; sorting 600 times every frame would cost a frame's slice

struct Loop {
    std::function<bool()> frame;
    FrameTimes times;
    double lastStart = 0;
};

void step(void* arg) {
    auto& loop = *static_cast<Loop*>(arg);
    const double start = emscripten_get_now();
    const bool more = loop.frame();
    const double end = emscripten_get_now();
    const bool first = loop.lastStart == 0;
    if (!first) loop.times.add(start - loop.lastStart, end - start);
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
    auto* loop = new Loop{frame, FrameTimes{}, 0};
    // 0 frames per second: the browser's animation frames (requestAnimationFrame); simulating an
    // endless loop leaves the caller's stack frame in place.
    emscripten_set_main_loop_arg(step, loop, 0, 1);
}

bool framesArePaced() { return true; }

} // namespace orvo
