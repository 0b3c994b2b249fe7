#pragma once
// Small builders for UI scenes made in code.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace orvo::test {

struct UiScene {
    std::unique_ptr<Scene> owned = std::make_unique<Scene>("ui");
    Scene& scene = *owned;
    GameObject& canvas = [this]() -> GameObject& {
        GameObject& c = scene.createObject("canvas");
        c.addComponent<Canvas>();
        return c;
    }();

    EventSystem& addEventSystem() { return scene.createObject("events").addComponent<EventSystem>(); }

    // An object whose lower-left corner sits at (x, y) of its parent, in reference units.
    static GameObject& box(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        GameObject& o = parent.addChild(name);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.f, 0.f};
        rt.pivot = {0.f, 0.f};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        return o;
    }
    static Image& image(GameObject& parent, const std::string& name, float x, float y, float w, float h,
                        Color color = {}) {
        Image& i = box(parent, name, x, y, w, h).addComponent<Image>();
        i.color = color;
        return i;
    }
};

// Screen pixels of a reference point on a 1920x1080 screen.
inline Vec2 screenOf(float x, float y) { return {x, 1080.f - y}; }

} // namespace orvo::test
