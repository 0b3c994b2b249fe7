/*
 * Drives an InputField through the bridge with a recording platform, and checks that the field,
 * its counter and the platform's entry tell the same story. Taps, keys and typed text are queued
 * on Input and take effect when a frame is stepped, while setText, giveText and done work within
 * the call. Results are read from the recorded calls, the last state the platform was given, and
 * the lists of changed values and ended edits. A test sets the scene up, hands it over with
 * activate(), and starts an edit by tapping the field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEntryBridge.h"
#include "engine/ui/UiTestScene.h"

using namespace orvo;
using orvo::test::screenOf;
using orvo::test::UiScene;

namespace {

// Records what the platform's text entry is told, in order.
class RecordedEntry : public PlatformTextEntry {
public:
    void began(const TextEntryState& s) override {
        calls.push_back("began " + s.text);
        last = s;
    }
    void changed(const TextEntryState& s) override {
        calls.push_back("changed " + s.text);
        last = s;
    }
    void moved(const Rect& r) override {
        calls.push_back("moved");
        // A move brings only the rectangle, so the rest of the state stays as the latest began or
        // changed left it.
        last.onScreen = r;
    }
    void ended() override { calls.push_back("ended"); }
    bool showsCount() const override { return ownCount; }

    std::vector<std::string> calls;
    // The answer to showsCount(). The test that needs it sets it before the tap that starts the
    // edit.
    bool ownCount = false;
    TextEntryState last;
};

// "勇者" and "Ада": three and two bytes a character.
const std::string kHero = "\xe5\x8b\x87\xe8\x80\x85";
const std::string kAda = "\xd0\x90\xd0\xb4\xd0\xb0";

// One field limited to 16 characters, its counter and another image to tap, with the platform's
// recorder registered for the length of a test.
class TextEntryBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At this size an expected on-screen rectangle is simply reference units over 1920 and
        // 1080.
        Input::setScreenSize({1920.f, 1080.f});
        // The bridge gets a pointer to a member of this fixture, so TearDown has to take it back
        // before the fixture dies.
        TextEntryBridge::setPlatform(&platform);
        GameObject& o = UiScene::image(ui.canvas, "name", 100.f, 100.f, 600.f, 80.f).gameObject();
        field = &o.addComponent<InputField>();
        field->characterLimit = 16;
        counter = &UiScene::box(o, "counter", 400.f, 80.f, 200.f, 30.f).addComponent<Text>();
        field->counterText = counter;
        // std::get throws when the event carries something other than a string, so a wrong payload
        // fails the test too.
        field->onValueChanged.addListener([this](const Value& v) { changes.push_back(std::get<std::string>(v)); });
        field->onEndEdit.addListener([this](const Value& v) { ended.push_back(std::get<std::string>(v)); });
        UiScene::image(ui.canvas, "elsewhere", 1000.f, 100.f, 100.f, 100.f);
    }
    void TearDown() override {
        // The scene goes first, while the recorder is still registered: unloading in the middle of
        // an edit reports its end to the platform.
        SceneManager::unloadAll();
        TextEntryBridge::setPlatform(nullptr);
    }
    // Gives the scene away, so it is called once a test. The pointers field and counter keep
    // working until the scene is unloaded.
    void activate() { SceneManager::setActiveScene(std::move(ui.owned)); }
    static void frame() { FrameLoop::step(1.f / 60.f); }
    // Takes reference units. Down and up are queued together, so a whole tap is over after one
    // frame.
    static void tap(Vec2 ref) {
        Input::queuePointer({PointerEvent::Kind::Down, screenOf(ref.x, ref.y), 0});
        Input::queuePointer({PointerEvent::Kind::Up, screenOf(ref.x, ref.y), 0});
        frame();
    }
    // Down and up take a frame each, so the key is released again when this returns.
    static void press(Key k) {
        Input::queueKey(k, true);
        frame();
        Input::queueKey(k, false);
        frame();
    }
    bool counterShown() const { return counter->gameObject().activeSelf(); }

    RecordedEntry platform;
    UiScene ui;
    // Made from ui, so it has to be declared after it.
    EventSystem& events = ui.addEventSystem();
    // Both pointers are borrowed from the scene and dangle once it is unloaded.
    InputField* field = nullptr;
    Text* counter = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(TextEntryBridgeTest, TheEditEndsByEnterOrByThePlatformsDoneAndATapStartsTheNextOne) {
    struct Case {
        const char* how;
        // A plain function pointer is enough, because the lambdas capture nothing and press is
        // static.
        void (*end)();
    };
    const Case cases[] = {
        {"Enter", [] { press(Key::Enter); }},
        {"the platform's done", [] { EXPECT_TRUE(TextEntryBridge::done()); }},
    };
    activate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ended.clear();
        platform.calls.clear();
        tap({200.f, 120.f});
        ASSERT_TRUE(field->isFocused());
        EXPECT_EQ(TextEntryBridge::editing(), field);
        EXPECT_TRUE(TextEntryBridge::giveText("Bo"));
        c.end();
        // Checked without another frame: done() has to end the edit before it returns.
        EXPECT_FALSE(field->isFocused());
        EXPECT_EQ(TextEntryBridge::editing(), nullptr);
        EXPECT_EQ(ended, (std::vector<std::string>{"Bo"}));
        EXPECT_EQ(platform.calls, (std::vector<std::string>{"began ", "changed Bo", "ended"}));
        EXPECT_FALSE(counterShown());
        // With nothing being edited the platform's text goes nowhere.
        EXPECT_FALSE(TextEntryBridge::giveText("lost"));
        EXPECT_FALSE(TextEntryBridge::done());
        EXPECT_EQ(field->text, "Bo");
        // The next round expects "began " with no text after it, so the field must be empty before
        // the next tap.
        field->setText("");
    }
    // The field stayed the selected object through both ends; a tap on it still edits it again.
    tap({200.f, 120.f});
    EXPECT_TRUE(field->isFocused());
    // A tap on another image takes the focus away, and that ends the edit as well.
    tap({1050.f, 150.f});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(platform.calls.back(), "ended");
}

// The limit counts characters, not bytes. Nine times kHero is 18 characters in 54 bytes and is cut
// to 16 characters in 48 bytes, so no character is split. Text of exactly 16 characters is not a
// cut and still shows "16/16".
TEST_F(TextEntryBridgeTest, GivenTextIsKeptPrintableAndCutAtTheLimitAndTheCounterSaysSo) {
    struct Case {
        const char* what;
        std::string given, kept, counter;
        bool cut;
    };
    const std::string sixteen = kAda + kHero + "abcdefghijk";  // 3 + 2 + 11 characters
    const Case cases[] = {
        {"a short mixed name", kAda + kHero, kAda + kHero, "5/16", false},
        {"control characters dropped", "A\tB\nC\x7f", "ABC", "3/16", false},
        {"exactly the limit", sixteen, sixteen, "16/16", false},
        {"four characters over", sixteen + kHero + "xy", sixteen, "16 characters at most", true},
        {"cut inside a multi-byte run", kHero + kHero + kHero + kHero + kHero + kHero + kHero + kHero + kHero,
         kHero + kHero + kHero + kHero + kHero + kHero + kHero + kHero, "16 characters at most", true},
    };
    activate();
    tap({200.f, 120.f});
    // All cases run within one edit, each setText replacing the text before it, so the counter
    // must also go back from the message to a count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.calls.clear();
        changes.clear();
        field->setText(c.given);
        EXPECT_EQ(field->text, c.kept);
        EXPECT_EQ(field->wasCut(), c.cut);
        EXPECT_TRUE(counterShown());
        EXPECT_EQ(counter->text, c.counter);
        // The platform hears the kept text, so its own entry takes the game's value back.
        ASSERT_EQ(platform.calls.size(), 1u);
        EXPECT_EQ(platform.last.text, c.kept);
        EXPECT_EQ(platform.last.cut, c.cut);
        EXPECT_EQ(platform.last.characterLimit, 16);
        EXPECT_EQ(platform.last.characters, field->characterCount());
    }
}

// The platform's own entry may hold 17 letters while the field keeps 16. If the bridge stayed
// silent because the kept text is the same, the extra letter would remain on show there. Listeners
// of onValueChanged hear nothing, since for them the value did not change.
TEST_F(TextEntryBridgeTest, AnOverlongTextThatKeepsTheSameNameStillTellsThePlatformButChangesNothing) {
    const std::string sixteen = "abcdefghijklmnop";
    activate();
    tap({200.f, 120.f});
    field->setText(sixteen);
    changes.clear();
    platform.calls.clear();
    field->setText(sixteen + "q");  // the page's field after one more letter
    EXPECT_EQ(field->text, sixteen);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"changed " + sixteen}));
    EXPECT_TRUE(platform.last.cut);
}

TEST_F(TextEntryBridgeTest, TypingAtTheLimitIsToldAndDeletingACharacterCountsAgain) {
    activate();
    tap({200.f, 120.f});
    EXPECT_EQ(counter->text, "0/16");
    // Two characters of kHero and 14 letters fill the limit exactly, which is not yet a cut.
    Input::queueText(kHero + "abcdefghijklmn");  // 16 characters
    frame();
    EXPECT_EQ(counter->text, "16/16");
    EXPECT_FALSE(field->wasCut());
    // The letter is refused: the count stays at 16 and the message takes the counter's place until
    // the next deletion.
    Input::queueText("z");
    frame();
    EXPECT_EQ(field->characterCount(), 16);
    EXPECT_EQ(counter->text, "16 characters at most");
    press(Key::Backspace);
    EXPECT_EQ(counter->text, "15/16");
    EXPECT_FALSE(field->wasCut());
}

TEST_F(TextEntryBridgeTest, APlatformThatShowsItsOwnCountIsGivenItAndTheFieldsCounterStaysHidden) {
    platform.ownCount = true;
    activate();
    tap({200.f, 120.f});
    // 20 letters are cut to 16. The platform gets the count, the limit and the cut mark, which is
    // all it needs to show its own counter.
    field->setText(std::string(20, 'a'));
    EXPECT_FALSE(counterShown());
    EXPECT_EQ(platform.last.characters, 16);
    EXPECT_EQ(platform.last.characterLimit, 16);
    EXPECT_TRUE(platform.last.cut);
}

TEST_F(TextEntryBridgeTest, AFieldWithoutALimitShowsNoCounter) {
    // Zero means no limit: 40 letters stay whole, and there is nothing to count against.
    field->characterLimit = 0;
    activate();
    tap({200.f, 120.f});
    ASSERT_TRUE(field->isFocused());
    EXPECT_FALSE(counterShown());
    field->setText(std::string(40, 'a'));
    EXPECT_EQ(field->characterCount(), 40);
    EXPECT_FALSE(field->wasCut());
}

TEST_F(TextEntryBridgeTest, ThePlatformIsToldWhereTheFieldIsAndWhenItMoves) {
    activate();
    tap({200.f, 120.f});
    // The field spans x 100..700 and y 100..180 of the reference, whose origin is bottom-left.
    const Rect at = platform.last.onScreen;
    EXPECT_NEAR(at.x, 100.f / 1920.f, 1e-4f);
    // The platform's rectangle is in fractions of the screen with y running down from the top, so
    // the field's upper edge at 180 becomes 900 / 1080, about 0.833.
    EXPECT_NEAR(at.y, (1080.f - 180.f) / 1080.f, 1e-4f);
    EXPECT_NEAR(at.w, 600.f / 1920.f, 1e-4f);
    EXPECT_NEAR(at.h, 80.f / 1080.f, 1e-4f);
    platform.calls.clear();
    frame();
    EXPECT_TRUE(platform.calls.empty());  // still where it was: nothing to tell
    // The upper edge is now at 580 + 80 = 660. The text is the same, so a single moved is expected
    // and no changed.
    field->gameObject().getComponent<RectTransform>()->anchoredPosition = {100.f, 580.f};
    frame();
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"moved"}));
    EXPECT_NEAR(platform.last.onScreen.y, (1080.f - 660.f) / 1080.f, 1e-4f);
}

TEST_F(TextEntryBridgeTest, AFieldHiddenOrDestroyedMidEditEndsThePlatformsEntry) {
    activate();
    tap({200.f, 120.f});
    field->gameObject().setActive(false);
    frame();
    EXPECT_EQ(TextEntryBridge::editing(), nullptr);
    EXPECT_EQ(platform.calls.back(), "ended");
    // Hiding the field ends the edit for its listeners too, and only once.
    EXPECT_EQ(ended.size(), 1u);

    field->gameObject().setActive(true);
    tap({200.f, 120.f});
    ASSERT_EQ(TextEntryBridge::editing(), field);
    platform.calls.clear();
    // This destroys the field, so from here on only the bridge and the recorder may be looked at.
    // No frame is stepped: the end must be told during the unload.
    SceneManager::unloadAll();
    EXPECT_EQ(TextEntryBridge::editing(), nullptr);
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"ended"}));
}

TEST_F(TextEntryBridgeTest, TheHitQueryFindsOnlyAFieldThatATapThereWouldStartEditing) {
    // A button over the field's right end takes taps there.
    GameObject& cover = UiScene::image(ui.canvas, "cover", 600.f, 100.f, 100.f, 80.f).gameObject();
    cover.addComponent<Button>();
    activate();
    struct Case {
        const char* where;
        Vec2 at;
        bool interactable;
        bool found;
    };
    const Case cases[] = {
        {"on the field", {200.f, 120.f}, true, true},
        {"above the field, on its counter, which takes no taps", {450.f, 190.f}, true, false},
        {"on the button over the field", {650.f, 120.f}, true, false},
        {"on another image", {1050.f, 150.f}, true, false},
        {"on nothing", {1500.f, 900.f}, true, false},
        {"on a field that is not interactable", {200.f, 120.f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The cases share one field, so each sets this anew.
        field->interactable = c.interactable;
        // Only a question: no tap is queued and no edit has to be running, but the scene must be
        // active.
        EXPECT_EQ(TextEntryBridge::fieldAt(screenOf(c.at.x, c.at.y)), c.found ? field : nullptr);
    }
}

} // namespace
