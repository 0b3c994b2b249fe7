/*
 * Holds two process-wide generator states: a 32-bit one behind the game's draws and a 64-bit one
 * for identifiers. Each advances only through its own draws, so taking an identifier does not
 * shift the game's chance. Seeding spreads one 32-bit number over the state words with a splitmix
 * step, and the state getters and setters let a caller note a position and return to it.
 */
#include "engine/core/Random.h"

#include <random>

namespace orvo {
namespace {

// xoshiro128**: small, fast and fully specified, so draws are identical on every platform.
Random::State& generator() {
    static Random::State s = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
    return s;
}

Random::IdentifierState& identifierStream() {
    static Random::IdentifierState s = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                                        0x082EFA98EC4E6C89ull};
    return s;
}

// k must lie from 1 to 63, since a shift by 64 is undefined.
std::uint64_t rotl64(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t splitmix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

} // namespace

std::uint32_t Random::nextU32() { return step(generator()); }

int Random::range(int minInclusive, int maxExclusive) {
    // Returns before drawing, so an empty range leaves the generator where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint32_t span = static_cast<std::uint32_t>(
        static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
    // Lemire's multiply-and-reject: unbiased over any span.
    std::uint64_t m = static_cast<std::uint64_t>(nextU32()) * span;
    // The high word of m is the offset from the minimum, the low word decides on rejection. With
    // span 6 a draw of 0x80000001 gives 3 * 2^32 + 6: offset 3, low word 6, accepted.
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 modulo span, 4 for span 6, so a low word of 0 to 3 is drawn again. It is
        // always below span, which is why the division can wait until low < span.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(nextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    // Added in 64 bits because the offset can exceed what an int holds when the range spans
    // negative and positive numbers.
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32));
}

float Random::value() { return unitFloat(nextU32()); }

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

void Random::initState(std::uint32_t seed) {
    State& s = generator();
    std::uint32_t x = seed;
    for (auto& word : s) word = splitmix32(x);
    // Shifts, rotations and xors turn zeros into zeros, so an all-zero state would yield 0 for
    // ever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

void Random::seedRun(std::uint32_t seed) {
    initState(seed);
    // A different mix of the same seed, so the two streams never start alike.
    std::uint64_t x = (static_cast<std::uint64_t>(seed) << 32) ^ 0x6A09E667F3BCC909ull;
    for (auto& word : identifierStream()) word = splitmix64(x);
}

std::uint32_t Random::seedFromEntropy() {
    std::random_device device;
    const std::uint32_t seed = device();
    seedRun(seed);
    return seed;
}

Random::State Random::state() { return generator(); }
void Random::setState(const State& s) { generator() = s; }

std::uint64_t Random::nextIdentifierBits() {
    IdentifierState& s = identifierStream();
    const std::uint64_t result = rotl64(s[1] * 5, 7) * 9;
    // Both result and t need s[1] as it was, so they are taken before the xors below change it.
    // The order of those xors is part of the generator too: another order gives another sequence.
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl64(s[3], 45);
    return result;
}

Random::IdentifierState Random::identifierState() { return identifierStream(); }
void Random::setIdentifierState(const IdentifierState& s) {
    // An all-zero state would stick at zero for good.
    identifierStream() = (s[0] | s[1] | s[2] | s[3]) == 0 ? IdentifierState{1, 0, 0, 0} : s;
}

} // namespace orvo
