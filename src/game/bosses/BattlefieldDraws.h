#pragma once
#include <cstddef>
#include <vector>

namespace orvo {

// The chance draws of the battlefield around the fighters: the dragon's answer, the weather's
// roll and the helper monsters' summoning. They come from the engine's generator, except in
// tests, which can script them.
class BattlefieldDraws {
public:
    BattlefieldDraws() = delete;

    // Uniform integer in [minInclusive, maxExclusive), as Random::range.
    static int range(int minInclusive, int maxExclusive);

    // Exact draws for tests: while draws are left, each range() takes the next one in call order
    // (a scripted draw outside the asked range is clamped into it).
    static void scriptDraws(std::vector<int> draws);
    static std::size_t scriptedDrawsLeft();
    // The ranges the scripted draws were asked for, in call order.
    struct Range {
        int minInclusive, maxExclusive;
        bool operator==(const Range&) const = default;
    };
    static const std::vector<Range>& scriptedRanges() { return scriptedRanges_; }
    static void resetStatics();

private:
    static inline std::vector<int> scriptedDraws_;
    static inline std::vector<Range> scriptedRanges_;
    static inline std::size_t nextScriptedDraw_ = 0;
};

} // namespace orvo
