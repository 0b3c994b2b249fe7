// orvo-smallpics: rasterises every SVG picture of the built resources small (SmallPictures), with
// the game's own rasteriser, so the window's first frame can show each picture scaled up while the
// full one is made. A file already made from the same SVG bytes is kept; files of pictures that
// are gone are removed. See tools/CMakeLists.txt.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/resources/Picture.h"
#include "engine/resources/PictureDiskCache.h"
#include "engine/resources/SmallPictures.h"

namespace fs = std::filesystem;
using namespace orvo;

namespace {

constexpr const char* kMarker = "small-pictures.txt";

// Makes the small picture of one SVG unless one made from the same bytes is there; false with why.
bool makeSmall(const Picture& picture, bool& made, std::string& problem) {
    made = false;
    if (picture.width() <= 0) {
        problem = "picture '" + picture.name() + "' cannot be read from " + picture.file().string();
        return false;
    }
    std::string refused;
    if (SDL_Surface* kept = SmallPictures::read(picture, refused)) {
        SDL_FreeSurface(kept);
        return true;
    }
    const auto [w, h] = SmallPictures::sizeFor(picture.width(), picture.height());
    SDL_Surface* s = picture.rasterised(w, h, problem);
    if (!s) {
        problem = "picture '" + picture.name() + "' " + problem;
        return false;
    }
    const fs::path file = SmallPictures::fileFor(picture.name());
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const bool written = PictureDiskCache::writeFile(file, picture.contentHash(), *s, problem);
    SDL_FreeSurface(s);
    made = written;
    return written;
}

// A folder that is not there, empty, or one this program made: it removes files there.
bool ours(const fs::path& out) {
    std::error_code ec;
    return !fs::exists(out, ec) || fs::is_empty(out, ec) || fs::exists(out / kMarker, ec);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], "--resources") != 0 || std::strcmp(argv[3], "--out") != 0) {
        std::fprintf(stderr, "usage: orvo-smallpics --resources DIR --out DIR\n");
        return 2;
    }
    const fs::path resources = argv[2], out = argv[4];
    if (!ours(out)) {
        std::fprintf(stderr, "orvo-smallpics: error: %s exists and was not made by orvo-smallpics; refusing to write into it\n",
                     out.string().c_str());
        return 1;
    }
    Debug::setSink([](LogLevel, std::string_view line) {
        std::fprintf(stderr, "orvo-smallpics: %.*s\n", static_cast<int>(line.size()), line.data());
    });
    SmallPictures::useFolder(out);
    std::error_code ec;
    fs::create_directories(out, ec);
    std::ofstream(out / kMarker) << "made by orvo-smallpics from " << resources.string() << "\n";

    std::vector<std::unique_ptr<Picture>> pictures;
    for (auto it = fs::recursive_directory_iterator(resources, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".svg") continue;
        std::string name = fs::relative(it->path(), resources).replace_extension().generic_string();
        pictures.push_back(std::make_unique<Picture>(std::move(name), it->path()));
        pictures.back()->width();  // the header is read here, before the threads share the picture
    }
    if (ec) {
        std::fprintf(stderr, "orvo-smallpics: error: %s cannot be listed: %s\n", resources.string().c_str(),
                     ec.message().c_str());
        return 1;
    }

    std::atomic<std::size_t> next{0}, made{0};
    std::mutex lock;
    std::vector<std::string> problems;
    auto work = [&] {
        for (std::size_t i = next++; i < pictures.size(); i = next++) {
            bool fresh = false;
            std::string problem;
            if (!makeSmall(*pictures[i], fresh, problem)) {
                const std::lock_guard<std::mutex> held(lock);
                problems.push_back(problem);
            }
            if (fresh) ++made;
        }
    };
    std::vector<std::thread> threads;
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    for (const std::string& p : problems) std::fprintf(stderr, "orvo-smallpics: error: %s\n", p.c_str());
    if (!problems.empty()) return 1;

    // Files of pictures that are no longer there go.
    std::set<fs::path> wanted;
    for (const auto& p : pictures) wanted.insert(SmallPictures::fileFor(p->name()).lexically_normal());
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(out, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().filename() != kMarker && !wanted.contains(it->path().lexically_normal()))
            stale.push_back(it->path());
    for (const fs::path& p : stale) fs::remove(p, ec);
    std::printf("orvo-smallpics: %zu pictures, %zu made, %zu removed\n", pictures.size(), made.load(), stale.size());
    return 0;
}
