#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

// One scene as it goes into a package: its path (the name SceneManager loads it by) and its JSON text.
struct PackedScene {
    std::string path;
    std::string text;
};

// A scene package: a small container of scenes, each compressed on its own (layout in
// tools/pack/README.md). Reading checks every size, count and length against the limits below
// before it allocates or inflates anything.
class ScenePackage {
public:
    static constexpr char kMagic[4] = {'O', 'P', 'K', 'G'};
    static constexpr std::uint32_t kFormatVersion = 1;
    static constexpr std::size_t kMaxPackageBytes = 16u << 20;
    static constexpr std::size_t kMaxScenes = 64;
    static constexpr std::size_t kMaxPathBytes = 255;
    static constexpr std::size_t kMaxSceneBytes = 8u << 20;  // the scene loader's own limit
    static constexpr std::size_t kMaxTotalSceneBytes = 32u << 20;

    // Parses package bytes; on failure returns nothing and sets `error` to the problem and its byte
    // offset, prefixed by `origin` (a file name or address).
    static std::optional<ScenePackage> parse(std::string_view bytes, const std::string& origin, std::string& error);

    // Builds package bytes. Refuses (returns nothing, sets `error`) what parse would refuse.
    static std::optional<std::string> write(const std::vector<PackedScene>& scenes, std::string& error);

    // A path the container accepts: letters, digits, '_', '-', '.' and '/' between non-empty parts,
    // no "." or ".." part.
    static bool isValidPath(std::string_view path);

    // Scene paths in package order; the first is the one a package is opened with.
    const std::vector<std::string>& scenePaths() const { return paths_; }
    const std::string* sceneText(std::string_view path) const;

private:
    std::vector<std::string> paths_;
    std::vector<std::string> texts_;
};

// zlib's CRC-32 of a whole byte string.
std::uint32_t crc32Of(std::string_view bytes);

} // namespace orvo
