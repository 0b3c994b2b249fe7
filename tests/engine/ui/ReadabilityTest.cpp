#include <gtest/gtest.h>

#include "engine/ui/Readability.h"

using namespace orvo;

namespace {

struct DensityGuard {
    explicit DensityGuard(float d) { Readability::setDensity(d); }
    ~DensityGuard() { Readability::setDensity(1.f); }
};

// Letterbox scales of the screens players have: 844x390 and 1280x720 in a window, the page's
// 844x390 at density 2.27 (1916x885 pixels), and full HD.
TEST(Readability, TextsGrowToTheLeastCapHeightAndNoFurther) {
    struct Case {
        int fontSize;
        float scale, density;
        int drawn;
    };
    const Case cases[] = {
        {24, 390.f / 1080.f, 1.f, 48},   // the battle log on a phone: 17 px at least
        {40, 390.f / 1080.f, 1.f, 48},   // even a button's word
        {170, 390.f / 1080.f, 1.f, 170}, // a title is big enough already
        {24, 885.f / 1080.f, 2.27f, 47}, // the page: 38 px for 16.7 CSS pixels
        {24, 720.f / 1080.f, 1.f, 26},
        {32, 720.f / 1080.f, 1.f, 32},
        {24, 1.f, 1.f, 24},              // full HD keeps every designed size
    };
    for (const Case& c : cases) {
        DensityGuard density(c.density);
        const int drawn = Readability::readableFontSize(c.fontSize, c.scale);
        EXPECT_EQ(drawn, c.drawn) << c.fontSize << " at " << c.scale << " x" << c.density;
        // Drawn as the renderer rounds it, the capitals are at least 12 points tall.
        const float pixels = static_cast<float>(std::lround(static_cast<float>(drawn) * c.scale));
        EXPECT_GE(pixels * Readability::kCapHeightPerEm / c.density, Readability::kMinCapHeight - 1e-3f);
    }
}

TEST(Readability, SmallControlsTakeTapsAroundThemAboutTheirMiddle) {
    struct Case {
        Rect rect;
        float pixelsPerUnit, density;
        Rect area;
    };
    const Case cases[] = {
        {{0.f, 0.f, 100.f, 100.f}, 1.f, 1.f, {0.f, 0.f, 100.f, 100.f}},        // big enough: unchanged
        {{0.f, 0.f, 20.f, 100.f}, 1.f, 1.f, {-12.f, 0.f, 44.f, 100.f}},        // narrow: widened only
        {{-55.f, -55.f, 110.f, 110.f}, 0.25f, 1.f, {-88.f, -88.f, 176.f, 176.f}},  // a phone shows it at 27 points
        {{-55.f, -55.f, 110.f, 110.f}, 0.25f * 2.27f, 2.27f, {-88.f, -88.f, 176.f, 176.f}},  // the same on the page
    };
    for (const Case& c : cases) {
        DensityGuard density(c.density);
        const Rect a = Readability::tapArea(c.rect, c.pixelsPerUnit);
        EXPECT_NEAR(a.x, c.area.x, 1e-3f);
        EXPECT_NEAR(a.y, c.area.y, 1e-3f);
        EXPECT_NEAR(a.w, c.area.w, 1e-3f);
        EXPECT_NEAR(a.h, c.area.h, 1e-3f);
    }
}

} // namespace
