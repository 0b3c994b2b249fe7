#pragma once
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

namespace orvo::test {

// Looks objects and components up by path in whichever scene is active, for fixtures that follow
// the game from scene to scene. A missing one throws, so the test fails naming the path.
struct ActiveSceneLookup {
    static std::string activeName() {
        Scene* s = SceneManager::activeScene();
        return s ? s->name() : "";
    }
    static GameObject& object(const std::string& path) {
        Scene* s = SceneManager::activeScene();
        GameObject* o = s ? s->find(path) : nullptr;
        if (!o) throw std::runtime_error("scene '" + activeName() + "' has no object " + path);
        return *o;
    }
    template <class T> static T& at(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    static const std::string& text(const std::string& path) { return at<Text>(path).text; }
    static bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
};

} // namespace orvo::test
