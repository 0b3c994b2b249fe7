#include "engine/platform/sdl/FrameClock.h"

#include <algorithm>

namespace orvo {

float FrameClock::next(std::uint64_t now, bool paused) {
    const bool first = !started_;
    const std::uint64_t elapsed = now > last_ ? now - last_ : 0;
    started_ = true;
    last_ = now;
    if (first || paused) return 0.f;
    const double seconds = static_cast<double>(elapsed) / static_cast<double>(perSecond_);
    return static_cast<float>(std::min(seconds, static_cast<double>(kMaxDelta)));
}

} // namespace orvo
