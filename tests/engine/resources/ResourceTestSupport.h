/*
 * Makes the inputs that resource tests load: a scratch folder, WAV files assembled byte by byte,
 * and one-colour SVG pictures. The two builders return the file's bytes as a string and touch no
 * disk, so a test may write them unchanged, cut them short or patch a header field first. Their
 * content follows from the arguments alone, which lets tests state expected samples and sizes as
 * plain numbers.
 */
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "support/TestSupport.h"

namespace orvo::test {

// A fresh resource folder, removed with everything in it at the end.
class ResourceFolder : public TempFolder {
public:
    ResourceFolder() : TempFolder("orvo-res") {}
};

// A PCM WAV file: `frames` frames of a ramp, `bits` 8 or 16.
inline std::string wavBytes(int channels, int rate, int bits, std::uint32_t frames) {
    const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(bits / 8);
    const std::uint32_t dataSize = frames * static_cast<std::uint32_t>(channels) * bytesPerSample;
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // Counts what follows this field: 36 further header bytes plus the samples. For 4 mono 16-bit
    // frames that is 36 + 8 = 44, in a file of 52 bytes.
    u32(36 + dataSize);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * static_cast<std::uint32_t>(channels) * bytesPerSample);
    u16(static_cast<std::uint16_t>(channels * static_cast<int>(bytesPerSample)));
    u16(static_cast<std::uint16_t>(bits));
    out += "data";
    u32(dataSize);
    for (std::uint32_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            // The 8-bit ramp wraps at 256, while the 16-bit one wraps at 30000 and so stays
            // positive when narrowed to int16.
            if (bits == 8) out.push_back(static_cast<char>((f * 3 + static_cast<std::uint32_t>(c)) & 0xFF));
            else u16(static_cast<std::uint16_t>(static_cast<std::int16_t>((f * 7 + static_cast<std::uint32_t>(c) * 1000) % 30000)));
        }
    return out;
}

inline std::string squareSvg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
           "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"#ff0000\"/></svg>";
}

} // namespace orvo::test
