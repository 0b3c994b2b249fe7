#pragma once
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace orvo {

class Picture;

// Each SVG picture rasterised small at build time (at most kLongestSide pixels on its longer side,
// keeping its shape), so a window can draw it scaled up at once while the full picture is still
// being made. A file is `<folder>/<name>.rgba` in the picture cache's format, made from the SVG's
// bytes: one made from other contents (an older picture) or otherwise damaged is refused by name
// and byte. Off until a folder is given (headless runs, tests, the browser).
class SmallPictures {
public:
    static constexpr int kLongestSide = 64;

    static void useFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();
    // Where the build puts them: beside the resource folder, as `small-pictures`.
    static std::filesystem::path besideResources(const std::filesystem::path& resourceRoot);

    // The file of the picture of this name.
    static std::filesystem::path fileFor(const std::string& name);
    // The small picture of `picture`, RGBA32, for the caller to free; nullptr when there is none,
    // with why in `problem` when there is a file but it is not that picture's.
    static SDL_Surface* read(const Picture& picture, std::string& problem);

    // The size a picture of w x h is made at: its longer side kLongestSide, never grown.
    static std::pair<int, int> sizeFor(int w, int h);
};

} // namespace orvo
