#pragma once
#include <array>
#include <cstdint>

namespace orvo {

// The one engine generator. Every draw of the game comes from here, so a run replays from its seed.
//
// Identifiers (Guid) draw from a second stream of their own, seeded once per run: the critical roll
// re-seeds the main generator from an identifier's hash, and identifiers drawn from that same
// generator would fold all of the game's chance into a short cycle.
class Random {
public:
    using State = std::array<std::uint32_t, 4>;

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float value();
    static std::uint32_t nextU32();

    // Re-seeds the main generator only; the identifier stream goes on.
    static void initState(std::uint32_t seed);
    // Seeds a whole run: the main generator and the identifier stream.
    static void seedRun(std::uint32_t seed);
    // Seeds the run from the device's entropy; returns the seed used so the run can be replayed.
    static std::uint32_t seedFromEntropy();

    static State state();
    static void setState(const State& s);

    // One xoshiro128** step of a state, and the float it maps to: the engine generator's own draws,
    // inline for a stream that keeps a state of its own (RandomStream).
    static std::uint32_t step(State& s) {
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
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes 1.0 reachable.
    static float unitFloat(std::uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

    // The identifier stream: xoshiro256**, period 2^256 - 1.
    static std::uint64_t nextIdentifierBits();
    using IdentifierState = std::array<std::uint64_t, 4>;
    static IdentifierState identifierState();
    static void setIdentifierState(const IdentifierState& s);

private:
    static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
};

} // namespace orvo
