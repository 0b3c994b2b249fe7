#pragma once
#include <cstdint>

#include "engine/core/Random.h"

namespace orvo {

// Draws as the engine's generator does (xoshiro128**, the same float mapping) from a state of its
// own, so effects (how many particles a frame emits) never shift the game's own rolls. Same seed,
// same draws as Random after Random::initState(seed). Inline: a particle takes several draws.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed = 1);
    void reseed(std::uint32_t seed);

    float range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * value(); }
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes 1.0 reachable.
    float value() { return static_cast<float>(nextU32() >> 8) / 16777215.0f; }

private:
    static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    std::uint32_t nextU32() {
        Random::State& s = state_;
        const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }

    Random::State state_{};
};

} // namespace orvo
