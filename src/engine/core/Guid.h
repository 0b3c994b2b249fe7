#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace orvo {

// A 128-bit identifier (version-4 layout) drawn from the engine's identifier stream, so it replays with the run.
class Guid {
public:
    static Guid newGuid();
    Guid() = default;
    explicit Guid(const std::array<std::uint32_t, 4>& words) : words_(words) {}

    // 32-bit hash: the four words folded together.
    std::int32_t hashCode() const;
    std::string toString() const;
    const std::array<std::uint32_t, 4>& words() const { return words_; }
    bool operator==(const Guid&) const = default;

private:
    std::array<std::uint32_t, 4> words_{};
};

} // namespace orvo
