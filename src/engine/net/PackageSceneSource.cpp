/*
 * Wraps a shared package in a lookup that copies out a scene's text, or gives nothing when package
 * or scene is missing.
 */
#include "engine/net/PackageSceneSource.h"

namespace orvo {

SceneSource packageSceneSource(std::shared_ptr<const ScenePackage> package) {
    return [package = std::move(package)](const std::string& sceneName) -> std::optional<std::string> {
        if (!package) return std::nullopt;
        if (const std::string* text = package->sceneText(sceneName)) return *text;
        return std::nullopt;
    };
}

} // namespace orvo
