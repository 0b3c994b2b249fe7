/*
 * Checks that interface objects switch to a compact layout when the screen shows a canvas unit too
 * small, and get their own layout back when it grows. The tests on the scene text in kHud load it,
 * call show() to set a screen and run one frame, and read the fields straight off the objects.
 * Screen size and density are static engine state that outlasts a test, so the fixture puts them
 * back. The last two tests go another way: one draws a scene built in code to a picture, the other
 * feeds bad scene text to the loader.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/render/PixelProbe.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/CompactLayout.h"
#include "engine/ui/Readability.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

using namespace orvo;

namespace {

// A point as the layouts give it (braces would split a test macro's arguments).
Vec2 xy(float x, float y) { return Vec2{x, y}; }

// A battle log of three lines that gets taller, bigger lines and drops its last line on a small
// screen, a badge that moves already at 1280x720, and a closed dialog with a compact plate.
const char* kHud = R"({
  "format": 1,
  "objects": [
    {"name": "hud", "components": {"Canvas": {}}, "children": [
      {"name": "log", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                          "anchoredPosition": [20, 20], "sizeDelta": [600, 96]},
        "CompactLayout": {"anchoredPosition": [10, 10], "sizeDelta": [700, 240]}},
       "children": [
        {"name": "L1", "components": {"RectTransform": {"sizeDelta": [600, 32]},
                                      "Text": {"text": "cause 8 dmg", "fontSize": 24},
                                      "CompactLayout": {"sizeDelta": [700, 80], "fontSize": 30, "lineSpacing": 0.9}}},
        {"name": "L2", "components": {"RectTransform": {"sizeDelta": [600, 32]},
                                      "Text": {"text": "cause 9 dmg", "fontSize": 24}}},
        {"name": "L3", "components": {"RectTransform": {"sizeDelta": [600, 32]},
                                      "Text": {"text": "miss", "fontSize": 24},
                                      "CompactLayout": {"hidden": true}}}
      ]},
      {"name": "badge", "components": {
        "RectTransform": {"anchoredPosition": [300, 0], "sizeDelta": [60, 60]},
        "CompactLayout": {"below": 0.8, "anchoredPosition": [250, 0], "scale": [1.5, 1.5]}}},
      {"name": "dialog", "active": false, "children": [
        {"name": "plate", "components": {
          "RectTransform": {"sizeDelta": [760, 400]},
          "CompactLayout": {"sizeDelta": [1400, 900]}}}
      ]}
    ]}
  ]
})";

// Pixels divided by density give points, and a layout's limit is in points per canvas unit, so
// both fields are needed to tell which layout a screen shows.
struct Screen {
    const char* name;
    Vec2 pixels;
    float density;
};
const Screen kPhone{"844x390", {844.f, 390.f}, 1.f};
// 885 / 1080 is 0.82 pixels per unit, which alone would keep both limits, 0.5 and 0.8, from being
// passed. Divided by the density of 2.27 it is 0.36 points per unit, the same as the phone's 390 /
// 1080.
const Screen kPage{"page 844x390 @2.27", {1916.f, 885.f}, 2.27f};
// 720 / 1080 is 0.67 points per unit, between the two limits, so only the badge goes compact here.
const Screen kLaptop{"1280x720", {1280.f, 720.f}, 1.f};
const Screen kFullHd{"1920x1080", {1920.f, 1080.f}, 1.f};
// Wider than 16:9, so the height decides: 1080 / 1080 is one point per unit, as on full HD.
const Screen kWide{"2400x1080", {2400.f, 1080.f}, 1.f};

class CompactLayoutTest : public ::testing::Test {
protected:
    // Runs with no scene loaded, so a test that loads one without choosing a screen starts from
    // full HD.
    void SetUp() override { show(kFullHd); }
    void TearDown() override {
        SceneManager::unloadAll();
        Readability::setDensity(1.f);
        Input::setScreenSize({1920.f, 1080.f});
    }
    // The window takes this size and one frame passes.
    static void show(const Screen& s) {
        // Size and density both go in before the step, so that the frame doesn't judge the new
        // size by the old density.
        Input::setScreenSize(s.pixels);
        Readability::setDensity(s.density);
        FrameLoop::step(1.f / 60.f);
    }
    Scene& load() { return SceneManager::loadSceneFromText("hud", kHud); }
    // Finds closed objects too, such as the dialog's plate. A wrong path throws, which fails the
    // test with the path in the message instead of dereferencing null.
    static GameObject& at(Scene& scene, const std::string& path) {
        GameObject* o = scene.find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    // The component is not checked for null, so the path must lead to an object that has a
    // RectTransform.
    static RectTransform& rect(Scene& scene, const std::string& path) {
        return *at(scene, path).getComponent<RectTransform>();
    }
};

TEST_F(CompactLayoutTest, ASmallScreenShowsTheCompactLayoutAndAGrownOneTheOwnAgain) {
    Scene& scene = load();
    struct Step {
        Screen screen;
        bool compact;       // below the default 0.5 points per unit
        bool badgeCompact;  // below 0.8
    };
    // The order matters, because each step starts from the layout the last one left. From full HD
    // to the laptop only the badge changes; from the laptop to the page the log joins it; from the
    // phone to the laptop the log goes back while the badge stays compact.
    const Step steps[] = {
        {kFullHd, false, false}, {kPhone, true, true},   {kFullHd, false, false}, {kLaptop, false, true},
        {kPage, true, true},     {kWide, false, false},  {kPhone, true, true},    {kLaptop, false, true},
    };
    for (const Step& step : steps) {
        show(step.screen);
        SCOPED_TRACE(step.screen.name);
        const RectTransform& log = rect(scene, "hud/log");
        const Text& l1 = *at(scene, "hud/log/L1").getComponent<Text>();
        EXPECT_EQ(log.anchoredPosition, step.compact ? xy(10.f, 10.f) : xy(20.f, 20.f));
        EXPECT_EQ(log.sizeDelta, step.compact ? xy(700.f, 240.f) : xy(600.f, 96.f));
        EXPECT_EQ(rect(scene, "hud/log/L1").sizeDelta, step.compact ? xy(700.f, 80.f) : xy(600.f, 32.f));
        EXPECT_EQ(l1.fontSize, step.compact ? 30 : 24);
        // The scene text gives L1 no line spacing of its own, so 1 is the default that has to come
        // back.
        EXPECT_FLOAT_EQ(l1.lineSpacing, step.compact ? 0.9f : 1.f);
        EXPECT_EQ(rect(scene, "hud/log/L2").sizeDelta, xy(600.f, 32.f));  // no layout of its own
        EXPECT_EQ(at(scene, "hud/log/L3").activeSelf(), !step.compact);
        EXPECT_EQ(rect(scene, "hud/badge").anchoredPosition,
                  step.badgeCompact ? xy(250.f, 0.f) : xy(300.f, 0.f));
        EXPECT_FLOAT_EQ(at(scene, "hud/badge").localScale.x, step.badgeCompact ? 1.5f : 1.f);
    }
}

// The changes are made while the compact layout is on. Going back may restore only the fields that
// the layout sets, so the log regains its size but keeps the new pivot.
TEST_F(CompactLayoutTest, WhatTheLayoutDoesNotSetIsLeftAsTheGameChangedIt) {
    Scene& scene = load();
    show(kPhone);
    RectTransform& log = rect(scene, "hud/log");
    log.pivot = {0.5f, 0.5f};                       // not a field of its compact layout
    at(scene, "hud/log/L1").localScale = {2.f, 2.f, 1.f};  // its layout sets no scale
    show(kFullHd);
    EXPECT_EQ(log.pivot, xy(0.5f, 0.5f));
    EXPECT_EQ(log.sizeDelta, xy(600.f, 96.f));
    EXPECT_FLOAT_EQ(at(scene, "hud/log/L1").localScale.x, 2.f);
}

// Going back must restore the active state found before hiding. Simply switching the line on would
// show one that the game had closed.
TEST_F(CompactLayoutTest, ALineHiddenOnTheSmallScreenComesBackOnlyIfItWasShown) {
    Scene& scene = load();
    show(kFullHd);
    at(scene, "hud/log/L3").setActive(false);  // the game had hidden it before the window shrank
    show(kPhone);
    show(kFullHd);
    EXPECT_FALSE(at(scene, "hud/log/L3").activeSelf());
}

TEST_F(CompactLayoutTest, AClosedDialogFollowsTheScreenAndOpensInTheLayoutOfTheScreenNow) {
    Scene& scene = load();
    GameObject& dialog = at(scene, "hud/dialog");
    // Never opened yet: it fits itself when it first wakes.
    show(kPhone);
    // No frame runs between opening the dialog and the check, so waking alone has to fit the
    // plate.
    dialog.setActive(true);
    EXPECT_EQ(rect(scene, "hud/dialog/plate").sizeDelta, xy(1400.f, 900.f));
    // Opened before, closed, and the window grew meanwhile.
    dialog.setActive(false);
    // The dialog is closed here, yet its plate must still follow the screen.
    show(kFullHd);
    EXPECT_EQ(rect(scene, "hud/dialog/plate").sizeDelta, xy(760.f, 400.f));
    show(kPhone);
    EXPECT_EQ(rect(scene, "hud/dialog/plate").sizeDelta, xy(1400.f, 900.f));
    // The plate is already compact, so opening must leave it so and not apply a stale layout.
    dialog.setActive(true);
    EXPECT_EQ(rect(scene, "hud/dialog/plate").sizeDelta, xy(1400.f, 900.f));
}

// No frame runs after loading, so the compact layout must be on by the time the load returns.
TEST_F(CompactLayoutTest, ASceneLoadedOnASmallScreenStartsCompact) {
    show(kPage);
    Scene& scene = load();
    EXPECT_EQ(rect(scene, "hud/log").sizeDelta, xy(700.f, 240.f));
    EXPECT_FALSE(at(scene, "hud/log/L3").activeSelf());
}

// A picture drawn at another size than the window shows the layout of its own size, and the window's
// layout is back after it.
TEST_F(CompactLayoutTest, APictureOfAPhoneScreenIsDrawnInTheCompactLayoutAndTheWindowKeepsItsOwn) {
    test::UiScene ui;
    Image& plate = test::UiScene::image(ui.canvas, "plate", 100.f, 100.f, 200.f, 200.f, Color::rgba(255, 0, 0));
    auto& layout = plate.gameObject().addComponent<CompactLayout>();
    layout.anchoredPosition = {1500.f, 100.f};
    // This scene is not loaded through the SceneManager and no frame runs, so the layouts are
    // fitted by hand.
    CompactLayout::fitScene(ui.scene);
    ASSERT_FALSE(layout.isApplied());  // the window is full HD

    // 844x390 shows the 2337-unit-wide canvas at 390/1080 pixels per unit.
    const float perUnit = 390.f / 1080.f;
    // Turns canvas units into picture pixels. Canvas y grows upward and picture rows grow
    // downward, hence the subtraction from 390.
    auto onPhone = [&](float x, float y) {
        return Vec2{x * perUnit, 390.f - y * perUnit};
    };
    SurfacePtr picture = renderSceneToSurface(ui.scene, 844, 390);
    ASSERT_TRUE(picture);
    // The centres of the plate in its compact and its own place. (1600, 200) becomes pixel (577,
    // 317) and (200, 200) becomes pixel (72, 317), so red may show at the first and not at the
    // second.
    const Vec2 compact = onPhone(1600.f, 200.f), own = onPhone(200.f, 200.f);
    EXPECT_EQ(test::pixel(picture.get(), static_cast<int>(compact.x), static_cast<int>(compact.y)), (test::Rgb{255, 0, 0}));
    EXPECT_NE(test::pixel(picture.get(), static_cast<int>(own.x), static_cast<int>(own.y)), (test::Rgb{255, 0, 0}));
    // Drawing the picture must leave no trace in the scene, neither the applied flag nor the
    // position.
    EXPECT_FALSE(layout.isApplied());
    EXPECT_EQ(plate.gameObject().getComponent<RectTransform>()->anchoredPosition, xy(100.f, 100.f));
}

TEST_F(CompactLayoutTest, BadValuesAreRefusedWithTheSceneObjectAndField) {
    struct Case {
        const char* fields;
        const char* field;
    };
    // A limit of zero or less, a negative font size or line spacing, a pair with one number, and a
    // field that the component does not know.
    const Case cases[] = {
        {R"("below": 0)", "below"},
        {R"("below": -0.5)", "below"},
        {R"("fontSize": -4)", "fontSize"},
        {R"("lineSpacing": -1)", "lineSpacing"},
        {R"("sizeDelta": [100])", "sizeDelta"},
        {R"("size": [100, 100])", "size"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"format": 1, "objects": [{"name": "hud", "components": {"Canvas": {}},
            "children": [{"name": "plate", "components": {"RectTransform": {}, "CompactLayout": {)") +
                                 c.fields + "}}}]}]}";
        // Accepting the text is the failure. An exception of another type is not caught here and
        // fails the test as well.
        try {
            SceneLoader::build("menu", text);
            ADD_FAILURE() << c.fields << " was taken";
        } catch (const SceneLoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("scene 'menu'"), std::string::npos) << what;
            EXPECT_NE(what.find("hud/plate"), std::string::npos) << what;
            // The quotes are part of the search, so 'size' is not satisfied by a message about
            // 'sizeDelta'.
            EXPECT_NE(what.find("'" + std::string(c.field) + "'"), std::string::npos) << what;
        }
    }
}

} // namespace
