/*
 * Checks keyframe lists and reads values back from them at a given time. Both tracks are filled
 * through assign, which empties the track first and stores the new keys after the checks have
 * passed, so a refused list leaves an empty track. Sampling finds its key by binary search and
 * depends on the ascending times those checks ensure.
 */
#include "engine/anim/Keyframes.h"

#include <algorithm>
#include <cmath>

namespace orvo {
namespace {

// Equal neighbours pass: times 0, 1, 1, 2 are accepted and make a jump at 1. NaN needs the test of
// its own, since it would slip through the less-than comparison.
bool ascending(const std::vector<float>& times, std::string& error) {
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (!std::isfinite(times[i])) {
            error = "key times must be numbers";
            return false;
        }
        if (i > 0 && times[i] < times[i - 1]) {
            error = "key times must not go back (" + std::to_string(times[i]) + " after " +
                    std::to_string(times[i - 1]) + ")";
            return false;
        }
    }
    return true;
}

} // namespace

bool KeyframeTrack::assign(const std::vector<float>& flat, std::string& error) {
    times_.clear();
    values_.clear();
    // One time plus the values: width 2 gives a stride of 3, so 6 numbers make two keys and 7 are
    // refused.
    const std::size_t stride = static_cast<std::size_t>(width_) + 1;
    if (flat.size() % stride != 0) {
        error = "expected keys of " + std::to_string(stride) + " numbers (time and " + std::to_string(width_) +
                " values), got " + std::to_string(flat.size()) + " numbers";
        return false;
    }
    std::vector<float> times, values;
    for (std::size_t i = 0; i < flat.size(); i += stride) {
        times.push_back(flat[i]);
        values.insert(values.end(), flat.begin() + static_cast<std::ptrdiff_t>(i + 1),
                      flat.begin() + static_cast<std::ptrdiff_t>(i + stride));
    }
    if (!ascending(times, error)) return false;
    times_ = std::move(times);
    values_ = std::move(values);
    return true;
}

void KeyframeTrack::sample(float t, float* out) const {
    const std::size_t w = static_cast<std::size_t>(width_);
    if (times_.empty()) {
        std::fill(out, out + w, 0.f);
        return;
    }
    // First key after t.
    const auto after = std::upper_bound(times_.begin(), times_.end(), t);
    // Outside the keys, or exactly on the last one, the end key's values are copied as they are.
    if (after == times_.begin() || after == times_.end()) {
        const std::size_t k = after == times_.begin() ? 0 : times_.size() - 1;
        std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(k * w), w, out);
        return;
    }
    const std::size_t hi = static_cast<std::size_t>(after - times_.begin());
    const std::size_t lo = hi - 1;
    const float span = times_[hi] - times_[lo];
    // Keys at 1 and 3 sampled at 1.5 give u = 0.25, so values 10 and 30 yield 15.
    const float u = span > 0.f ? (t - times_[lo]) / span : 1.f;
    for (std::size_t i = 0; i < w; ++i) {
        const float a = values_[lo * w + i];
        const float b = values_[hi * w + i];
        out[i] = a + (b - a) * u;
    }
}

bool SpriteTrack::assign(const std::vector<float>& times, const std::vector<std::string>& sprites,
                         std::string& error) {
    times_.clear();
    sprites_.clear();
    if (times.size() != sprites.size()) {
        error = std::to_string(sprites.size()) + " sprites but " + std::to_string(times.size()) + " sprite times";
        return false;
    }
    if (!ascending(times, error)) return false;
    times_ = times;
    sprites_ = sprites;
    return true;
}

const std::string& SpriteTrack::sample(float t) const {
    static const std::string none;
    if (times_.empty()) return none;
    const auto after = std::upper_bound(times_.begin(), times_.end(), t);
    // With times 0, 2, 5, t = 3 finds 5 as the first later key and steps back to index 1.
    const std::size_t k = after == times_.begin() ? 0 : static_cast<std::size_t>(after - times_.begin()) - 1;
    return sprites_[k];
}

} // namespace orvo
