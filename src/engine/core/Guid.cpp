/*
 * Draws 128 bits from the engine's identifier stream, stamps the version and variant bits on them,
 * and prints or hashes the four words.
 */
#include "engine/core/Guid.h"

#include <cstdio>

#include "engine/core/Random.h"

namespace orvo {

Guid Guid::newGuid() {
    const std::uint64_t high = Random::nextIdentifierBits();
    const std::uint64_t low = Random::nextIdentifierBits();
    std::array<std::uint32_t, 4> w = {static_cast<std::uint32_t>(high >> 32), static_cast<std::uint32_t>(high),
                                      static_cast<std::uint32_t>(low >> 32), static_cast<std::uint32_t>(low)};
    // Only the third group's first digit changes: 0x12345678 becomes 0x12344678, printed as
    // "1234-4678".
    w[1] = (w[1] & 0xFFFF0FFFu) | 0x00004000u;  // version 4
    w[2] = (w[2] & 0x3FFFFFFFu) | 0x80000000u;  // RFC 4122 variant
    return Guid(w);
}

std::int32_t Guid::hashCode() const {
    return static_cast<std::int32_t>(words_[0] ^ words_[1] ^ words_[2] ^ words_[3]);
}

std::string Guid::toString() const {
    // 32 digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", words_[0], words_[1] >> 16,
                  words_[1] & 0xFFFFu, words_[2] >> 16, words_[2] & 0xFFFFu, words_[3]);
    return text;
}

} // namespace orvo
