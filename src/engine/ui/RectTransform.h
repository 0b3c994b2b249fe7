#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace orvo {

// Placement of a UI object inside its parent's rectangle. Anchors are fractions of the parent
// (0,0 lower-left, 1,1 upper-right); when both anchors meet the object keeps sizeDelta as its size,
// when they spread it stretches with the parent and sizeDelta is added. The object's own
// localPosition, rotation and scale apply on top, about the pivot, so animations can move it.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100.f, 100.f};

    void describe(Fields& f) override;

    // Fixed-size placement at one anchor.
    void place(Vec2 anchor, Vec2 position, Vec2 size) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        sizeDelta = size;
    }
    // Fills the parent, inset by the given margins.
    void stretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f) {
        anchorMin = {0.f, 0.f};
        anchorMax = {1.f, 1.f};
        pivot = {0.5f, 0.5f};
        anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
        sizeDelta = {-(left + right), -(bottom + top)};
    }
};

} // namespace orvo
