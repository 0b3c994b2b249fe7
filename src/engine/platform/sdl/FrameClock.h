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

} // namespace orvo
