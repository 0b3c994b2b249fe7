#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Geometry.h"

namespace orvo {

class Scene;

// Where one UI object lies: its rectangle in its own space (the pivot at the origin) and the map
// from that space to the canvas's reference space.
struct UiNode {
    GameObject* object = nullptr;
    Affine2 toCanvas;
    Rect rect;
};

class UiLayout {
public:
    // The outermost object with a Canvas above or at this one; null when it is not on a canvas.
    static GameObject* canvasRoot(const GameObject& object);
    // A root canvas spans the reference area it is laid out in: the drawn screen's for drawing, the
    // input's screen's (the default) for pointers.
    // Computes the node of any object on a canvas; false when it is not on one.
    static bool locate(GameObject& object, UiNode& out, const Rect& area = Canvas::referenceRect());
    // Every object of the canvas active in the hierarchy, in drawing order (parents first).
    static void collect(GameObject& canvasObject, std::vector<UiNode>& out, const Rect& area = Canvas::referenceRect());
    // Root canvases of the scene that are active and enabled, in drawing order.
    static std::vector<Canvas*> canvases(const Scene& scene);
    // A child's rectangle and map inside its parent's.
    static UiNode child(GameObject& object, const UiNode& parent);
};

} // namespace orvo
