// What the page's own checks ask the running game (tests/web drives a browser through them): the
// active scene, and where an object of it is shown. Both only read.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace {
std::string& answer() {
    static std::string text;
    return text;
}
} // namespace

extern "C" {

// The name of the active scene; "" before the first one.
EMSCRIPTEN_KEEPALIVE const char* orvo_active_scene() {
    const orvo::Scene* scene = orvo::SceneManager::activeScene();
    answer() = scene ? scene->name() : std::string();
    return answer().c_str();
}

// The centre of the UI object at `path` in the active scene as fractions of the screen ("x y",
// from the top-left corner), or "" while it is missing, hidden or not on a canvas.
EMSCRIPTEN_KEEPALIVE const char* orvo_locate(const char* path) {
    answer().clear();
    const orvo::Scene* scene = orvo::SceneManager::activeScene();
    orvo::GameObject* object = scene && path ? scene->find(path) : nullptr;
    orvo::UiNode node;
    if (!object || !object->activeInHierarchy() || !orvo::UiLayout::locate(*object, node)) return answer().c_str();
    const orvo::Vec2 screen = orvo::Input::screenSize();
    if (screen.x <= 0.f || screen.y <= 0.f) return answer().c_str();
    const orvo::Vec2 onScreen = orvo::Letterbox::fit(screen).toScreen(node.toCanvas.apply(node.rect.center()));
    char text[64];
    std::snprintf(text, sizeof text, "%.5f %.5f", static_cast<double>(onScreen.x / screen.x),
                  static_cast<double>(onScreen.y / screen.y));
    answer() = text;
    return answer().c_str();
}

} // extern "C"
