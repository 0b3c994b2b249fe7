#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Geometry.h"

namespace orvo {

// The UI is laid out in a reference space 1080 units tall. Up to 16:9 it is 1920 wide and shown
// letterboxed: scaled uniformly to fit the screen and centred, with bars on the longer side. A wider
// screen widens it to the screen's own shape, so it fills the screen: what is anchored to a side
// moves out to that edge and the rest keeps its 1920x1080 layout about the middle.
struct Letterbox {
    static constexpr float kWidth = 1920.f;  // the width up to 16:9
    static constexpr float kHeight = 1080.f;

    float width = kWidth;  // the reference width on this screen
    float scale = 1.f;
    Vec2 offset{};  // screen pixels from the top-left corner to the reference area

    static Letterbox fit(Vec2 screenPixels);
    // Screen pixels (origin top-left, y down) to reference units (origin bottom-left, y up).
    Vec2 toReference(Vec2 screen) const;
    Vec2 toScreen(Vec2 reference) const;
    // The whole reference area, in reference units.
    Rect area() const { return {0.f, 0.f, width, kHeight}; }
    // The reference area on the screen, in pixels (x, y is its top-left corner here).
    Rect viewport() const { return {offset.x, offset.y, width * scale, kHeight * scale}; }
};

// Root of a UI tree. Canvases draw after the world, lower sortingOrder first; within one canvas
// objects draw in hierarchy order, so the last drawn is the topmost for the pointer too.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    void describe(Fields& f) override;
    // The reference area on the input's screen (Input::screenSize), where pointers are laid out.
    static Rect referenceRect();
};

} // namespace orvo
