#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Geometry.h"

namespace orvo {

class GameObject;
class Graphic;
class RectTransform;
class Scene;

// What takes a pointer on a scene's canvases, from a list of the canvas elements laid out once and
// kept until the UI changes: an object activated, hidden, added or removed, a component added,
// enabled or disabled (the scene's structure revision), an element moved, turned, scaled or
// resized, a graphic that starts or stops catching the pointer, a canvas's order, the screen's
// shape or its density. A pointer event then costs a pass over the list instead of a walk of the
// UI tree that lays it out and asks every component what it is.
//
// The answer is the walk's: the last drawn element that catches the pointer and holds the point; a
// small control also takes taps around itself (its tap area), so a tap that lands on no control of
// its own goes to the nearest control drawn above what it landed on whose tap area holds it.
class UiHits {
public:
    // The element at the reference point for a screen laid out as the letterbox says, or null.
    GameObject* hit(const Scene& scene, Vec2 reference, const Letterbox& box);
    // The same answer found by walking the UI tree, as every event did before the list was kept.
    static GameObject* walk(const Scene& scene, Vec2 reference, const Letterbox& box);
    // How many times the list has been made.
    std::int64_t builds() const { return builds_; }

private:
    struct Element {
        GameObject* object = nullptr;
        Affine2 fromCanvas;  // the inverse of its map to the canvas
        bool placed = false;  // the map has an inverse
        Rect rect;
        float unitScale = 1.f;
        bool catches = false;  // a live graphic of it catches the pointer
        bool pressed = false;  // it or a parent takes down or click
        bool tapTarget = false;
    };
    // One element's inputs to the layout, as they were when the list was made.
    struct Placement {
        GameObject* object = nullptr;
        const RectTransform* rect = nullptr;
        float values[15] = {};
    };
    static void read(const Placement& p, float out[15]);

    bool current(const Scene& scene, const Letterbox& box) const;
    void build(const Scene& scene, const Letterbox& box);

    std::vector<Element> elements_;
    std::vector<Placement> placements_;
    std::vector<std::pair<const Graphic*, bool>> graphics_;  // and whether each caught the pointer
    std::vector<std::pair<const Canvas*, int>> canvases_;    // and their sortingOrder
    const Scene* scene_ = nullptr;
    std::uint64_t revision_ = 0;
    float width_ = 0.f, scale_ = 0.f, density_ = 0.f;
    std::int64_t builds_ = 0;
};

} // namespace orvo
