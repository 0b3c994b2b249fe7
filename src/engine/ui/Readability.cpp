/*
 * Turns minimum physical sizes for text and tap targets into pixels or layout units, using one
 * screen density shared by the whole program. setDensity() should run before sizes are asked for,
 * since results are computed from the density at the time of the call.
 */
#include "engine/ui/Readability.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace orvo {
namespace {

float& densityValue() {
    static float d = 1.f;
    return d;
}

} // namespace

float Readability::density() { return densityValue(); }

// Zero, negative and NaN values fall back to 1, so capHeightPoints() can divide by the density.
void Readability::setDensity(float pixelsPerPoint) { densityValue() = pixelsPerPoint > 0.f ? pixelsPerPoint : 1.f; }

int Readability::minFontPixels() {
    return static_cast<int>(std::ceil(kMinCapHeight * density() / kCapHeightPerEm - 1e-3f));
}

int Readability::readableFontSize(int fontSize, float layoutPixels) {
    if (fontSize <= 0 || layoutPixels <= 0.f) return fontSize;
    // Only ever raises the size: a minimum of 12 pixels at 0.5 pixels per unit needs 24. The small
    // subtraction keeps rounding noise from adding one.
    const int least = static_cast<int>(std::ceil(static_cast<float>(minFontPixels()) / layoutPixels - 1e-4f));
    return std::max(fontSize, least);
}

float Readability::capHeightPoints(float fontSize, float pixelsPerUnit) {
    return fontSize * pixelsPerUnit * kCapHeightPerEm / density();
}

Rect Readability::tapArea(const Rect& rect, float pixelsPerUnit) {
    if (pixelsPerUnit <= 0.f) return rect;
    const float side = kMinTapSide * density() / pixelsPerUnit;
    // Each side grows separately about the centre, and the result has a positive size even for a
    // flipped rectangle.
    const float w = std::max(std::fabs(rect.w), side), h = std::max(std::fabs(rect.h), side);
    const Vec2 c = rect.center();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

bool Readability::isTapTarget(const GameObject& object) {
    bool catches = false, presses = false;
    for (auto& c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) catches = true;
        if (dynamic_cast<const PointerDownHandler*>(c.get()) || dynamic_cast<const PointerClickHandler*>(c.get()))
            presses = true;
    }
    return catches && presses;
}

} // namespace orvo
