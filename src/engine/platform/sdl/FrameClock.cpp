/*
 * Turns counter readings into game time and into waits between frames; both classes keep only the
 * previous reading or due time.
 */
#include "engine/platform/sdl/FrameClock.h"

#include <algorithm>

namespace orvo {

float FrameClock::next(std::uint64_t now, bool paused) {
    const bool first = !started_;
    const std::uint64_t elapsed = now > last_ ? now - last_ : 0;
    started_ = true;
    // Stored even when paused, so the first frame after a pause does not count the time spent in
    // it.
    last_ = now;
    if (first || paused) return 0.f;
    const double seconds = static_cast<double>(elapsed) / static_cast<double>(perSecond_);
    return static_cast<float>(std::min(seconds, static_cast<double>(kMaxDelta)));
}

FramePacer::FramePacer(std::uint64_t ticksPerSecond, int framesPerSecond)
    : period_(std::max<std::uint64_t>(1, ticksPerSecond / static_cast<std::uint64_t>(std::max(1, framesPerSecond)))) {}

std::uint64_t FramePacer::waitBefore(std::uint64_t now) {
    if (!started_ || now >= due_ + period_) {
        // First frame, or a late one: the schedule starts from now.
        started_ = true;
        due_ = now + period_;
        return 0;
    }
    // With period 16 and due 116, a call at 110 waits 6. One at 120 waits 0 and keeps the
    // schedule, with 132 due next; from 132 on it would restart.
    const std::uint64_t wait = now < due_ ? due_ - now : 0;
    due_ += period_;
    return wait;
}

} // namespace orvo
