// WAV bytes: a clip or an error, and never an allocation the file does not back.
#include "FuzzTargets.h"

#include "engine/audio/AudioClip.h"

namespace orvo::fuzz {

std::string wav(std::string_view bytes) {
    std::string error;
    auto clip = AudioClip::fromWavBytes("fuzz", std::string(bytes), "fuzz.wav", error);
    if (!clip && error.empty()) return "a refused clip without a message";
    if (!clip && error.find("fuzz.wav") == std::string::npos) return "the message does not name the file: " + error;
    return {};
}

} // namespace orvo::fuzz
