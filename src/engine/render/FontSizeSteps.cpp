/*
 * Picks rendering sizes from a per-text record of the last size and the frame it changed, counted
 * by nextFrame.
 */
#include "engine/render/FontSizeSteps.h"

#include <cmath>

namespace orvo {
namespace {

constexpr std::int64_t kSettleFrames = 20;
constexpr std::int64_t kForgetFrames = 120;

} // namespace

int fontStep(int pixelSize) {
    if (pixelSize <= 8) return pixelSize;
    // For 14 the steps round up to 8, 9, 10, 11, 12, 13 and then 15, which is returned.
    double step = 8.0;
    while (std::ceil(step - 1e-9) < pixelSize) step *= 1.1;
    return static_cast<int>(std::ceil(step - 1e-9));
}

int FontSizeSteps::size(const void* text, int pixelSize) {
    auto [it, added] = tracks_.try_emplace(text);
    Track& t = it->second;
    // Dating the change 20 frames back makes the test below pass immediately.
    if (added || t.seen < frame_ - 1) t.changed = frame_ - kSettleFrames;  // new on screen: its own size at once
    else if (t.last != pixelSize) t.changed = frame_;
    t.last = pixelSize;
    t.seen = frame_;
    return frame_ - t.changed >= kSettleFrames ? pixelSize : fontStep(pixelSize);
}

void FontSizeSteps::nextFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    std::erase_if(tracks_, [&](const auto& item) { return frame_ - item.second.seen > kForgetFrames; });
}

} // namespace orvo
