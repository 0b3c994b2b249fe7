#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace orvo {

// An axis-aligned rectangle: x, y is the lower-left corner (y up).
struct Rect {
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    bool operator==(const Rect&) const = default;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static Affine2 translate(Vec2 t) { return {1.f, 0.f, 0.f, 1.f, t.x, t.y}; }
    static Affine2 scale(Vec2 s) { return {s.x, 0.f, 0.f, s.y, 0.f, 0.f}; }
    static Affine2 rotate(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0.f, 0.f};
    }
    // Position, z rotation in degrees and scale, applied scale first.
    static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
        Affine2 m = translate(t);
        if (degrees != 0.f) m = m * rotate(degrees);
        return m * scale(s);
    }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // False for a collapsed map (a zero scale), which has no inverse.
    bool invert(Affine2& out) const {
        const float det = determinant();
        if (std::fabs(det) < 1e-12f) return false;
        const float inv = 1.f / det;
        out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }
    bool axisAligned() const { return b == 0.f && c == 0.f; }
    // Length of the mapped unit vectors: how much a glyph of this map's space grows on screen.
    float uniformScale() const { return std::sqrt(std::fabs(determinant())); }
};

} // namespace orvo
