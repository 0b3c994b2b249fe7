#include "app/orvo/Options.h"

#include <cstdlib>
#include <string_view>

namespace orvo::app {

const char* usage() {
    return "usage: orvo [options]\n"
           "  --windowed | --fullscreen   window mode (default windowed)\n"
           "  --size WxH                  window size (default 1280x720)\n"
           "  --data-dir DIR              where the save file lives\n"
           "  --content DIR               scene data folder\n"
           "  --release FILE              release configuration\n"
           "  --scene NAME                first scene (default battle)\n"
           "  --headless                  run without a window\n"
           "  --frames N                  headless: frames to run (default 600)\n"
           "  --delta S                   headless: seconds per frame (default 1/60)\n"
           "  --seed N                    seed the random generator (default: device entropy)\n"
           "  --script FILE               headless: scripted input\n"
           "  --screenshot FILE.png       headless: draw the last frame into a picture\n"
           "  --help, --version\n";
}

namespace {
bool toInt(std::string_view text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const std::string s(text);
    out = std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0';
}
} // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        long n = 0;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--windowed") o.fullscreen = false;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--size") {
            auto v = value();
            if (!v) return std::nullopt;
            const auto x = v->find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !toInt(v->substr(0, x), w) || !toInt(v->substr(x + 1), h) || w < 64 ||
                h < 64) {
                error = "--size expects WxH, e.g. 1280x720";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!toInt(*v, n) || n < 0) {
                error = "--frames expects a whole number";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--delta") {
            auto v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            o.delta = std::strtof(v->c_str(), &end);
            if (!end || *end != '\0' || o.delta < 0.f || o.delta > 1.f) {
                error = "--delta expects seconds between 0 and 1";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!toInt(*v, n) || n < 0) {
                error = "--seed expects a whole number";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--scene") {
            auto v = value();
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--data-dir") {
            auto v = value();
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--content") {
            auto v = value();
            if (!v) return std::nullopt;
            o.contentDir = *v;
        } else if (a == "--release") {
            auto v = value();
            if (!v) return std::nullopt;
            o.releaseFile = *v;
        } else if (a == "--screenshot") {
            auto v = value();
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--script") {
            auto v = value();
            if (!v) return std::nullopt;
            o.script = *v;
        } else {
            error = "unknown option " + std::string(a);
            return std::nullopt;
        }
    }
    return o;
}

} // namespace orvo::app
