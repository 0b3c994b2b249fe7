#pragma once
#include <cstdint>

namespace orvo {

// Turns a high-resolution counter into frame durations for the game clock: capped so a stall
// (a dragged window, a breakpoint) is one long frame rather than a jump, and zero while the game
// is paused (window minimised or hidden) so no game time passes then.
class FrameClock {
public:
    static constexpr float kMaxDelta = 0.1f;

    explicit FrameClock(std::uint64_t ticksPerSecond) : perSecond_(ticksPerSecond ? ticksPerSecond : 1) {}

    // The duration of the frame that ends at `now`, in seconds.
    float next(std::uint64_t now, bool paused);

private:
    std::uint64_t perSecond_;
    std::uint64_t last_ = 0;
    bool started_ = false;
};

// Holds frames to a rate when nothing else does (no vsync): each frame has its due time, one
// period after the last, and the loop sleeps until it. A frame that comes late starts the
// schedule again from itself, so a stall is never followed by a burst of catch-up frames.
class FramePacer {
public:
    FramePacer(std::uint64_t ticksPerSecond, int framesPerSecond);

    // Ticks to wait at `now` before the next frame may start (0 when it is due).
    std::uint64_t waitBefore(std::uint64_t now);
    std::uint64_t period() const { return period_; }

private:
    std::uint64_t period_;
    std::uint64_t due_ = 0;
    bool started_ = false;
};

} // namespace orvo
