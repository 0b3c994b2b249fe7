#include "engine/resources/SmallPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SDL.h>

#include "engine/resources/Picture.h"
#include "engine/resources/PictureDiskCache.h"

namespace orvo {
namespace {

std::filesystem::path& smallFolder() {
    static std::filesystem::path folder;
    return folder;
}

} // namespace

void SmallPictures::useFolder(std::filesystem::path folder) { smallFolder() = std::move(folder); }
const std::filesystem::path& SmallPictures::folder() { return smallFolder(); }

std::filesystem::path SmallPictures::besideResources(const std::filesystem::path& resourceRoot) {
    std::filesystem::path root = resourceRoot.lexically_normal();
    if (root.filename().empty()) root = root.parent_path();  // "resources/" names the folder too
    return root.parent_path() / "small-pictures";
}

std::filesystem::path SmallPictures::fileFor(const std::string& name) {
    std::filesystem::path file = smallFolder() / name;
    file += ".rgba";
    return file;
}

std::pair<int, int> SmallPictures::sizeFor(int w, int h) {
    const int longer = std::max(w, h);
    if (longer <= kLongestSide) return {std::max(w, 1), std::max(h, 1)};
    const double k = static_cast<double>(kLongestSide) / longer;
    return {std::max(1, static_cast<int>(std::lround(w * k))), std::max(1, static_cast<int>(std::lround(h * k)))};
}

SDL_Surface* SmallPictures::read(const Picture& picture, std::string& problem) {
    if (smallFolder().empty() || !picture.isSvg() || picture.width() <= 0) return nullptr;
    const std::filesystem::path file = fileFor(picture.name());
    SDL_Surface* s = PictureDiskCache::readFile(file, picture.contentHash(), problem);
    // The rasteriser fits the picture inside sizeFor's box, rounding its own way: one side meets
    // the box, neither is more than a pixel beyond it, and the shape is the box's within a few
    // pixels (a thin bar of 64x6 may come as 60x6).
    const auto [w, h] = sizeFor(picture.width(), picture.height());
    const bool fits = s && s->w <= w + 1 && s->h <= h + 1 && (std::abs(s->w - w) <= 1 || std::abs(s->h - h) <= 1) &&
                      std::abs(s->w * h - s->h * w) <= 2 * std::max(w, h);
    if (!s || fits) return s;
    problem = "small picture file " + file.string() + " at byte 8: holds " + std::to_string(s->w) + "x" +
              std::to_string(s->h) + " pixels, not the " + std::to_string(w) + "x" + std::to_string(h) + " of '" +
              picture.name() + "'";
    SDL_FreeSurface(s);
    return nullptr;
}

} // namespace orvo
