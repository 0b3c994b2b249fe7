#pragma once
#include "engine/ui/Geometry.h"

namespace orvo {

// A rectangle of some space placed on the screen as one picture copy: a box of whole pixels,
// turned about its centre, showing a part of the picture. Drawing it this way instead of as two
// textured triangles is exact (no seam between the halves) and much faster in software.
struct ScreenCopy {
    int x = 0, y = 0, w = 0, h = 0;  // the box before turning, pixels, y down
    float angle = 0.f;               // degrees, clockwise on screen, about the box's centre
    bool flipX = false, flipY = false;
    // The part of the picture shown, as fractions of its width and height from its top-left
    // corner, measured in the picture as flipped: u0 <= u1, v0 <= v1.
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;

    bool empty() const { return w <= 0 || h <= 0; }
};

// Where the rectangle r of the space mapped by toScreen lands, showing the picture between
// uvMin and uvMax (fractions, v up; a reversed pair mirrors the picture). False when the map
// shears the rectangle into a shape no turned box can match; it then has to be drawn as triangles.
// The box's size is rounded on its own, so a picture that only moves keeps its pixel size.
bool placeOnScreen(const Affine2& toScreen, const Rect& r, Vec2 uvMin, Vec2 uvMax, ScreenCopy& out);

} // namespace orvo
