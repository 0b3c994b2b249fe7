// video.json text from outside: a clip with sane numbers or an error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/video/VideoClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto clip = orvo::VideoClip::fromDescription("fuzz", "/nonexistent/fuzz", text, error);
    if (!clip) {
        // A trap ends the run like a crash, so libFuzzer keeps the input; a refusal that carries a
        // message is a normal outcome.
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (!std::isfinite(clip->frameRate()) || !std::isfinite(clip->length())) __builtin_trap();
    // Probes outside the clip on both sides and exactly at its end; only a crash or sanitizer
    // report counts.
    for (float t : {-1.f, 0.f, 0.5f, 1e9f, clip->length()}) (void)clip->frameIndexAt(t);
    return 0;
}
