#pragma once
#include <cstdint>

#include "engine/core/Random.h"

namespace orvo {

// Draws from the engine's generator with a state of its own, so effects (how many particles a
// frame emits) never shift the game's own rolls. Same seed, same draws.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed = 1);
    void reseed(std::uint32_t seed);

    float range(float minInclusive, float maxInclusive);
    float value() { return range(0.f, 1.f); }

private:
    Random::State state_{};
};

} // namespace orvo
