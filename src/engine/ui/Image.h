#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace orvo {

enum class FillMethod { Horizontal, Vertical, Radial360 };
const std::vector<std::string>& fillMethodNames();

// A picture (resource name) in its rectangle, tinted by its colour. An empty sprite draws a plain
// rectangle of the colour. fillAmount (0..1) shows part of it: horizontal fills grow from the left
// (origin 0) or the right (1), vertical ones from the bottom (0) or the top (1), radial ones sweep
// round the centre starting at the bottom (0), right (1), top (2) or left (3).
// preserveAspect fits the whole picture inside the rectangle at its own shape; coverAspect keeps
// its shape and covers the rectangle instead, cutting off what overflows (a backdrop on a screen
// wider than the picture).
class Image : public Graphic {
public:
    std::string sprite;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool coverAspect = false;

    void describe(Fields& f) override;
};

} // namespace orvo
