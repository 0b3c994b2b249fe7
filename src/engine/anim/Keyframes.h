#pragma once
#include <string>
#include <vector>

namespace orvo {

// A track of linear keyframes read from a flat list: [t0, v0..., t1, v1..., ...] with `width`
// values per key. Before the first key the track holds the first value, after the last the last.
class KeyframeTrack {
public:
    KeyframeTrack() = default;
    explicit KeyframeTrack(int width) : width_(width) {}

    // Replaces the keys; on a malformed list (wrong length, times going back) keeps none and
    // says why in `error`.
    bool assign(const std::vector<float>& flat, std::string& error);
    bool empty() const { return times_.empty(); }
    int width() const { return width_; }

    // Writes `width` values at time t into out.
    void sample(float t, float* out) const;

private:
    int width_ = 1;
    std::vector<float> times_;
    std::vector<float> values_;
};

// Pictures swapped by time: the key with the latest time not after t (the first before it).
class SpriteTrack {
public:
    bool assign(const std::vector<float>& times, const std::vector<std::string>& sprites, std::string& error);
    bool empty() const { return times_.empty(); }
    const std::string& sample(float t) const;

private:
    std::vector<float> times_;
    std::vector<std::string> sprites_;
};

} // namespace orvo
