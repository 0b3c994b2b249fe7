/*
 * Checks where things land on screen, in two stages. The Letterbox tests map screen pixels to the
 * reference area and back for several screen shapes. The RectTransformLayout tests build objects
 * under a canvas, and placed asks UiLayout::locate for a node and turns its local rectangle into
 * reference space for comparison. Both stages share one reference space, 1080 units high with y
 * growing upward.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTestScene.h"

using namespace orvo;
using orvo::test::UiScene;

namespace {

// Screen points have y growing downward while reference points have it growing upward, so the
// screen's (0, 0) becomes (0, 1080).
struct MapCase {
    Vec2 screenSize, screenPoint, reference;
};

TEST(Letterbox, MapsScreenPointsIntoTheReferenceArea) {
    const MapCase cases[] = {
        {{1920.f, 1080.f}, {0.f, 0.f}, {0.f, 1080.f}},
        {{1920.f, 1080.f}, {960.f, 540.f}, {960.f, 540.f}},
        {{1280.f, 720.f}, {1280.f, 720.f}, {1920.f, 0.f}},
        // 4:3: bars above and below; the reference area is 1024 x 576 starting 96 px down.
        {{1024.f, 768.f}, {0.f, 96.f}, {0.f, 1080.f}},
        {{1024.f, 768.f}, {512.f, 384.f}, {960.f, 540.f}},
        {{1024.f, 768.f}, {512.f, 40.f}, {960.f, 1185.f}},  // in the bar: outside the area
        // Wider than 16:9: the area widens to the screen's shape, no bars.
        {{3840.f, 1080.f}, {0.f, 1080.f}, {0.f, 0.f}},
        {{3840.f, 1080.f}, {3840.f, 0.f}, {3840.f, 1080.f}},
        {{1200.f, 540.f}, {1200.f, 270.f}, {2400.f, 540.f}},
    };
    for (const MapCase& c : cases) {
        const Letterbox box = Letterbox::fit(c.screenSize);
        // Points are not clamped to the area. On the 1024 x 768 screen the scale is 1024 / 1920,
        // so y 40 lies 56 pixels above the area, which is 105 units and gives 1185.
        const Vec2 r = box.toReference(c.screenPoint);
        EXPECT_NEAR(r.x, c.reference.x, 1e-3f) << c.screenSize.x << "x" << c.screenSize.y;
        EXPECT_NEAR(r.y, c.reference.y, 1e-3f) << c.screenSize.x << "x" << c.screenSize.y;
        const Vec2 back = box.toScreen(r);
        EXPECT_NEAR(back.x, c.screenPoint.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screenPoint.y, 1e-3f);
    }
}

TEST(Letterbox, WidensTheReferenceAreaOnlyForScreensWiderThanSixteenByNine) {
    const struct {
        Vec2 screen;
        float width;
    } cases[] = {
        {{1920.f, 1080.f}, 1920.f}, {{1280.f, 720.f}, 1920.f}, {{1280.f, 960.f}, 1920.f}, {{1080.f, 2400.f}, 1920.f},
        {{2400.f, 1080.f}, 2400.f}, {{2560.f, 1080.f}, 2560.f}, {{1200.f, 540.f}, 2400.f}, {{0.f, 0.f}, 1920.f},
    };
    for (const auto& c : cases) {
        const Letterbox box = Letterbox::fit(c.screen);
        // Once the screen is wider than 16:9 the height sets the scale: 1200 x 540 is scaled by
        // 0.5 and so needs 2400 units. Narrower shapes keep 1920, and so does an empty 0 x 0
        // screen.
        EXPECT_FLOAT_EQ(box.width, c.width) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(box.area().w, c.width);
    }
}

// The rectangle of an object in reference space (axis-aligned maps only).
Rect placed(GameObject& o) {
    UiNode n;
    // The ASSERT macros return without a value and cannot be used here, so a failed locate is
    // recorded and the function carries on.
    EXPECT_TRUE(UiLayout::locate(o, n));
    // A negative scale can swap the two corners, hence the minimum and the absolute difference
    // below.
    const Vec2 a = n.toCanvas.apply(n.rect.min()), b = n.toCanvas.apply(n.rect.max());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

TEST(RectTransformLayout, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    UiScene ui;
    GameObject& panel = UiScene::box(ui.canvas, "panel", 100.f, 100.f, 800.f, 400.f);
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // in reference space
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 100.f}, {400.f, 250.f, 200.f, 100.f}},
        {{1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-10.f, -20.f}, {50.f, 50.f}, {840.f, 430.f, 50.f, 50.f}},
        {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-20.f, -40.f}, {110.f, 120.f, 780.f, 360.f}},
        {{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 5.f}, {0.f, 30.f}, {100.f, 105.f, 800.f, 30.f}},
    };
    // Second row: anchor (1, 1) is the panel's corner (900, 500), the offset moves the pivot to
    // (890, 480), and a 50 x 50 box hanging from its own upper right corner starts at (840, 430).
    // With stretched anchors, as in the third row, sizeDelta is added to the panel's size: 800 -
    // 20 = 780.
    for (const Case& c : cases) {
        GameObject& o = panel.addChild("item");
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        const Rect r = placed(o);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.w, c.expected.w, 1e-3f);
        EXPECT_NEAR(r.h, c.expected.h, 1e-3f);
    }
}

TEST(RectTransformLayout, ObjectPositionAndScaleApplyAboutThePivot) {
    UiScene ui;
    GameObject& word = UiScene::box(ui.canvas, "word", 100.f, 100.f, 100.f, 50.f);
    word.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    word.localPosition = {0.f, 30.f, 0.f};  // an animation lifting it
    word.localScale = {2.f, 2.f, 1.f};
    const Rect r = placed(word);
    // The pivot sits at the anchored position (100, 100), lifted 30; twice the size around it.
    EXPECT_NEAR(r.x, 0.f, 1e-3f);
    // The pivot is at y 130 and the doubled height is 100, so the box reaches from 80 to 180.
    EXPECT_NEAR(r.y, 80.f, 1e-3f);
    EXPECT_NEAR(r.w, 200.f, 1e-3f);
    EXPECT_NEAR(r.h, 100.f, 1e-3f);
}

TEST(RectTransformLayout, ObjectsOffTheCanvasHaveNoPlace) {
    UiScene ui;
    GameObject& loose = ui.scene.createObject("world");
    UiNode n;
    // Without a canvas above it, an object gives false and not an empty rectangle.
    EXPECT_FALSE(UiLayout::locate(loose, n));
    EXPECT_EQ(UiLayout::canvasRoot(ui.canvas.addChild("x")), &ui.canvas);
}

} // namespace
