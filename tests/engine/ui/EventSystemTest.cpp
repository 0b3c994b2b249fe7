/*
 * Sends queued pointer events through whole frames and checks which objects hear them, and in what
 * order. A test builds its scene in code, makes it the active one, queues presses, moves and
 * releases, and steps the frame loop, which hands them out. Probes on the objects write what they
 * hear to one shared journal, and the test compares that with the expected sequence. Queued events
 * reach nobody until a frame runs, so each check comes after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

using namespace orvo;
using orvo::test::screenOf;
using orvo::test::UiScene;

namespace {

// Shared by the probes of a scene, so the order of entries is the order across objects. SetUp
// empties it, and tests empty it again between gestures.
std::vector<std::string> journal;

// Writes "<object>.<event>" for every pointer event it hears.
class PointerProbe : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerClickHandler,
                     public PointerDragHandler {
public:
    void onPointerDown(const PointerEventData&) override { note("down"); }
    void onPointerUp(const PointerEventData&) override { note("up"); }
    void onPointerEnter(const PointerEventData&) override { note("enter"); }
    void onPointerExit(const PointerEventData&) override { note("exit"); }
    void onPointerClick(const PointerEventData&) override { note("click"); }
    void onDrag(const PointerEventData&) override { note("drag"); }

private:
    void note(const char* what) { journal.push_back(gameObject().name() + "." + what); }
};

using Journal = std::vector<std::string>;

// Points given to down, move, up and tap are in the 1920 by 1080 reference space with y upward.
// Tests that use another screen size queue their events in screen pixels instead.
class EventDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        Input::setScreenSize({1920.f, 1080.f});
    }
    // Unloading removes the scene with its event system, so no hover or press carries over into
    // the next test. The screen size is static and is put back for the same reason.
    void TearDown() override {
        SceneManager::unloadAll();
        Input::setScreenSize({1920.f, 1080.f});
    }
    // Makes the scene active and returns it; the builder stays usable for references.
    Scene& activate() { return SceneManager::setActiveScene(std::move(ui.owned)); }
    static void frame() { FrameLoop::step(1.f / 60.f); }
    static void down(Vec2 ref) { Input::queuePointer({PointerEvent::Kind::Down, screenOf(ref.x, ref.y), 0}); }
    static void move(Vec2 ref) { Input::queuePointer({PointerEvent::Kind::Move, screenOf(ref.x, ref.y), 0}); }
    static void up(Vec2 ref) { Input::queuePointer({PointerEvent::Kind::Up, screenOf(ref.x, ref.y), 0}); }
    // Press and release fall in separate frames, so state between the two, such as hover, has to
    // last across a frame.
    static void tap(Vec2 ref) {
        down(ref);
        frame();
        up(ref);
        frame();
    }
    // The image makes the object something a pointer can hit and the probe makes it hear the
    // events; a plain image hits but writes nothing.
    GameObject& probed(GameObject& parent, const char* name, float x, float y, float w, float h) {
        Image& i = UiScene::image(parent, name, x, y, w, h);
        i.gameObject().addComponent<PointerProbe>();
        return i.gameObject();
    }

    UiScene ui;
    // Initialised from ui, so it must stay declared after it.
    EventSystem& events = ui.addEventSystem();
};

// The squares overlap from 200 to 400, and the one added later lies on top there. At (150, 150)
// only the lower one is hit, and the last tap meets neither. The exit follows the click because a
// lifted finger hovers over nothing.
TEST_F(EventDispatch, ATapGoesToTheTopmostElementOnly) {
    probed(ui.canvas, "under", 100.f, 100.f, 300.f, 300.f);
    probed(ui.canvas, "over", 200.f, 200.f, 300.f, 300.f);
    activate();
    tap({250.f, 250.f});
    EXPECT_EQ(journal, (Journal{"over.enter", "over.down", "over.up", "over.click", "over.exit"}));
    journal.clear();
    tap({150.f, 150.f});
    EXPECT_EQ(journal, (Journal{"under.enter", "under.down", "under.up", "under.click", "under.exit"}));
    journal.clear();
    tap({1500.f, 900.f});
    EXPECT_TRUE(journal.empty());
}

// Both elements cover the point, so the order of the canvases alone decides. With equal sorting
// orders the canvas created later wins.
TEST_F(EventDispatch, ALaterCanvasLiesOverAnEarlierOneAndSortingOrderWins) {
    probed(ui.canvas, "first", 0.f, 0.f, 500.f, 500.f);
    GameObject& second = ui.scene.createObject("overlay");
    Canvas& overlay = second.addComponent<Canvas>();
    probed(second, "second", 0.f, 0.f, 500.f, 500.f);
    activate();
    tap({100.f, 100.f});
    EXPECT_EQ(journal.front(), "second.enter");
    journal.clear();
    // Changed on the live scene: the next tap must already see the new order.
    overlay.sortingOrder = -1;
    tap({100.f, 100.f});
    EXPECT_EQ(journal.front(), "first.enter");
}

// Three covers are drawn after the button, each over the whole reference area: an image told to
// take no pointer, a text left at its default, and an object that is switched off. A tap reaches
// the button only if all three let it through.
TEST_F(EventDispatch, ElementsThatTakeNoPointerAreSeenThrough) {
    probed(ui.canvas, "button", 100.f, 100.f, 300.f, 300.f);
    Image& glass = UiScene::image(ui.canvas, "glass", 0.f, 0.f, 1920.f, 1080.f);
    glass.raycastTarget = false;
    Text& label = UiScene::box(ui.canvas, "label", 0.f, 0.f, 1920.f, 1080.f).addComponent<Text>();
    label.text = "covers everything";
    GameObject& hidden = probed(ui.canvas, "hidden", 0.f, 0.f, 1920.f, 1080.f);
    hidden.setActive(false);
    activate();
    tap({200.f, 200.f});
    EXPECT_EQ(journal, (Journal{"button.enter", "button.down", "button.up", "button.click", "button.exit"}));
}

TEST_F(EventDispatch, EventsBubbleToTheNearestParentWithAHandler) {
    Image& face = UiScene::image(ui.canvas, "button", 100.f, 100.f, 300.f, 100.f);
    Button& button = face.gameObject().addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    // The child's place counts from the button's corner, so the icon spans 110 to 160 both ways
    // and is the topmost hit at (120, 120).
    Image& icon = UiScene::image(face.gameObject(), "icon", 10.f, 10.f, 50.f, 50.f);
    (void)icon;
    activate();
    tap({120.f, 120.f});  // on the icon, which has no handler of its own
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventDispatch, ADisabledButtonCoversWhatIsBelowAndDoesNotClick) {
    int lowerClicks = 0, upperClicks = 0;
    Button& lower = UiScene::image(ui.canvas, "lower", 0.f, 0.f, 600.f, 600.f).gameObject().addComponent<Button>();
    lower.onClick.addListener([&] { ++lowerClicks; });
    Image& face = UiScene::image(ui.canvas, "upper", 100.f, 100.f, 200.f, 200.f);
    Button& upper = face.gameObject().addComponent<Button>();
    upper.onClick.addListener([&] { ++upperClicks; });
    // This stops the click but not the hit: the button still takes the pointer, so nothing falls
    // through to the lower button.
    upper.interactable = false;
    face.gameObject().addComponent<PointerProbe>();
    activate();

    down({150.f, 150.f});
    frame();
    // Checked between press and release, while a button that works would be pressed.
    EXPECT_FALSE(upper.isPressed());
    EXPECT_EQ(face.tint, upper.disabledColor);
    up({150.f, 150.f});
    frame();
    EXPECT_EQ(upperClicks, 0);
    EXPECT_EQ(lowerClicks, 0);
    // Other handlers on the object still hear the pointer.
    EXPECT_EQ(journal, (Journal{"upper.enter", "upper.down", "upper.up", "upper.click", "upper.exit"}));

    // The same gesture again with the button switched on, to show that the flag alone made the
    // difference.
    upper.interactable = true;
    down({150.f, 150.f});
    frame();
    EXPECT_TRUE(upper.isPressed());
    EXPECT_EQ(face.tint, upper.pressedColor);
    up({150.f, 150.f});
    frame();
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(face.tint, upper.normalColor);
}

// An object can be entered by a finger that went down elsewhere, but down, up, click and drag
// belong to the object that was pressed, and here there is none.
TEST_F(EventDispatch, AHeldPointerEntersAndLeavesWithoutPressing) {
    probed(ui.canvas, "chest", 500.f, 500.f, 200.f, 200.f);
    activate();
    down({100.f, 100.f});  // on nothing
    frame();
    move({600.f, 600.f});
    frame();
    EXPECT_EQ(journal, (Journal{"chest.enter"}));
    // Still inside the chest, so no second enter may come.
    move({610.f, 610.f});
    frame();
    move({900.f, 900.f});
    frame();
    up({900.f, 900.f});
    frame();
    // No down, so no up and no click either; the drag belongs to nobody.
    EXPECT_EQ(journal, (Journal{"chest.enter", "chest.exit"}));
}

// The pressed object keeps the pointer: it hears the drag and the release although the finger is
// far outside. The click needs the release to land on it. Within one move the exit comes before
// the drag.
TEST_F(EventDispatch, ReleasingOutsideSendsUpWithoutAClick) {
    probed(ui.canvas, "attack", 100.f, 100.f, 200.f, 200.f);
    activate();
    down({150.f, 150.f});
    frame();
    move({800.f, 800.f});
    frame();
    up({800.f, 800.f});
    frame();
    EXPECT_EQ(journal, (Journal{"attack.enter", "attack.down", "attack.exit", "attack.drag", "attack.up"}));
}

// Whether a click follows is settled at the release and not by the exit on the way. The first move
// gives exit and drag, the second enter and drag, and the release then finds the finger over the
// pressed object again.
TEST_F(EventDispatch, LeavingAndComingBackBeforeReleaseStillClicks) {
    probed(ui.canvas, "attack", 100.f, 100.f, 200.f, 200.f);
    activate();
    down({150.f, 150.f});
    move({800.f, 800.f});
    move({160.f, 160.f});
    up({160.f, 160.f});
    frame();  // all in one frame: dispatched in the order they came
    EXPECT_EQ(journal, (Journal{"attack.enter", "attack.down", "attack.exit", "attack.drag", "attack.enter",
                                "attack.drag", "attack.up", "attack.click", "attack.exit"}));
}

TEST_F(EventDispatch, EachFingerIsItsOwnPointer) {
    probed(ui.canvas, "left", 0.f, 0.f, 400.f, 400.f);
    probed(ui.canvas, "right", 1000.f, 0.f, 400.f, 400.f);
    activate();
    // Queued directly because the helpers use pointer 0 for everything.
    Input::queuePointer({PointerEvent::Kind::Down, screenOf(100.f, 100.f), 1});
    Input::queuePointer({PointerEvent::Kind::Down, screenOf(1100.f, 100.f), 2});
    frame();
    Input::queuePointer({PointerEvent::Kind::Up, screenOf(1100.f, 100.f), 2});
    frame();
    EXPECT_EQ(journal, (Journal{"left.enter", "left.down", "right.enter", "right.down", "right.up", "right.click",
                                "right.exit"}));
    // Finger 1 is still down, so lifting finger 2 must not clear what the first one hovers over.
    EXPECT_EQ(events.hovered(1), ui.scene.find("canvas/left"));
}

// The release comes far outside the chest and still calls the up listener, because the chest was
// the object pressed.
TEST_F(EventDispatch, SceneBoundTriggersCallGameOperations) {
    GameObject& chest = UiScene::image(ui.canvas, "chest", 100.f, 100.f, 200.f, 200.f).gameObject();
    EventTrigger& trigger = chest.addComponent<EventTrigger>();
    std::vector<std::string> calls;
    trigger.onPointerEnterEvent.addListener([&] { calls.push_back("pointEnterBox"); });
    trigger.onPointerUpEvent.addListener([&] { calls.push_back("pointUpBox"); });
    activate();
    down({150.f, 150.f});
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"pointEnterBox"}));
    move({1500.f, 900.f});
    frame();
    up({1500.f, 900.f});
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"pointEnterBox", "pointUpBox"}));
}

TEST_F(EventDispatch, WorldBoxesTakeTapsThroughTheCameraUnlessUiCoversThem) {
    // With the camera at 100 and a zoom of 2, the monster's x of 150 lies (150 - 100) * 2 = 100
    // right of the middle, at 1060. Its 40-unit box is 80 reference units wide, from 1020 to 1100.
    GameObject& cam = ui.scene.createObject("camera");
    cam.addComponent<Camera>().zoom = 2.f;
    cam.localPosition = {100.f, 0.f, 0.f};
    GameObject& monster = ui.scene.createObject("monster");
    monster.localPosition = {150.f, 50.f, 0.f};  // on screen: 960 + 50*2, 540 + 50*2 in reference space
    BoxCollider2D& box = monster.addComponent<BoxCollider2D>();
    box.size = {40.f, 40.f};
    int taps = 0;
    box.onTap.addListener([&] { ++taps; });
    // Its box also covers the tapped point, so the sorting order has to decide. The journal stays
    // empty because the probe here must hear nothing.
    GameObject& front = ui.scene.createObject("front");
    front.localPosition = {150.f, 50.f, 0.f};
    front.addComponent<BoxCollider2D>().size = {10.f, 10.f};
    front.addComponent<SpriteRenderer>().sortingOrder = -1;  // drawn behind the monster
    front.addComponent<PointerProbe>();
    activate();

    tap({1060.f, 640.f});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(journal.empty());
    tap({1060.f + 50.f, 640.f});  // 25 world units off the centre: outside the 40-unit box
    EXPECT_EQ(taps, 1);

    // The panel spans 1000 to 1200 across and 600 to 800 up, over the monster. It has no handler,
    // yet it takes the tap from the world behind it.
    UiScene::image(ui.canvas, "panel", 1000.f, 600.f, 200.f, 200.f);
    tap({1060.f, 640.f});
    EXPECT_EQ(taps, 1);
}

// 1024 / 1920 gives 0.533 pixels per unit, so the reference area is 576 pixels high and leaves
// bars of (768 - 576) / 2 = 96 above and below. The element then covers about x 971 to 1024 and
// rows 96 to 149: row 100 hits it and row 90 falls in the bar.
TEST_F(EventDispatch, LetterboxedScreensHitTheSameElements) {
    probed(ui.canvas, "corner", 1820.f, 980.f, 100.f, 100.f);
    Input::setScreenSize({1024.f, 768.f});
    activate();
    // The top-right of the reference area is at (1024, 96) on this screen.
    Input::queuePointer({PointerEvent::Kind::Down, {1020.f, 100.f}, 0});
    Input::queuePointer({PointerEvent::Kind::Up, {1020.f, 100.f}, 0});
    frame();
    EXPECT_EQ(journal, (Journal{"corner.enter", "corner.down", "corner.up", "corner.click", "corner.exit"}));
    journal.clear();
    Input::queuePointer({PointerEvent::Kind::Down, {1020.f, 90.f}, 0});  // in the bar above
    Input::queuePointer({PointerEvent::Kind::Up, {1020.f, 90.f}, 0});
    frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventDispatch, WideScreensHitRightAnchoredElementsAtTheRightEdgeAndTheWorldAboutTheMiddle) {
    GameObject& attack = probed(ui.canvas, "attack", 0.f, 0.f, 200.f, 200.f);
    RectTransform& rt = *attack.getComponent<RectTransform>();
    // Hung from the bottom right corner by its own bottom right corner, so its place follows the
    // canvas width: the right edge is at 2400 - 40 = 2360 here and would be at 1880 on a canvas of
    // 1920.
    rt.anchorMin = rt.anchorMax = rt.pivot = {1.f, 0.f};
    rt.anchoredPosition = {-40.f, 40.f};
    ui.scene.createObject("camera").addComponent<Camera>();
    GameObject& monster = ui.scene.createObject("monster");
    monster.localPosition = {110.f, -270.f, 0.f};
    BoxCollider2D& box = monster.addComponent<BoxCollider2D>();
    box.size = {40.f, 40.f};
    int taps = 0;
    box.onTap.addListener([&] { ++taps; });
    Input::setScreenSize({2400.f, 1080.f});
    activate();
    // Takes raw screen pixels, with rows counted from the top. Press and release go into the same
    // frame.
    const auto press = [](Vec2 at) {
        Input::queuePointer({PointerEvent::Kind::Down, at, 0});
        Input::queuePointer({PointerEvent::Kind::Up, at, 0});
        frame();
    };
    // The button spans x 2160..2360 and rows 840..1040 of this screen.
    press({2350.f, 1030.f});
    EXPECT_EQ(journal, (Journal{"attack.enter", "attack.down", "attack.up", "attack.click", "attack.exit"}));
    journal.clear();
    press({1860.f, 1030.f});  // where it sits on a 16:9 screen
    EXPECT_TRUE(journal.empty());
    // The world's origin sits at the middle of the wide screen, (1200, 540). The monster's y of
    // -270 lies below it, which is row 810.
    press({1200.f + 110.f, 540.f + 270.f});
    EXPECT_EQ(taps, 1);
}

// The second press carries the same pointer number as the first, so the first must be over. The
// old object gets its up and exit before the new one is entered, and no click, since no release
// came over it.
TEST_F(EventDispatch, APressWhoseReleaseWasLostEndsWithoutAClickWhenTheNextComes) {
    probed(ui.canvas, "attack", 100.f, 100.f, 200.f, 200.f);
    probed(ui.canvas, "potion", 500.f, 100.f, 200.f, 200.f);
    activate();
    down({150.f, 150.f});
    down({550.f, 150.f});
    up({550.f, 150.f});
    frame();
    EXPECT_EQ(journal, (Journal{"attack.enter", "attack.down", "attack.up", "attack.exit", "potion.enter", "potion.down",
                                "potion.up", "potion.click", "potion.exit"}));
}

// The event system still had this object as pressed and hovered when it went. The later release
// must reach nobody: no up, click or exit.
TEST_F(EventDispatch, ADestroyedPressedObjectIsForgotten) {
    GameObject& doomed = probed(ui.canvas, "doomed", 100.f, 100.f, 200.f, 200.f);
    Scene& scene = activate();
    down({150.f, 150.f});
    frame();
    scene.destroy(doomed);
    frame();
    up({150.f, 150.f});
    frame();
    EXPECT_EQ(journal, (Journal{"doomed.enter", "doomed.down"}));
}

} // namespace

namespace {

// Two small buttons side by side on a plate, and one left under a shade, on a phone held sideways:
// each button is 60 units (22 points) a side there, so it takes taps 122 units (44 points) wide.
class SmallTargets : public EventDispatch {
protected:
    void SetUp() override {
        // The base has to run first, because it sets the full HD size that the next line replaces.
        // The shade is added after the covered button so that it lies on top, and the scene goes
        // live once all is built.
        EventDispatch::SetUp();
        Input::setScreenSize({844.f, 390.f});
        UiScene::image(ui.canvas, "plate", 300.f, 400.f, 400.f, 300.f);
        probed(ui.canvas, "left", 400.f, 500.f, 60.f, 60.f);
        probed(ui.canvas, "right", 470.f, 500.f, 60.f, 60.f);
        probed(ui.canvas, "covered", 1200.f, 500.f, 60.f, 60.f);
        UiScene::image(ui.canvas, "shade", 1000.f, 0.f, 920.f, 1080.f);
        activate();
    }
    // Converts through the current screen size and not a fixed one, so it also works after a test
    // has changed the screen. The journal is emptied first, so its first entry belongs to this
    // tap. Plate and shade carry no probe, so a tap they take reads as nothing.
    std::string firstHeardAt(Vec2 ref) {
        journal.clear();
        const Vec2 at = Letterbox::fit(Input::screenSize()).toScreen(ref);
        Input::queuePointer({PointerEvent::Kind::Down, at, 0});
        frame();
        Input::queuePointer({PointerEvent::Kind::Up, at, 0});
        frame();
        return journal.empty() ? "nothing" : journal.front();
    }
};

// The left button's centre is (430, 530), and a tap area of 122 units reaches 61 from it, to x 369
// to 491 and y 469 to 591. So y 590 is inside and 650 is not.
TEST_F(SmallTargets, ATapNearASmallButtonGoesToTheNearestOneDrawnAboveWhereItLanded) {
    struct Case {
        Vec2 at;
        const char* heard;
    };
    // An own rectangle comes before a tap area: x 440 also lies in the right button's area, which
    // starts at 439, yet the left one gets it. Between the two the distance decides: 463 is 3
    // units from the left one's edge and 7 from the right one's, and 468 is 8 and 2.
    const Case cases[] = {
        {{430.f, 590.f}, "left.enter"},   // 30 units above it, on the plate
        {{430.f, 470.f}, "left.enter"},   // 30 units below it
        {{463.f, 530.f}, "left.enter"},   // between the two, nearer the left
        {{468.f, 530.f}, "right.enter"},  // nearer the right
        {{440.f, 530.f}, "left.enter"},   // its own rectangle, inside the right one's tap area too
        {{475.f, 530.f}, "right.enter"},
        {{430.f, 650.f}, "nothing"},      // past the tap area: the plate takes it
        {{1230.f, 590.f}, "nothing"},     // the shade covers the button and what is around it
        {{1230.f, 530.f}, "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(firstHeardAt(c.at), c.heard) << c.at.x << ", " << c.at.y;
}

TEST_F(SmallTargets, OnAScreenThatShowsThemBigEnoughButtonsTakeOnlyTheirOwnRectangle) {
    // At one pixel per unit the buttons are 60 points wide, more than the 44 asked for, so nothing
    // is added around them. The same point 30 units above the left button now goes to the plate.
    Input::setScreenSize({1920.f, 1080.f});
    EXPECT_EQ(firstHeardAt({430.f, 590.f}), "nothing");
    EXPECT_EQ(firstHeardAt({430.f, 530.f}), "left.enter");
}

} // namespace
