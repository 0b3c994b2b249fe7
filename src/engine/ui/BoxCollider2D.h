#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace orvo {

// A box around its object in world space that takes taps when no UI lies over the point.
// onTap is called as the finger lands. Among overlapping boxes the one whose object draws on top
// (higher sortingOrder of its SpriteRenderer or TextMesh, then later in the scene) takes the tap.
class BoxCollider2D : public Component, public PointerDownHandler {
public:
    Vec2 size{100.f, 100.f};  // world units, before the object's scale
    Vec2 offset{};
    Event onTap;

    void describe(Fields& f) override;

    bool containsWorldPoint(Vec2 world) const;
    // Drawing order of its object among the world's objects.
    int sortingOrder() const;
    void onPointerDown(const PointerEventData&) override { onTap.invoke(); }
};

} // namespace orvo
