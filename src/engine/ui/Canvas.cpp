/*
 * Fits the reference space to a screen and converts points both ways, flipping y between the two.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {

Letterbox Letterbox::fit(Vec2 screen) {
    Letterbox l;
    if (screen.x <= 0.f || screen.y <= 0.f) return l;
    // A 2400x1080 screen gives width 2400 and scale 1. A 1024x768 one gives 1440, raised to 1920,
    // so scale is 0.533 and bars of 96 pixels lie above and below.
    l.width = std::max(kWidth, kHeight * screen.x / screen.y);
    if (l.width > kWidth) {  // the screen's own shape: no bars
        l.scale = screen.y / kHeight;
        return l;
    }
    l.scale = std::min(screen.x / kWidth, screen.y / kHeight);
    l.offset = {(screen.x - kWidth * l.scale) * 0.5f, (screen.y - kHeight * l.scale) * 0.5f};
    return l;
}

Vec2 Letterbox::toReference(Vec2 s) const {
    return {(s.x - offset.x) / scale, kHeight - (s.y - offset.y) / scale};
}

Vec2 Letterbox::toScreen(Vec2 r) const { return {offset.x + r.x * scale, offset.y + (kHeight - r.y) * scale}; }

void Canvas::describe(Fields& f) { f.field("sortingOrder", sortingOrder); }

Rect Canvas::referenceRect() { return Letterbox::fit(Input::screenSize()).area(); }

} // namespace orvo
