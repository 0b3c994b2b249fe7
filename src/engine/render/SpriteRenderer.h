#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace orvo {

// A picture in the world, centred on its object. size is in world units; 0 on an axis takes the
// picture's own size there. Higher sortingOrder draws later, on top; ties keep scene order.
class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    Vec2 size{};

    void describe(Fields& f) override;
};

} // namespace orvo
