#include "engine/render/ScreenCopy.h"

#include <algorithm>
#include <cmath>

namespace orvo {
namespace {

constexpr float kRadiansToDegrees = 57.2957795130823f;

// Picture rows run downwards while v runs upwards.
void showPart(float uLeft, float uRight, float vTop, float vBottom, ScreenCopy& out) {
    out.flipX = uLeft > uRight;
    out.u0 = std::min(uLeft, uRight);
    out.u1 = std::max(uLeft, uRight);
    const float rowTop = 1.f - vTop, rowBottom = 1.f - vBottom;
    out.flipY = rowTop > rowBottom;
    out.v0 = std::min(rowTop, rowBottom);
    out.v1 = std::max(rowTop, rowBottom);
}

int pixels(float v) { return static_cast<int>(std::lround(v)); }

} // namespace

bool placeOnScreen(const Affine2& m, const Rect& r, Vec2 uvMin, Vec2 uvMax, ScreenCopy& out) {
    out = {};
    const Vec2 e1{m.a * r.w, m.b * r.w};  // the rectangle's bottom edge on screen
    const Vec2 e2{m.c * r.h, m.d * r.h};  // its left edge
    const float l1 = std::hypot(e1.x, e1.y), l2 = std::hypot(e2.x, e2.y);
    if (l1 == 0.f || l2 == 0.f || !std::isfinite(l1) || !std::isfinite(l2)) return true;  // nothing to draw

    const Vec2 origin = m.apply({r.x, r.y});
    // A turn by a multiple of 180 degrees leaves rounding dust in the other terms.
    if (std::fabs(e1.y) <= 1e-6f * l1 && std::fabs(e2.x) <= 1e-6f * l2) {
        out.x = pixels(std::min(origin.x, origin.x + e1.x));
        out.y = pixels(std::min(origin.y, origin.y + e2.y));
        out.w = pixels(std::fabs(e1.x));
        out.h = pixels(std::fabs(e2.y));
        showPart(e1.x >= 0.f ? uvMin.x : uvMax.x, e1.x >= 0.f ? uvMax.x : uvMin.x, e2.y >= 0.f ? uvMin.y : uvMax.y,
                 e2.y >= 0.f ? uvMax.y : uvMin.y, out);
        return true;
    }

    if (std::fabs(e1.x * e2.x + e1.y * e2.y) > 1e-4f * l1 * l2) return false;  // sheared
    // The box's x axis follows the bottom edge; its y axis (down) is that turned a quarter clockwise.
    const float radians = std::atan2(e1.y, e1.x);
    const bool leftEdgeRunsDown = -std::sin(radians) * e2.x + std::cos(radians) * e2.y > 0.f;
    const Vec2 centre = m.apply(r.center());
    out.w = pixels(l1);
    out.h = pixels(l2);
    out.x = pixels(centre.x - static_cast<float>(out.w) * 0.5f);
    out.y = pixels(centre.y - static_cast<float>(out.h) * 0.5f);
    out.angle = radians * kRadiansToDegrees;
    showPart(uvMin.x, uvMax.x, leftEdgeRunsDown ? uvMin.y : uvMax.y, leftEdgeRunsDown ? uvMax.y : uvMin.y, out);
    return true;
}

} // namespace orvo
