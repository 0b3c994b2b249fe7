#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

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
//
// Scene text may come from outside the game, so everything is bounded before it is used: the text's
// size, its nesting, numbers, template chains and how much the templates may expand. Every problem is
// a SceneLoadError; nothing else leaves build().
class SceneLoader {
public:
    static constexpr std::size_t kMaxTextBytes = 8u << 20;
    // Levels of JSON nesting ('[' and '{'); an object's children take two.
    static constexpr int kMaxNesting = 64;
    // Templates that use templates.
    static constexpr int kMaxTemplateChain = 16;
    // JSON values copied out of templates into objects, over the whole scene.
    static constexpr std::size_t kMaxTemplateValues = 2u << 20;
    static constexpr std::size_t kMaxComponentsPerObject = 64;

    static std::unique_ptr<Scene> build(const std::string& sceneName, const std::string& jsonText);
    // The same from the text already parsed (by parseBoundedJson with kMaxNesting), for a caller
    // that builds one scene many times; textBytes is the text's size.
    static std::unique_ptr<Scene> build(const std::string& sceneName, const nlohmann::ordered_json& doc,
                                        std::size_t textBytes);
};

} // namespace orvo
