#pragma once
#include <chrono>
#include <filesystem>
#include <string>

namespace orvo {

// What the accelerated renderer's OpenGL turned out to be on a display, when it was a rasteriser
// on the processor: remembered for a day, so that later starts there go straight to the software
// renderer instead of loading OpenGL (a tenth of a second and some 60 MiB on llvmpipe) only to ask.
// A day, so that a graphics driver installed meanwhile is found by the next day's start.
class RendererVerdict {
public:
    static constexpr std::chrono::hours kTrustedFor{24};

    explicit RendererVerdict(std::filesystem::path file) : file_(std::move(file)) {}

    // The rasteriser remembered for this display; empty when none is, when it was remembered more
    // than a day ago, or when the file is not such a note (then `problem` names the file and line).
    std::string rememberedRasteriser(const std::string& display, std::string& problem) const;
    // False when the note cannot be written.
    bool remember(const std::string& display, const std::string& glRenderer) const;
    void forget() const;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

} // namespace orvo
