/*
 * Checks toggles, scrollbars, progress bars and text fields in a real scene, mostly by queuing
 * pointer, key and text input and stepping the frame loop. A test first builds its controls and
 * attaches listeners, then activates the scene, and after that sends input. Results are read both
 * from the control's own state and from the values its listeners collected, so a missing or
 * surplus notification shows up as well as a wrong value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestScene.h"

using namespace orvo;
using orvo::test::screenOf;
using orvo::test::UiScene;

namespace {

// Screen size, input queue and active scene are static state shared between tests, so the size is
// set before each test and the scenes are unloaded after it.
class Controls : public ::testing::Test {
protected:
    void SetUp() override { Input::setScreenSize({1920.f, 1080.f}); }
    void TearDown() override { SceneManager::unloadAll(); }
    // Hands ownership of the scene to SceneManager. The objects stay where they are, so references
    // taken while building remain valid, but ui.owned is spent and this can run once per test.
    void activate() { SceneManager::setActiveScene(std::move(ui.owned)); }
    static void frame() { FrameLoop::step(1.f / 60.f); }
    // Press and release are queued together and handled in order within one frame. The position is
    // in 1920x1080 reference units, which screenOf turns into screen ones.
    static void tap(Vec2 ref) {
        Input::queuePointer({PointerEvent::Kind::Down, screenOf(ref.x, ref.y), 0});
        Input::queuePointer({PointerEvent::Kind::Up, screenOf(ref.x, ref.y), 0});
        frame();
    }
    static void type(const std::string& s) {
        Input::queueText(s);
        frame();
    }
    // The release is queued after the frame, so it is only handled by the next one. Repeated
    // presses of one key therefore arrive as down, up, down and not as one long hold.
    static void press(Key k) {
        Input::queueKey(k, true);
        frame();
        Input::queueKey(k, false);
    }

    UiScene ui;
    EventSystem& events = ui.addEventSystem();
};

TEST_F(Controls, ToggleFlipsOnClickShowsItsMarkAndReportsEachChange) {
    Image& face = UiScene::image(ui.canvas, "toggle", 100.f, 100.f, 100.f, 100.f);
    Toggle& toggle = face.gameObject().addComponent<Toggle>();
    GameObject& mark = face.gameObject().addChild("mark");
    toggle.graphic = &mark;
    // Fixes the starting state without a call to listeners, so the first tap is a change from off
    // to on.
    toggle.setIsOnWithoutNotify(false);
    std::vector<bool> changes;
    toggle.onValueChanged.addListener([&](const Value& v) { changes.push_back(std::get<bool>(v)); });
    activate();

    tap({150.f, 150.f});
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(mark.activeSelf());
    tap({150.f, 150.f});
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(mark.activeSelf());
    toggle.setIsOn(false);  // no change, no call
    toggle.interactable = false;
    tap({150.f, 150.f});
    EXPECT_FALSE(toggle.isOn);
    // Two entries from four attempts: setting the value it already has and tapping while not
    // interactable both add nothing.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(Controls, ScrollbarClampsFollowsThePointerAndPlacesItsHandle) {
    GameObject& track = UiScene::image(ui.canvas, "track", 100.f, 100.f, 1000.f, 40.f).gameObject();
    Scrollbar& bar = track.addComponent<Scrollbar>();
    bar.size = 0.2f;
    GameObject& handle = UiScene::box(track, "handle", 0.f, 0.f, 0.f, 0.f);
    bar.handle = handle.getComponent<RectTransform>();
    std::vector<float> changes;
    bar.onValueChanged.addListener([&](const Value& v) { changes.push_back(std::get<float>(v)); });
    activate();

    bar.setValue(1.7f);
    EXPECT_FLOAT_EQ(bar.value(), 1.f);
    // With size 0.2 the handle's near edge travels over the remaining 0.8 of the track, so value 1
    // puts it at 1 * 0.8 = 0.8 and the far edge at 0.8 + 0.2 = 1.
    EXPECT_FLOAT_EQ(bar.handle->anchorMin.x, 0.8f);
    EXPECT_FLOAT_EQ(bar.handle->anchorMax.x, 1.f);
    bar.setValue(-3.f);
    EXPECT_FLOAT_EQ(bar.value(), 0.f);
    bar.setValue(0.f);  // no change, no call
    // The handle's centre goes to the pointer: 60% along the track is value 0.5 with a 20% handle.
    tap({100.f + 600.f, 120.f});
    // The pointer is at 600 / 1000 = 0.6 of the track. Less half the handle, 0.1, the near edge is
    // at 0.5, and 0.5 / 0.8 gives 0.625.
    EXPECT_NEAR(bar.value(), 0.625f, 1e-5f);
    // One call each for 1.7 clamped to 1, for -3 clamped to 0 and for the tap.
    EXPECT_EQ(changes.size(), 3u);

    bar.direction = ScrollDirection::RightToLeft;
    tap({100.f + 100.f, 120.f});  // the near end for this direction
    // Measured from the right the pointer is at 0.9, and (0.9 - 0.1) / 0.8 = 1. The handle then
    // lies against the left end, hence anchorMin.x of 0.
    EXPECT_NEAR(bar.value(), 1.f, 1e-5f);
    EXPECT_NEAR(bar.handle->anchorMin.x, 0.f, 1e-5f);
}

TEST_F(Controls, ProgressBarDrivesItsFill) {
    Image& fill = UiScene::image(ui.canvas, "fill", 0.f, 0.f, 500.f, 20.f);
    ProgressBar& bar = ui.canvas.addComponent<ProgressBar>();
    bar.fill = &fill;
    activate();
    struct Case {
        float set, shown;
    };
    // The two values out of range must be clamped in the bar's own value as well as in the image,
    // so 1.5 reads back as 1 and -1 as 0.
    for (const Case c : {Case{0.25f, 0.25f}, Case{1.f, 1.f}, Case{1.5f, 1.f}, Case{-1.f, 0.f}}) {
        bar.setValue(c.set);
        EXPECT_FLOAT_EQ(fill.fillAmount, c.shown) << c.set;
        EXPECT_FLOAT_EQ(bar.value(), c.shown) << c.set;
    }
}

class TextEntry : public Controls {
protected:
    // The scene is not activated here, so a test can still set up the field, such as its character
    // limit, before it goes live. The "elsewhere" image gives a press something to land on outside
    // the field.
    void SetUp() override {
        Controls::SetUp();
        GameObject& o = UiScene::image(ui.canvas, "name", 100.f, 100.f, 600.f, 80.f).gameObject();
        field = &o.addComponent<InputField>();
        shown = &UiScene::box(o, "text", 0.f, 0.f, 600.f, 80.f).addComponent<Text>();
        placeholder = &UiScene::box(o, "hint", 0.f, 0.f, 600.f, 80.f);
        field->textComponent = shown;
        field->placeholder = placeholder;
        field->onValueChanged.addListener([this](const Value& v) { changes.push_back(std::get<std::string>(v)); });
        field->onEndEdit.addListener([this](const Value& v) { ended.push_back(std::get<std::string>(v)); });
        UiScene::image(ui.canvas, "elsewhere", 1000.f, 100.f, 100.f, 100.f);
    }
    InputField* field = nullptr;
    Text* shown = nullptr;
    GameObject* placeholder = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(TextEntry, TypesOnlyWhileSelectedAndEndsWhenPressingElsewhere) {
    activate();
    type("ignored");
    EXPECT_EQ(field->text, "");
    tap({200.f, 120.f});
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(placeholder->activeSelf());
    type("Ari");
    // The line break is dropped while the markup stays. The whole string arrives as one text
    // event, so it adds one entry to changes, not one per character.
    type("<b>\n");
    EXPECT_EQ(field->text, "Ari<b>");
    EXPECT_EQ(shown->text, "Ari<b>");
    EXPECT_FALSE(shown->richText);  // typed markup is shown as typed
    tap({1050.f, 150.f});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(changes, (std::vector<std::string>{"Ari", "Ari<b>"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Ari<b>"}));
}

TEST_F(TextEntry, BackspaceAndCaretWorkOnWholeCharacters) {
    activate();
    tap({200.f, 120.f});
    type("h\xc3\xa9llo");  // "héllo"
    // The caret starts at the end, and three steps left cross o, l and l to stand just after the
    // é. Stepping by bytes would give the same place here, but the Backspace must then take both
    // bytes of the é.
    press(Key::Left);
    press(Key::Left);
    press(Key::Left);
    press(Key::Backspace);  // removes the two-byte é
    EXPECT_EQ(field->text, "hllo");
    type("e");
    EXPECT_EQ(field->text, "hello");
    // Backspace left the caret after the h, and the inserted e moved it on to 2.
    EXPECT_EQ(field->caret(), 2u);
    press(Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(shown->caretIndex, -1);
}

TEST_F(TextEntry, CharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 4;
    activate();
    tap({200.f, 120.f});
    type("\xe4\xbd\xa0\xe5\xa5\xbd");  // two characters, six bytes
    type("abc");
    // The two characters leave room for two of the three typed, so c is cut off. The literal is
    // split because a and b are hex digits and would otherwise be read as part of the \xbd escape.
    EXPECT_EQ(field->text, "\xe4\xbd\xa0\xe5\xa5\xbd" "ab");
    press(Key::Backspace);
    type("xyz");
    EXPECT_EQ(field->text, "\xe4\xbd\xa0\xe5\xa5\xbd" "ax");
    // The limit holds for text set by code too, not just for typing.
    field->setText("overlong");
    EXPECT_EQ(field->text, "over");
}

} // namespace
