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
    float value() { return Random::unitFloat(Random::step(state_)); }

private:
    Random::State state_{};
};

} // namespace orvo
