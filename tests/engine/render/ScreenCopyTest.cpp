/*
 * Checks how placeOnScreen turns a transformed rectangle and its picture coordinates into a
 * whole-pixel copy with an angle, flips and a source part. The input has y up and the result has y
 * down, so the expected rows are counted from the top of a 1080-pixel screen. The return value
 * tells whether the shape is still a box at all; a box without area is accepted and reported by
 * empty().
 */
#include <gtest/gtest.h>

#include "engine/render/ScreenCopy.h"

using namespace orvo;

namespace {

// Reference space (y up) on a 1920x1080 screen, as the renderer maps it.
const Affine2 kScreen{1.f, 0.f, 0.f, -1.f, 0.f, 1080.f};

// Members left out at the end of expected take ScreenCopy's own defaults and are compared as well,
// so changing a default can break rows that never mention it.
struct Case {
    const char* name;
    Affine2 map;
    Rect rect;
    Vec2 uvMin, uvMax;
    ScreenCopy expected;
};

// The upright box has its top at 200 + 50 = 250, which is row 1080 - 250 = 830. The bottom
// quarter, v 0 to 0.25 with y up, becomes 0.75 to 1 counted down. For the quarter turn, x, y, w
// and h describe the box before turning about its centre: the centre (500, 580) less half of 40 x
// 20 gives (480, 570). Half a turn is expressed as two flips with angle 0.
TEST(ScreenCopy, UprightTurnedAndMirroredRectanglesLandOnWholePixels) {
    const Case cases[] = {
        {"upright", kScreen, {100.f, 200.f, 300.f, 50.f}, {0.f, 0.f}, {1.f, 1.f}, {100, 830, 300, 50}},
        {"left half of the picture", kScreen, {0.f, 0.f, 10.f, 10.f}, {0.f, 0.f}, {0.5f, 1.f},
         {0, 1070, 10, 10, 0.f, false, false, 0.f, 0.f, 0.5f, 1.f}},
        {"bottom quarter: the last rows", kScreen, {0.f, 0.f, 10.f, 10.f}, {0.f, 0.f}, {1.f, 0.25f},
         {0, 1070, 10, 10, 0.f, false, false, 0.f, 0.75f, 1.f, 1.f}},
        {"mirrored by the pictures coordinates", kScreen, {0.f, 0.f, 10.f, 10.f}, {1.f, 1.f}, {0.f, 0.f},
         {0, 1070, 10, 10, 0.f, true, true}},
        {"mirrored by a negative scale", kScreen * Affine2::scale({-2.f, 1.f}), {0.f, 0.f, 10.f, 10.f}, {0.f, 0.f},
         {1.f, 1.f}, {-20, 1070, 20, 10, 0.f, true, false}},
        {"turned a quarter left", kScreen * Affine2::translate({500.f, 500.f}) * Affine2::rotate(90.f),
         {-20.f, -10.f, 40.f, 20.f}, {0.f, 0.f}, {1.f, 1.f}, {480, 570, 40, 20, -90.f, false, false}},
        {"half a turn keeps upright", kScreen * Affine2::rotate(180.f), {-10.f, -10.f, 20.f, 20.f}, {0.f, 0.f},
         {1.f, 1.f}, {-10, 1070, 20, 20, 0.f, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenCopy got;
        ASSERT_TRUE(placeOnScreen(c.map, c.rect, c.uvMin, c.uvMax, got));
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.w, c.expected.w);
        EXPECT_EQ(got.h, c.expected.h);
        // The angle comes out of rotated float axes, so it is compared with a tolerance, unlike
        // the whole-pixel fields.
        EXPECT_NEAR(got.angle, c.expected.angle, 1e-3f);
        EXPECT_EQ(got.flipX, c.expected.flipX);
        EXPECT_EQ(got.flipY, c.expected.flipY);
        EXPECT_FLOAT_EQ(got.u0, c.expected.u0);
        EXPECT_FLOAT_EQ(got.v0, c.expected.v0);
        EXPECT_FLOAT_EQ(got.u1, c.expected.u1);
        EXPECT_FLOAT_EQ(got.v1, c.expected.v1);
    }
}

TEST(ScreenCopy, AMovingRectangleKeepsItsPixelSize) {
    // Eighths are exact in a float, so the loop takes eight steps without drift. At 100.5 the left
    // edge rounds to 101 and the right edge, 200.5, to 201: the width stays 100.
    for (float x = 100.f; x < 101.f; x += 0.125f) {
        ScreenCopy got;
        ASSERT_TRUE(placeOnScreen(kScreen, {x, 0.f, 100.f, 33.f}, {0.f, 0.f}, {1.f, 1.f}, got));
        EXPECT_EQ(got.w, 100) << x;
        EXPECT_EQ(got.x, static_cast<int>(std::lround(x))) << x;
    }
}

TEST(ScreenCopy, ShearedOrCollapsedRectangles) {
    ScreenCopy got;
    // The scale by 2 is applied after the turn, so it stretches the turned axes unequally and they
    // no longer meet at a right angle.
    const Affine2 shear = kScreen * Affine2::scale({2.f, 1.f}) * Affine2::rotate(30.f) * Affine2::scale({1.f, 3.f});
    EXPECT_FALSE(placeOnScreen(kScreen * Affine2{1.f, 0.f, 0.5f, 1.f, 0.f, 0.f}, {0.f, 0.f, 10.f, 10.f}, {0.f, 0.f},
                               {1.f, 1.f}, got));
    EXPECT_FALSE(placeOnScreen(shear, {0.f, 0.f, 10.f, 10.f}, {0.f, 0.f}, {1.f, 1.f}, got));
    // A turned non-uniform scale is still a turned box.
    EXPECT_TRUE(placeOnScreen(kScreen * Affine2::rotate(30.f) * Affine2::scale({2.f, 1.f}), {0.f, 0.f, 10.f, 10.f},
                              {0.f, 0.f}, {1.f, 1.f}, got));
    // Sizes are measured along the turned edges: 10 * 2 across and 10 * 1 down, whatever the
    // angle.
    EXPECT_EQ(got.w, 20);
    EXPECT_EQ(got.h, 10);
    // A width scaled to nothing still returns true, so callers have to ask empty() as well.
    ASSERT_TRUE(placeOnScreen(kScreen * Affine2::scale({0.f, 1.f}), {0.f, 0.f, 10.f, 10.f}, {0.f, 0.f}, {1.f, 1.f}, got));
    EXPECT_TRUE(got.empty());
}

} // namespace
