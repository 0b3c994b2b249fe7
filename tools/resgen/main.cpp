// orvo-resgen: builds the game's named resources (pictures, sounds, music, videos) from the
// sources in content/art and content/sounds. See tools/CMakeLists.txt.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "Files.h"
#include "Manifest.h"
#include "Pictures.h"
#include "Sounds.h"

namespace fs = std::filesystem;
using namespace orvo::resgen;

namespace {

struct Args {
    fs::path art, sounds, out;
};

// Reads flags in pairs; a repeated flag keeps its last value. The loop stops before a flag that
// has no value, so the parity test at the end has to reject it: three full pairs give argc 7, and
// one stray word more makes it 8.
bool parseArgs(int argc, char** argv, Args& args) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--art") args.art = argv[i + 1];
        else if (flag == "--sounds") args.sounds = argv[i + 1];
        else if (flag == "--out") args.out = argv[i + 1];
        else return false;
    }
    return !args.art.empty() && !args.sounds.empty() && !args.out.empty() && argc % 2 == 1;
}

// The step deletes stale files in its folder, so it must never be pointed at a folder it did not make.
void checkOutputFolder(const fs::path& out) {
    // A missing or empty folder holds nothing that could be lost.
    if (!fs::exists(out)) return;
    if (fs::is_directory(out) && fs::is_empty(out)) return;
    const fs::path manifest = out / "manifest.json";
    if (fs::exists(manifest)) {
        try {
            // A manifest without a generator yields the empty default and does not match. One that
            // is malformed or not an object throws, and the catch lets it fall through to the
            // refusal.
            if (nlohmann::json::parse(readText(manifest)).value("generator", "") == "orvo-resgen") return;
        } catch (const nlohmann::json::exception&) {
        }
    }
    throw Error(out.string() + " exists and was not made by orvo-resgen; refusing to write into it");
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parseArgs(argc, argv, args)) {
        std::fprintf(stderr, "usage: orvo-resgen --art DIR --sounds DIR --out DIR\n");
        return 2;
    }
    const auto began = std::chrono::steady_clock::now();
    try {
        // Must come before the builders, which write into this folder; a refusal leaves it
        // untouched.
        checkOutputFolder(args.out);
        fs::create_directories(args.out);
        Manifest manifest;
        Pictures(args.art).build(args.out, manifest);
        buildSounds(args.sounds, args.out, manifest);
        // Both builders share this manifest, so it is written after they return. If either throws,
        // this write is skipped and the program exits with 1.
        manifest.write(args.out);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("orvo-resgen: %zu pictures, %zu sounds, %zu videos in %.2f s\n", manifest.count("picture"),
                    manifest.count("sound"), manifest.count("video"), seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvo-resgen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
