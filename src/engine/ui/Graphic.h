#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace orvo {

// Something drawn on a canvas: a colour, and whether it catches the pointer.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    // Runtime tint laid over the colour by a control (a pressed or disabled button); not scene data.
    Color tint;
    Color drawnColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
};

} // namespace orvo
