/*
 * Turns the command line into an Options value, or into a one-sentence error for the program to
 * print before it stops. parseOptions walks the arguments once: switches go through takeSwitch,
 * options with a value through takeValue, which checks and stores them one at a time. The names it
 * met are kept in a set, because a clash between two options can only be judged once the whole
 * line has been read. After the loop come the checks on combinations, then on paths, then on the
 * release file, and the first failure ends the parse with the half-filled Options thrown away.
 */
#include "app/orvo/Options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "engine/net/Release.h"

namespace orvo::app {

const char* usage() {
    return "usage: orvo [options]   (each option also as --name=value)\n"
           "  --windowed | --fullscreen   window mode (default windowed)\n"
           "  --size WxH                  window size, or headless picture size (default 1280x720)\n"
           "  --data-dir DIR              where the save file lives\n"
           "  --content DIR               scene data folder\n"
           "  --resources DIR             pictures, sounds and videos folder (default: the build's)\n"
           "  --release FILE              release configuration: package addresses, ad ids, sponsor pages\n"
           "  --scene NAME                first scene (default landing); a packaged scene is\n"
           "                              opened after its packages are fetched\n"
           "  --headless                  run without a window\n"
           "  --renderer software|accelerated\n"
           "                              how the window draws (default: software when the\n"
           "                              graphics card only draws on the processor, else accelerated)\n"
           "  --frames N                  headless: frames to run (default 600)\n"
           "  --delta S                   headless: seconds per frame (default 1/60)\n"
           "  --seed N                    seed the random generator (default: device entropy)\n"
           "  --script FILE               headless: scripted input, one 'FRAME ACTION [X Y]' a line;\n"
           "                              X Y are points of the 1920x1080 reference canvas, whatever --size\n"
           "  --screenshot FILE.png       headless: draw the last frame into a picture of --size\n"
           "  --record FILE               write the run (seed, start, each frame's time, every input,\n"
           "                              the log and the save at the end) to FILE, in a window or headless\n"
           "  --replay FILE               play a recorded run back headless with the seed, scene and\n"
           "                              frames it holds, and say whether it ends as recorded\n"
           "  --watch FILE                play a recording, or a shared run's link (the address or\n"
           "                              its '#run=' part), in the window or headless, with the\n"
           "                              save kept in memory, and say whether it ends as recorded\n"
           "  --no-vibration              no vibration this run, whatever the stored switch says\n"
           "  --reduce-flashing           calmer lightning and flashes this run (at most 3 a second,\n"
           "                              half their contrast), whatever the stored switch says\n"
           "  --export-save FILE          write the player's whole state to a JSON file, then end\n"
           "  --import-save FILE          bring a state written by --export-save back (the current\n"
           "                              one is kept beside the save file first), then end\n"
           "  --help, --version\n";
}

namespace {

// A whole number within [low, high], nothing before or after it.
bool toInt(std::string_view text, long long& out, long long low, long long high) {
    // Without this test an empty text would pass as 0 wherever low allows it: strtoll reads
    // nothing, returns 0 and leaves end on the terminating zero.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll needs a zero-terminated string, which a string_view does not promise, hence the
    // copy.
    const std::string s(text);
    // strtoll sets errno on overflow but never clears it, so an older error would make a good
    // number look bad.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    // "12a" stops at the 'a' and is refused; a number too big for long long is caught by errno.
    // out is written even on failure, so callers may use it only after true.
    return end && *end == '\0' && errno == 0 && out >= low && out <= high;
}

// Largest width or height --size accepts. It is a long long to match toInt's bounds, and small
// enough that the later casts to int lose nothing.
constexpr long long kMaxSide = 16384;
constexpr float kMaxDelta = 1.f;

bool parseSize(const std::string& v, Options& o, std::string& error) {
    const auto x = v.find('x');
    long long w = 0, h = 0;
    // The first 'x' splits the text: "1280x720" gives "1280" and "720", while "800x600x2" leaves
    // "600x2" for the height and is refused. A capital X is not a separator.
    if (x == std::string::npos || !toInt(v.substr(0, x), w, 64, kMaxSide) || !toInt(v.substr(x + 1), h, 64, kMaxSide)) {
        error = "--size expects WxH of 64 to " + std::to_string(kMaxSide) + " pixels a side, e.g. 1280x720";
        return false;
    }
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    return true;
}

bool parseDelta(const std::string& v, Options& o, std::string& error) {
    char* end = nullptr;
    // Only a plain number is read, not a fraction: "1/60" stops at the slash and is refused, while
    // "0.0166" passes. A value too large for a float comes back as infinity and fails the isfinite
    // test below.
    const float d = std::strtof(v.c_str(), &end);
    // A frame always moves time forward, by at most a second: NaN, infinities, zero and negative
    // steps would stall or break every timer of the game.
    if (v.empty() || !end || *end != '\0' || !std::isfinite(d) || !(d > 0.f) || d > kMaxDelta) {
        error = "--delta expects seconds above 0 and at most 1, not '" + v + "'";
        return false;
    }
    o.delta = d;
    return true;
}

// Options that take a value, and what they do with it.
bool takeValue(std::string_view name, const std::string& v, Options& o, std::string& error) {
    long long n = 0;
    if (name == "--size") return parseSize(v, o, error);
    if (name == "--delta") return parseDelta(v, o, error);
    if (name == "--frames") {
        // 0 is allowed and makes the headless loop run no frame at all; the upper bound keeps the
        // cast to int exact.
        if (!toInt(v, n, 0, INT_MAX)) {
            error = "--frames expects a whole number from 0 to " + std::to_string(INT_MAX);
            return false;
        }
        o.frames = static_cast<int>(n);
    } else if (name == "--seed") {
        // The bound is the largest 32-bit unsigned value, so the cast below cannot wrap. Seed 0 is
        // a real choice: the optional tells it apart from no seed, for which main draws one from
        // entropy.
        if (!toInt(v, n, 0, 4294967295LL)) {
            error = "--seed expects a whole number from 0 to 4294967295";
            return false;
        }
        o.seed = static_cast<unsigned>(n);
    } else if (name == "--scene") {
        o.scene = v;
        // Set even for "--scene landing", so a scene that was asked for can be told from the
        // default of the same name.
        o.sceneChosen = true;
    } else if (name == "--data-dir") o.dataDir = v;
    else if (name == "--content") o.contentDir = v;
    else if (name == "--resources") o.resourceDir = v;
    else if (name == "--release") o.releaseFile = v;
    else if (name == "--screenshot") o.screenshot = v;
    else if (name == "--script") o.script = v;
    else if (name == "--export-save") o.exportSave = v;
    else if (name == "--import-save") o.importSave = v;
    else if (name == "--record") o.record = v;
    else if (name == "--replay") o.replay = v;
    else if (name == "--watch") o.watch = v;
    else if (name == "--renderer") {
        // Checked here because windowOptions in main.cpp turns any other text into the automatic
        // choice without complaint, so a misspelt name would go unnoticed.
        if (v != "software" && v != "accelerated") {
            error = "--renderer expects software or accelerated, not '" + v + "'";
            return false;
        }
        o.renderer = v;
    }
    // Catches "--scene=" and the like. An empty string in Options means the option was not given,
    // so accepting one would silently drop what the player typed.
    if (v.empty()) {
        error = std::string(name) + " needs a value";
        return false;
    }
    return true;
}

// This table and the next decide which names exist and whether they take a value; takeSwitch and
// takeValue decide what they do. A new option must go into both places: missing from the tables it
// is refused as unknown, missing from the functions it is accepted without effect.
constexpr std::string_view kSwitches[] = {"--help", "-h", "--version", "--headless", "--windowed", "--fullscreen",
                                          "--no-vibration", "--reduce-flashing"};
constexpr std::string_view kValueOptions[] = {"--size",    "--delta",   "--frames",     "--seed",
                                              "--scene",   "--data-dir", "--content",   "--resources",
                                              "--release", "--screenshot", "--script", "--export-save",
                                              "--import-save", "--record",  "--replay",  "--watch",
                                              "--renderer"};

bool isSwitch(std::string_view name) {
    for (auto s : kSwitches)
        if (s == name) return true;
    return false;
}
bool isValueOption(std::string_view name) {
    for (auto s : kValueOptions)
        if (s == name) return true;
    return false;
}

// --windowed is the default: it only counts against --fullscreen.
void takeSwitch(std::string_view name, Options& o) {
    if (name == "--help" || name == "-h") o.help = true;
    else if (name == "--version") o.version = true;
    else if (name == "--headless") o.headless = true;
    else if (name == "--fullscreen") o.fullscreen = true;
    else if (name == "--no-vibration") o.noVibration = true;
    else if (name == "--reduce-flashing") o.reduceFlashing = true;
}

// A replay takes its seed, scene, frames, input and saved state from its file, and a recording
// is of a run that plays: neither goes with options that would set those another way.
bool checkCombinations(const std::set<std::string_view>& given, std::string& error) {
    // Each clashing pair stands here once, under either of its two names, since both are looked up
    // in the same set. The message follows the table's order, not the player's: "--replay a
    // --record b" is reported as "--record and --replay".
    const struct {
        const char* option;
        std::vector<const char*> against;
    } rules[] = {{"--windowed", {"--fullscreen"}},
                 {"--export-save", {"--import-save", "--record"}},
                 {"--import-save", {"--record"}},
                 {"--record", {"--replay", "--watch"}},
                 {"--watch", {"--replay", "--script", "--seed", "--scene", "--frames", "--delta", "--data-dir",
                              "--export-save", "--import-save"}},
                 {"--replay", {"--script", "--seed", "--scene", "--frames", "--delta", "--data-dir", "--export-save",
                               "--import-save", "--windowed", "--fullscreen"}}};
    for (const auto& rule : rules) {
        if (!given.count(rule.option)) continue;
        for (const char* other : rule.against)
            if (given.count(other)) {
                error = std::string(rule.option) + " and " + other + " cannot be used together";
                return false;
            }
    }
    return true;
}

bool checkPaths(const Options& o, std::string& error) {
    namespace fs = std::filesystem;
    // The error_code overloads report trouble by returning false instead of throwing, so a path
    // that cannot be examined is refused like a missing one.
    std::error_code ec;
    const struct {
        const char* option;
        const std::string& path;
        bool folder;
    } paths[] = {{"--release", o.releaseFile, false}, {"--script", o.script, false},
                 {"--import-save", o.importSave, false}, {"--replay", o.replay, false},
                 {"--watch", o.watch, false},
                 {"--content", o.contentDir, true},
                 {"--resources", o.resourceDir, true}};
    for (const auto& p : paths) {
        // Empty means not given, as takeValue lets no empty value through.
        if (p.path.empty()) continue;
        // A file may be a pipe (a script given as <(...)); it must only not be a folder.
        const bool ok = p.folder ? fs::is_directory(p.path, ec) : fs::exists(p.path, ec) && !fs::is_directory(p.path, ec);
        if (!ok) {
            error = std::string(p.option) + ": no such " + (p.folder ? "folder " : "file ") + p.path;
            return false;
        }
    }
    return true;
}

// A release named on the command line is read at once, so one that cannot be read stops the run as
// any bad flag does, before anything is written; the build's own release is left to the landing.
bool checkRelease(const Options& o, std::string& error) {
    // The release loaded here is only a test and is dropped; installRelease in main.cpp reads the
    // file again when the game starts.
    if (o.releaseFile.empty() || Release::load(o.releaseFile, error)) return true;
    error = "--release: " + error;
    return false;
}

} // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    // The views point into argv, which outlives this call. A repeated option is held once here,
    // while in Options its last value wins.
    std::set<std::string_view> given;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto eq = arg.find('=');
        // Without a '=' eq is npos, and substr then yields the whole argument.
        const std::string_view name = arg.substr(0, eq);
        const bool inline_ = eq != std::string_view::npos;
        if (isSwitch(name) || isValueOption(name)) given.insert(name);
        if (isSwitch(name)) {
            if (inline_) {
                error = std::string(name) + " takes no value";
                return std::nullopt;
            }
            takeSwitch(name, o);
            continue;
        }
        if (!isValueOption(name)) {
            error = "unknown option " + std::string(name);
            return std::nullopt;
        }
        // A following argument that starts with "--" is taken as the next option, so "--scene
        // --headless" reports a missing value. A single dash passes: "--seed -5" reaches the range
        // check and gets its message. A value that does begin with "--" can be given in the '='
        // form.
        if (!inline_ && (i + 1 >= argc || std::string_view(argv[i + 1]).substr(0, 2) == "--")) {
            error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        // Only the first '=' splits, so later ones stay in the value. The separate form moves i
        // on, so that the loop does not read the value as an option.
        const std::string value = inline_ ? std::string(arg.substr(eq + 1)) : std::string(argv[++i]);
        if (!takeValue(name, value, o, error)) return std::nullopt;
    }
    // Clashes are found before the disk is touched, and a missing release file is reported by
    // checkPaths before checkRelease tries to load it.
    if (!checkCombinations(given, error) || !checkPaths(o, error) || !checkRelease(o, error)) return std::nullopt;
    // main.cpp reads headless to choose the log's stream and whether the player's files are used,
    // so a replay must carry it even when --headless was not typed.
    if (!o.replay.empty()) o.headless = true;
    return o;
}

// Ends with its own newline because main prints it directly after the error line.
const char* tryHelp() { return "Try 'orvo --help'.\n"; }

} // namespace orvo::app
