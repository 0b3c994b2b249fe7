/*
 * Builds the triangles for the visible part of a partly filled image. Shapes are worked out in the
 * unit square (v up) and at() maps them onto the rectangle, so each vertex's position and uv stay
 * in step and the picture is cut off, not squeezed. Straight fills are one quad, radial ones a fan
 * round the centre.
 */
#include "engine/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace orvo {
namespace {

constexpr float kPi = 3.14159265358979f;

FillVertex at(const Rect& r, Vec2 uv) { return {{r.x + uv.x * r.w, r.y + uv.y * r.h}, uv}; }

void quad(std::vector<FillVertex>& out, const Rect& r, Vec2 uvMin, Vec2 uvMax) {
    const FillVertex a = at(r, uvMin), b = at(r, {uvMax.x, uvMin.y}), c = at(r, uvMax), d = at(r, {uvMin.x, uvMax.y});
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Where a ray from the centre of the unit square at this angle leaves it.
Vec2 edgePoint(float radians) {
    // The nearer side wins: at 45 degrees both give t = 0.707, which lands on the corner (1, 1). A
    // near-zero component is skipped, as its side is never reached and the division would blow up.
    const float ux = std::cos(radians), uy = std::sin(radians);
    float t = 1e9f;
    if (std::fabs(ux) > 1e-6f) t = std::min(t, 0.5f / std::fabs(ux));
    if (std::fabs(uy) > 1e-6f) t = std::min(t, 0.5f / std::fabs(uy));
    return {0.5f + ux * t, 0.5f + uy * t};
}

float wrapDegrees(float d) {
    // fmod keeps the sign of its input, so -45 stays -45 and needs the added turn to become 315.
    d = std::fmod(d, 360.f);
    return d < 0.f ? d + 360.f : d;
}

void radial(std::vector<FillVertex>& out, const Rect& r, float amount, int origin, bool clockwise) {
    static constexpr float kStart[4] = {270.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.f;
    const float dir = clockwise ? -1.f : 1.f;

    std::vector<float> stops = {0.f};  // angles travelled from the start, corners in between
    // The fan needs a vertex at each corner it passes, or a triangle would cut the corner off.
    // From the bottom, clockwise, amount 0.25 sweeps 90 degrees: only the lower-left corner (225)
    // is passed, after 45, giving stops 0, 45, 90 and two triangles.
    for (float corner : {45.f, 135.f, 225.f, 315.f}) {
        const float travelled = wrapDegrees(dir * (corner - start));
        if (travelled > 0.f && travelled < sweep) stops.push_back(travelled);
    }
    std::sort(stops.begin(), stops.end());
    stops.push_back(sweep);

    const FillVertex centre = at(r, {0.5f, 0.5f});
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const float a0 = (start + dir * stops[i]) * kPi / 180.f;
        const float a1 = (start + dir * stops[i + 1]) * kPi / 180.f;
        out.insert(out.end(), {centre, at(r, edgePoint(a0)), at(r, edgePoint(a1))});
    }
}

} // namespace

std::vector<FillVertex> fillTriangles(const Rect& rect, FillMethod method, float amount, int origin, bool clockwise) {
    std::vector<FillVertex> out;
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0.f || rect.w == 0.f || rect.h == 0.f) return out;
    switch (method) {
    case FillMethod::Horizontal:
        if (origin == 1) quad(out, rect, {1.f - amount, 0.f}, {1.f, 1.f});
        else quad(out, rect, {0.f, 0.f}, {amount, 1.f});
        break;
    case FillMethod::Vertical:
        if (origin == 1) quad(out, rect, {0.f, 1.f - amount}, {1.f, 1.f});
        else quad(out, rect, {0.f, 0.f}, {1.f, amount});
        break;
    case FillMethod::Radial360:
        if (amount >= 1.f) quad(out, rect, {0.f, 0.f}, {1.f, 1.f});
        else radial(out, rect, amount, origin, clockwise);
        break;
    }
    return out;
}

} // namespace orvo
