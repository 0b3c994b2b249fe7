// Scene text: build() either returns a scene or throws SceneLoadError naming the scene, nothing else.
#include "FuzzTargets.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace orvo::fuzz {

std::string sceneLoader(std::string_view bytes) {
    try {
        auto scene = SceneLoader::build("fuzz", std::string(bytes));
        if (!scene) return "build returned no scene and no error";
    } catch (const SceneLoadError& e) {
        if (std::string_view(e.what()).find("fuzz") == std::string_view::npos)
            return std::string("the load error does not name the scene: ") + e.what();
    }
    return {};
}

} // namespace orvo::fuzz
