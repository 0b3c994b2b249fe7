/*
 * Checks fillTriangles by sampling the result. A test asks for the triangle list of a partly
 * filled rectangle, then covered walks that list three vertices at a time and lets inTriangle
 * decide whether a chosen point is filled. What counts is therefore the area, not how it was cut
 * into triangles. One test reads the vertices directly instead, to tie texture coordinates to
 * positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/FillGeometry.h"

using namespace orvo;

namespace {

// The cross products tell on which side of each edge p lies. Only a mix of signs means outside, so
// either winding order works and a point exactly on an edge counts as inside.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto cross = [](Vec2 o, Vec2 u, Vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

bool covered(const std::vector<FillVertex>& tris, Vec2 p) {
    // An empty list never enters the loop and covers nothing, which is what the hidden points at
    // amount 0 rely on.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        if (inTriangle(p, tris[i].position, tris[i + 1].position, tris[i + 2].position)) return true;
    return false;
}

const Rect kBox{0.f, 0.f, 100.f, 100.f};

// A point 30 units from the centre in the direction of a clock hour (12 = up).
Vec2 hour(float h) {
    // Hour 3 becomes angle 0 and gives (80, 50); hour 12 becomes -270 degrees and gives (50, 80),
    // so up is the larger y.
    const float a = (90.f - h * 30.f) * 3.14159265f / 180.f;
    return {50.f + 30.f * std::cos(a), 50.f + 30.f * std::sin(a)};
}

struct RadialCase {
    float amount;
    int origin;
    bool clockwise;
    // Samples stay off the two edges of a partial sweep, mostly by half an hour, because
    // inTriangle accepts points on an edge.
    std::vector<float> shown, hidden;  // clock hours
};

TEST(FillGeometry, RadialSweepsFromItsOriginInItsDirection) {
    const RadialCase cases[] = {
        {0.f, 2, true, {}, {0.5f, 3.f, 6.f, 9.f}},
        {0.25f, 2, true, {0.5f, 1.5f, 2.5f}, {3.5f, 6.f, 9.f, 11.5f}},         // top, clockwise: 12 to 3
        {0.25f, 2, false, {11.5f, 10.5f, 9.5f}, {0.5f, 3.f, 6.f, 8.5f}},       // top, anticlockwise: 12 to 9
        {0.5f, 0, true, {6.5f, 9.f, 11.5f}, {0.5f, 3.f, 5.5f}},                // bottom, clockwise: 6 to 12
        {0.5f, 1, true, {3.5f, 4.5f, 5.5f, 6.5f, 8.5f}, {9.5f, 12.f, 2.5f}},   // right, clockwise: 3 to 9
        {0.75f, 3, true, {9.5f, 12.f, 3.f, 5.5f}, {6.5f, 8.5f}},              // left, clockwise: 9 to 6
        {1.f, 0, true, {0.5f, 3.f, 6.f, 9.f, 11.5f}, {}},
    };
    for (const RadialCase& c : cases) {
        const auto tris = fillTriangles(kBox, FillMethod::Radial360, c.amount, c.origin, c.clockwise);
        for (float h : c.shown)
            EXPECT_TRUE(covered(tris, hour(h))) << "amount " << c.amount << " origin " << c.origin << " hour " << h;
        for (float h : c.hidden)
            EXPECT_FALSE(covered(tris, hour(h))) << "amount " << c.amount << " origin " << c.origin << " hour " << h;
    }
}

TEST(FillGeometry, RadialReachesTheCornersOfAWideRectangle) {
    const Rect wide{0.f, 0.f, 200.f, 100.f};
    // Half a turn clockwise from the top is the right half, x from 100 to 200. Points 2 units from
    // the corners would be missed by a fan cut to a circle.
    const auto half = fillTriangles(wide, FillMethod::Radial360, 0.5f, 2, true);
    EXPECT_TRUE(covered(half, {198.f, 98.f}));
    EXPECT_TRUE(covered(half, {198.f, 2.f}));
    EXPECT_FALSE(covered(half, {2.f, 98.f}));
    EXPECT_FALSE(covered(half, {2.f, 2.f}));
}

struct LinearCase {
    FillMethod method;
    int origin;
    float amount;
    Vec2 inside, outside;
};

TEST(FillGeometry, LinearFillsGrowFromTheirOrigin) {
    // Points sit 1 unit either side of the expected edge: a quarter of 100 from the left ends at
    // 25, from the right at 75.
    const LinearCase cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {24.f, 50.f}, {26.f, 50.f}},
        {FillMethod::Horizontal, 1, 0.25f, {76.f, 50.f}, {74.f, 50.f}},
        {FillMethod::Horizontal, 0, 0.5f, {49.f, 99.f}, {51.f, 1.f}},
        {FillMethod::Vertical, 0, 0.25f, {50.f, 24.f}, {50.f, 26.f}},
        {FillMethod::Vertical, 1, 0.5f, {50.f, 51.f}, {50.f, 49.f}},
    };
    for (const LinearCase& c : cases) {
        const auto tris = fillTriangles(kBox, c.method, c.amount, c.origin, true);
        EXPECT_TRUE(covered(tris, c.inside)) << static_cast<int>(c.method) << "/" << c.origin << " " << c.amount;
        EXPECT_FALSE(covered(tris, c.outside)) << static_cast<int>(c.method) << "/" << c.origin << " " << c.amount;
    }
}

TEST(FillGeometry, PictureCoordinatesFollowThePositions) {
    const Rect r{10.f, 20.f, 100.f, 50.f};
    for (const FillVertex& v : fillTriangles(r, FillMethod::Radial360, 0.4f, 0, false)) {
        EXPECT_NEAR(v.position.x, r.x + v.uv.x * r.w, 1e-3f);
        EXPECT_NEAR(v.position.y, r.y + v.uv.y * r.h, 1e-3f);
    }
    const auto right = fillTriangles(r, FillMethod::Horizontal, 0.3f, 1, true);
    float minU = 1.f;
    for (const FillVertex& v : right) minU = std::min(minU, v.uv.x);
    // Filling 0.3 from the right keeps u from 0.7 to 1, so the picture is cropped, not squeezed.
    // With no vertices minU would stay 1 and fail here.
    EXPECT_NEAR(minU, 0.7f, 1e-6f);
}

TEST(FillGeometry, OutOfRangeAmountsAreClamped) {
    EXPECT_TRUE(fillTriangles(kBox, FillMethod::Horizontal, -0.5f, 0, true).empty());
    EXPECT_TRUE(covered(fillTriangles(kBox, FillMethod::Horizontal, 3.f, 0, true), {99.f, 50.f}));
}

} // namespace
