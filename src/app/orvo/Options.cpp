#include "app/orvo/Options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace orvo::app {

const char* usage() {
    return "usage: orvo [options]\n"
           "  --windowed | --fullscreen   window mode (default windowed)\n"
           "  --size WxH                  window size (default 1280x720)\n"
           "  --data-dir DIR              where the save file lives\n"
           "  --content DIR               scene data folder\n"
           "  --resources DIR             pictures, sounds and videos folder (default: the build's)\n"
           "  --release FILE              release configuration: package addresses, ad ids, sponsor pages\n"
           "  --scene NAME                first scene (default landing); a packaged scene is\n"
           "                              opened after its packages are fetched\n"
           "  --headless                  run without a window\n"
           "  --frames N                  headless: frames to run (default 600)\n"
           "  --delta S                   headless: seconds per frame (default 1/60)\n"
           "  --seed N                    seed the random generator (default: device entropy)\n"
           "  --script FILE               headless: scripted input\n"
           "  --screenshot FILE.png       headless: draw the last frame into a picture\n"
           "  --export-save FILE          write the player's whole state to a JSON file, then end\n"
           "  --import-save FILE          bring a state written by --export-save back (the current\n"
           "                              one is kept beside the save file first), then end\n"
           "  --help, --version\n";
}

namespace {
// A whole number within [low, high], nothing before or after it.
bool toInt(std::string_view text, long& out, long low = LONG_MIN, long high = LONG_MAX) {
    if (text.empty()) return false;
    char* end = nullptr;
    const std::string s(text);
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0' && errno == 0 && out >= low && out <= high;
}

constexpr long kMaxSide = 16384;
constexpr float kMaxDelta = 1.f;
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
            if (x == std::string::npos || !toInt(v->substr(0, x), w, 64, kMaxSide) ||
                !toInt(v->substr(x + 1), h, 64, kMaxSide)) {
                error = "--size expects WxH of 64 to " + std::to_string(kMaxSide) + " pixels a side, e.g. 1280x720";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!toInt(*v, n, 0, INT_MAX)) {
                error = "--frames expects a whole number from 0 to " + std::to_string(INT_MAX);
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--delta") {
            auto v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            const float d = std::strtof(v->c_str(), &end);
            // A frame always moves time forward, by at most a second: NaN, infinities, zero and
            // negative steps would stall or break every timer of the game.
            if (v->empty() || !end || *end != '\0' || !std::isfinite(d) || !(d > 0.f) || d > kMaxDelta) {
                error = "--delta expects seconds above 0 and at most 1, not '" + *v + "'";
                return std::nullopt;
            }
            o.delta = d;
        } else if (a == "--seed") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!toInt(*v, n, 0, 4294967295L)) {
                error = "--seed expects a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--scene") {
            auto v = value();
            if (!v) return std::nullopt;
            o.scene = *v;
            o.sceneChosen = true;
        } else if (a == "--data-dir") {
            auto v = value();
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--content") {
            auto v = value();
            if (!v) return std::nullopt;
            o.contentDir = *v;
        } else if (a == "--resources") {
            auto v = value();
            if (!v) return std::nullopt;
            o.resourceDir = *v;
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
        } else if (a == "--export-save") {
            auto v = value();
            if (!v) return std::nullopt;
            o.exportSave = *v;
        } else if (a == "--import-save") {
            auto v = value();
            if (!v) return std::nullopt;
            o.importSave = *v;
        } else {
            error = "unknown option " + std::string(a);
            return std::nullopt;
        }
    }
    if (!o.exportSave.empty() && !o.importSave.empty()) {
        error = "--export-save and --import-save cannot be used together";
        return std::nullopt;
    }
    return o;
}

} // namespace orvo::app
