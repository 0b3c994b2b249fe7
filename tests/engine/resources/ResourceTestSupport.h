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

namespace orvo::test {

// A fresh resource folder, removed with everything in it at the end.
class ResourceFolder {
public:
    ResourceFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvo-res-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ResourceFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `<name><ext>` (creating folders on the way) and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path path_;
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

// Collects the engine log while alive.
class LogCapture {
public:
    LogCapture() {
        previous_ = Debug::setSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) lines_.emplace_back(line);
        });
    }
    ~LogCapture() { Debug::setSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    int count(std::string_view needle) const {
        int n = 0;
        for (auto& l : lines_)
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }

private:
    Debug::Sink previous_;
    std::vector<std::string> lines_;
};

} // namespace orvo::test
