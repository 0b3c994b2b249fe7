/*
 * Keeps one process-wide clock that moves forward only when beginFrame() is called; between calls
 * the frame's durations stay fixed.
 */
#include "engine/core/Time.h"

namespace orvo {
namespace {
struct Clock {
    float delta = 0.f;
    float unscaled = 0.f;
    float scale = 1.f;
    double elapsed = 0.0;
    std::int64_t frames = 0;
};
Clock& clock() {
    static Clock c;
    return c;
}
} // namespace

float Time::deltaTime() { return clock().delta; }
float Time::unscaledDeltaTime() { return clock().unscaled; }
float Time::timeScale() { return clock().scale; }
// Takes effect at the next beginFrame(); a scale of 0 stops scaled time while frames still count.
void Time::setTimeScale(float scale) { clock().scale = scale < 0.f ? 0.f : scale; }
double Time::time() { return clock().elapsed; }
std::int64_t Time::frameCount() { return clock().frames; }

void Time::beginFrame(float unscaledDelta) {
    Clock& c = clock();
    c.unscaled = unscaledDelta < 0.f ? 0.f : unscaledDelta;
    // With scale 0.5, a frame of 0.02 s gives a delta of 0.01.
    c.delta = c.unscaled * c.scale;
    c.elapsed += c.delta;
    ++c.frames;
}

void Time::reset() { clock() = Clock{}; }

} // namespace orvo
