#pragma once
#include <array>
#include <cstdint>

namespace orvo {

// The one engine generator. Every draw of the game comes from here, so a run replays from its seed.
class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float value();
    static std::uint32_t nextU32();

    static void initState(std::uint32_t seed);
    // Seeds from the device's entropy; returns the seed used so a run can be replayed.
    static std::uint32_t seedFromEntropy();

    using State = std::array<std::uint32_t, 4>;
    static State state();
    static void setState(const State& s);
};

} // namespace orvo
