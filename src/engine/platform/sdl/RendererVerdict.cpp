/*
 * Keeps a three-line text note on disk through which one start tells the next what a display's
 * renderer was. Reading checks the file's age, then its format line, then the display; an empty
 * answer leaves the caller to ask OpenGL itself.
 */
#include "engine/platform/sdl/RendererVerdict.h"

#include <fstream>

namespace orvo {
namespace {
constexpr const char* kFirstLine = "orvo-renderer 1";
}

std::string RendererVerdict::rememberedRasteriser(const std::string& display, std::string& problem) const {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file_, ec);
    // A missing note sets ec and ends here with `problem` untouched, so a first start gives no
    // warning.
    if (ec || std::filesystem::file_time_type::clock::now() - written > kTrustedFor) return {};
    // Three lines: the format, the display, the OpenGL renderer string.
    std::ifstream in(file_);
    std::string lines[3];
    int got = 0;
    while (got < 3 && std::getline(in, lines[got])) ++got;
    const auto refuse = [&](int line, const std::string& why) {
        problem = file_.string() + ": line " + std::to_string(line) + ": " + why + "; the renderer is asked again";
        return std::string{};
    };
    if (got == 0 || lines[0] != kFirstLine) return refuse(1, std::string("not '") + kFirstLine + "'");
    if (got < 3 || lines[2].empty()) return refuse(got < 3 ? got + 1 : 3, "no renderer named");
    return lines[1] == display ? lines[2] : std::string{};
}

bool RendererVerdict::remember(const std::string& display, const std::string& glRenderer) const {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::trunc);
    out << kFirstLine << "\n" << display << "\n" << glRenderer << "\n";
    return static_cast<bool>(out);
}

void RendererVerdict::forget() const {
    std::error_code ec;
    std::filesystem::remove(file_, ec);
}

} // namespace orvo
