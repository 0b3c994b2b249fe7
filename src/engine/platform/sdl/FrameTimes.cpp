/*
 * Keeps frame times in two parallel rings that share one write position, and sorts a copy when a
 * summary is asked for, leaving the rings in place.
 */
#include "engine/platform/sdl/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace orvo {
namespace {

// The value at or below which `percent` of the sorted values lie (nearest rank).
double rankOf(const std::vector<double>& sorted, double percent) {
    // For 600 values, 99 percent gives rank 594, so index 593. The clamp keeps the index valid;
    // the caller rules out an empty list.
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

FrameTimes::FrameTimes(std::size_t kept) : kept_(std::max<std::size_t>(kept, 1)) {}

void FrameTimes::add(double intervalMs, double workMs) {
    if (intervals_.size() < kept_) {
        intervals_.push_back(intervalMs);
        work_.push_back(workMs);
    } else {
        intervals_[next_] = intervalMs;
        work_[next_] = workMs;
    }
    // Advances while filling too, so it is back at 0, the oldest entry, once the ring is full.
    next_ = (next_ + 1) % kept_;
    ++frames_;
}

FrameTimes::Summary FrameTimes::summarise(const std::vector<double>& ring) {
    if (ring.empty()) return {};
    std::vector<double> sorted = ring;
    std::sort(sorted.begin(), sorted.end());
    return {rankOf(sorted, 50), rankOf(sorted, 99)};
}

} // namespace orvo
