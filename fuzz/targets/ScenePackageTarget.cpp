// Package bytes from a download or the cache: scenes within the limits, or an error at a byte offset.
#include "FuzzTargets.h"

#include <vector>

#include "engine/net/ScenePackage.h"

namespace orvo::fuzz {

std::string scenePackage(std::string_view bytes) {
    const std::string origin = "fuzz.opk";
    std::string error;
    const auto package = ScenePackage::parse(bytes, origin, error);
    if (!package) return startsWith(error, origin + ": at byte ") ? std::string() : "the error names no file and place: " + error;
    if (package->scenePaths().size() > ScenePackage::kMaxScenes) return "more scenes than the limit";
    std::vector<PackedScene> scenes;
    for (const std::string& path : package->scenePaths()) {
        if (!ScenePackage::isValidPath(path)) return "accepted the path '" + path + "'";
        const std::string* text = package->sceneText(path);
        if (!text) return "a listed scene without text: " + path;
        if (text->size() > ScenePackage::kMaxSceneBytes) return "a scene over the limit: " + path;
        scenes.push_back({path, *text});
    }
    // What was read must be writable again and read back the same.
    const auto rewritten = ScenePackage::write(scenes, error);
    if (!rewritten) return "a package that was read cannot be written again: " + error;
    const auto again = ScenePackage::parse(*rewritten, origin, error);
    if (!again || again->scenePaths() != package->scenePaths()) return "a written package reads back differently";
    for (const std::string& path : package->scenePaths())
        if (*again->sceneText(path) != *package->sceneText(path)) return "scene '" + path + "' reads back differently";
    return {};
}

} // namespace orvo::fuzz
