/*
 * Checks the way from scene text to working components. The kHud text is loaded through
 * SceneManager, objects are then found by path, and their component fields are compared with what
 * the text says. One test goes further and sends a pointer press through a frame, so that a button
 * binding written in the text changes another object. The last test feeds SceneLoader a wrong enum
 * name and looks at the error it throws.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestScene.h"

using namespace orvo;

namespace {

// References are written as object paths. The fill of the ProgressBar adds a component name after
// a colon, while an onClick entry names a target, a method and the argument to pass.
const char* kHud = R"({
  "format": 1,
  "objects": [
    {"name": "events", "components": {"EventSystem": {}}},
    {"name": "camera", "components": {"Camera": {"zoom": 1.5, "backgroundColor": "#102030"}}},
    {"name": "boss", "position": [200, 40], "components": {
      "SpriteRenderer": {"sprite": "bosses/boss01", "flipX": true, "sortingOrder": 3, "size": [300, 280]},
      "BoxCollider2D": {"size": [120, 200], "offset": [0, 20]},
      "TextMesh": {"text": "<color=#FF3333>-40</color>", "fontSize": 48, "anchor": "LowerCenter"}}},
    {"name": "hud", "components": {"Canvas": {"sortingOrder": 2}}, "children": [
      {"name": "heroLife", "components": {
        "RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                          "anchoredPosition": [40, -40], "sizeDelta": [600, 40]},
        "Image": {"sprite": "ui/bar", "color": "#ff000080", "fillMethod": "Radial360", "fillAmount": 0.5,
                  "fillOrigin": 2, "fillClockwise": false, "preserveAspect": true, "raycastTarget": false},
        "ProgressBar": {"value": 0.5, "fill": "hud/heroLife:Image"}}},
      {"name": "log", "components": {
        "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0.5, 0.3]},
        "Text": {"text": "><color=#caffff>cause 8 dmg</color>", "fontSize": 28, "alignment": "LowerLeft",
                 "wrap": false, "lineSpacing": 1.2}}},
      {"name": "mute", "components": {
        "RectTransform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100]},
        "Image": {}, "Toggle": {"isOn": false}}},
      {"name": "attack", "components": {
        "RectTransform": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 200]},
        "Image": {"color": [0.2, 0.4, 0.6, 1]},
        "Button": {"interactable": true, "pressedColor": "#808080",
                   "onClick": [{"target": "hud/mute", "method": "setIsOn", "argument": true}]}}}
    ]}
  ]
})";

class HudSceneData : public ::testing::Test {
protected:
    // A screen of the same size as the reference area makes one unit one pixel.
    void SetUp() override { Input::setScreenSize({1920.f, 1080.f}); }
    // SceneManager is used through static calls, so a loaded scene has to be unloaded here or it
    // would still be there for the next test.
    void TearDown() override { SceneManager::unloadAll(); }
};

TEST_F(HudSceneData, EveryControlTypeIsRegisteredByItsName) {
    // These names are the keys used under components in scene text. Scrollbar, InputField and
    // EventTrigger do not occur in kHud, so only this list covers them.
    for (const char* name : {"Canvas", "RectTransform", "Image", "Text", "TextMesh", "Button", "Toggle", "Scrollbar",
                             "InputField", "ProgressBar", "EventSystem", "Camera", "SpriteRenderer", "BoxCollider2D",
                             "EventTrigger"})
        EXPECT_NE(ComponentRegistry::instance().find(name), nullptr) << name;
}

TEST_F(HudSceneData, FieldsLoadFromSceneData) {
    Scene& s = SceneManager::loadSceneFromText("hud", kHud);
    auto* cam = s.find("camera")->getComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->zoom, 1.5f);
    EXPECT_EQ(cam->backgroundColor, Color::rgba(0x10, 0x20, 0x30));

    auto* sprite = s.find("boss")->getComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, "bosses/boss01");
    EXPECT_TRUE(sprite->flipX);
    EXPECT_EQ(sprite->sortingOrder, 3);
    EXPECT_EQ(sprite->size, (Vec2{300.f, 280.f}));
    auto* box = s.find("boss")->getComponent<BoxCollider2D>();
    EXPECT_EQ(box->offset, (Vec2{0.f, 20.f}));
    // The text gives the collider no order of its own; 3 is the value of the SpriteRenderer on the
    // same object.
    EXPECT_EQ(box->sortingOrder(), 3);
    EXPECT_EQ(s.find("boss")->getComponent<TextMesh>()->anchor, TextAnchor::LowerCenter);

    auto* image = s.find("hud/heroLife")->getComponent<Image>();
    EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(image->fillOrigin, 2);
    EXPECT_FALSE(image->fillClockwise);
    EXPECT_TRUE(image->preserveAspect);
    EXPECT_FALSE(image->raycastTarget);
    // The last two hex digits are the alpha: 80 is 128.
    EXPECT_EQ(image->color, Color::rgba(255, 0, 0, 128));
    // Pointers are compared, so the path in the text must have led to this very Image and not to a
    // copy.
    EXPECT_EQ(s.find("hud/heroLife")->getComponent<ProgressBar>()->fill, image);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);  // the bar shows its value from the start

    auto* text = s.find("hud/log")->getComponent<Text>();
    EXPECT_EQ(text->alignment, TextAnchor::LowerLeft);
    EXPECT_FALSE(text->wrap);
    EXPECT_EQ(text->fontSize, 28);
    EXPECT_EQ(s.find("hud")->getComponent<Canvas>()->sortingOrder, 2);
}

TEST_F(HudSceneData, AButtonBoundInSceneDataCallsItsTarget) {
    Scene& s = SceneManager::loadSceneFromText("hud", kHud);
    auto* toggle = s.find("hud/mute")->getComponent<Toggle>();
    // The toggle has to start off, otherwise the check at the end would hold without any click.
    ASSERT_FALSE(toggle->isOn);
    // The attack button sits in the lower-right corner.
    Input::queuePointer({PointerEvent::Kind::Down, test::screenOf(1900.f, 20.f), 0});
    Input::queuePointer({PointerEvent::Kind::Up, test::screenOf(1900.f, 20.f), 0});
    // The button is 200 x 200 with its pivot in the lower right corner, so it covers x 1720 to
    // 1920 and y 0 to 200, and (1900, 20) hits it. Press and release are both queued before the
    // step, so a single frame must turn them into a click. The toggle lies in the upper right
    // corner, out of reach of this press, so only the binding can switch it on.
    FrameLoop::step(1.f / 60.f);
    EXPECT_TRUE(toggle->isOn);
}

TEST_F(HudSceneData, UnknownEnumMembersAreLoadErrors) {
    // The image sits under a canvas so that the reported object has to be a full path, c/i, and
    // not just its own name.
    const char* bad = R"({"format": 1, "objects": [{"name": "c", "components": {"Canvas": {}}, "children": [
        {"name": "i", "components": {"Image": {"fillMethod": "Diagonal"}}}]}]})";
    try {
        SceneLoader::build("bad", bad);
        // Reached only when build does not throw. An exception of another type is not caught below
        // and fails the test as well.
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(e.object, "c/i");
        EXPECT_EQ(e.field, "fillMethod");
    }
}

} // namespace
