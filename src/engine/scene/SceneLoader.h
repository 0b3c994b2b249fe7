#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace orvo {

class Scene;

// A scene that cannot be built. The message names the scene, the object path and the field.
class SceneLoadError : public std::runtime_error {
public:
    SceneLoadError(const std::string& scene, const std::string& object, const std::string& field,
                   const std::string& problem);
    std::string scene, object, field, problem;
};

// Builds a scene from its JSON text: objects, children, components with their fields,
// references to objects and components, event bindings and templates.
// The returned scene is built but not woken: call Scene::finishBuilding() to wake it.
class SceneLoader {
public:
    static std::unique_ptr<Scene> build(const std::string& sceneName, const std::string& jsonText);
};

} // namespace orvo
