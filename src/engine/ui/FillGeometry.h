#pragma once
#include <vector>

#include "engine/ui/Geometry.h"
#include "engine/ui/Image.h"

namespace orvo {

// A corner of a drawn triangle: where it sits, and which point of the picture (0..1, v up) it shows.
struct FillVertex {
    Vec2 position;
    Vec2 uv;
};

// The visible part of a filled image in the rectangle, as a list of triangles (three vertices
// each). Amount 0 gives nothing; amount 1 covers the whole rectangle.
std::vector<FillVertex> fillTriangles(const Rect& rect, FillMethod method, float amount, int origin, bool clockwise);

} // namespace orvo
