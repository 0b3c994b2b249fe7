/*
 * Small value types for 2D and 3D vectors and colours, whose operators return new values and leave
 * their operands unchanged.
 */
#pragma once

namespace orvo {

struct Vec2 {
    float x = 0.f, y = 0.f;
    // Compares components exactly, with no tolerance for rounding.
    bool operator==(const Vec2&) const = default;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float k) const { return {x * k, y * k}; }
};

struct Vec3 {
    float x = 0.f, y = 0.f, z = 0.f;
    bool operator==(const Vec3&) const = default;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
};

// Colour with components in 0..1.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    bool operator==(const Color&) const = default;
    // Expects channels in 0..255, as nothing is clamped: rgba(255, 0, 51) gives {1, 0, 0.2, 1}.
    static Color rgba(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
};

} // namespace orvo
