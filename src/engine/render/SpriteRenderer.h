#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace orvo {

// A picture in the world, centred on its object. size is in world units; 0 on an axis takes the
// picture's own size there. Higher sortingOrder draws later, on top; ties keep scene order.
// keepReady: the picture is shown again and again (a scenery), so the renderer makes it ready at its
// drawn size while its object is hidden too, and keeps it.
class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    Vec2 size{};
    bool keepReady = false;

    void describe(Fields& f) override;
};

} // namespace orvo
