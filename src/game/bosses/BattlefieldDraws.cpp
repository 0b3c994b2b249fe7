/*
 * Serves integer draws from a scripted queue while it has entries, and from Random after that.
 * Queue, read position and recorded ranges are static, and scriptDraws() resets them together.
 */
#include "game/bosses/BattlefieldDraws.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace orvo {

int BattlefieldDraws::range(int minInclusive, int maxExclusive) {
    if (nextScriptedDraw_ < scriptedDraws_.size()) {
        const int draw = scriptedDraws_[nextScriptedDraw_++];
        scriptedRanges_.push_back({minInclusive, maxExclusive});
        // An empty range such as [3, 3) gives 3; std::clamp needs an upper bound not below the
        // lower.
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::clamp(draw, minInclusive, maxExclusive - 1);
    }
    return Random::range(minInclusive, maxExclusive);
}

void BattlefieldDraws::scriptDraws(std::vector<int> draws) {
    scriptedDraws_ = std::move(draws);
    scriptedRanges_.clear();
    nextScriptedDraw_ = 0;
}

std::size_t BattlefieldDraws::scriptedDrawsLeft() { return scriptedDraws_.size() - nextScriptedDraw_; }

void BattlefieldDraws::resetStatics() { scriptDraws({}); }

} // namespace orvo
