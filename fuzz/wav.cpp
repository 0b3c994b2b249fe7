// WAV bytes from outside: a clip or an error, and never an allocation the file does not back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto clip = orvo::AudioClip::fromWavBytes("fuzz", bytes, "fuzz.wav", error);
    if (!clip && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
