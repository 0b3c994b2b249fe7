#pragma once
#include <cstddef>
#include <vector>

namespace orvo {

// The last frames' times in milliseconds, for the page's counters: the time from one frame's
// start to the next (the rate the player sees) and the time the frame's own work took. The
// oldest frames drop out once `kept` are held.
class FrameTimes {
public:
    explicit FrameTimes(std::size_t kept = 600);

    void add(double intervalMs, double workMs);

    struct Summary {
        double median = 0;
        double p99 = 0;
    };
    // Nearest-rank percentiles over the frames held; zeros before the first frame.
    Summary intervals() const { return summarise(intervals_); }
    Summary work() const { return summarise(work_); }
    // Every frame added since the start, not only those held.
    std::size_t frames() const { return frames_; }

private:
    static Summary summarise(const std::vector<double>& ring);

    std::size_t kept_;
    std::size_t next_ = 0;
    std::size_t frames_ = 0;
    std::vector<double> intervals_;
    std::vector<double> work_;
};

} // namespace orvo
