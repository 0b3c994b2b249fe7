/*
 * Feeds keys, pad buttons and pointer events into Input and checks what the actions and hints make
 * of them. Events are only queued until Input::beginFrame() turns them into the state of the new
 * frame, so each check follows a beginFrame(). An InputActions object holds just the bindings and
 * is const in the tests; pressed, held and released follow from Input's shared state.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/InputActions.h"

using namespace orvo;

namespace {

// Each binding is a list of keys followed by a list of pad buttons, and any one of them triggers
// the action.
InputActions attackAndLife() {
    InputActions a;
    a.bind("attack", {{Key::Space, Key::J}, {PadButton::A}});
    a.bind("life", {{Key::K}, {PadButton::X}});
    return a;
}

TEST(InputActions, AnyBoundKeyOrButtonPressesHoldsAndReleasesTheAction) {
    const InputActions actions = attackAndLife();
    Input::queueKey(Key::J, true);
    Input::beginFrame();
    EXPECT_TRUE(actions.pressed("attack"));
    EXPECT_TRUE(actions.held("attack"));
    EXPECT_FALSE(actions.pressed("life"));

    // A second source held on: the action stays held until the last one lets go.
    Input::queuePad(PadButton::A, true);
    Input::beginFrame();
    // Space/J and pad A both belong to "attack". With J up and A still down the action is held,
    // and it must not report a release yet.
    Input::queueKey(Key::J, false);
    Input::beginFrame();
    EXPECT_FALSE(actions.pressed("attack"));
    EXPECT_TRUE(actions.held("attack"));
    EXPECT_FALSE(actions.released("attack"));

    Input::queuePad(PadButton::A, false);
    Input::beginFrame();
    EXPECT_FALSE(actions.held("attack"));
    EXPECT_TRUE(actions.released("attack"));
    // A release lasts one frame: the next beginFrame() clears it without any new event.
    Input::beginFrame();
    EXPECT_FALSE(actions.released("attack"));

    // Down and up within one frame: a press and a release, nothing held.
    Input::queueKey(Key::K, true);
    Input::queueKey(Key::K, false);
    Input::beginFrame();
    EXPECT_TRUE(actions.pressed("life"));
    EXPECT_TRUE(actions.released("life"));
    EXPECT_FALSE(actions.held("life"));
    // A name that was never bound simply reads as not pressed.
    EXPECT_FALSE(actions.pressed("unknown"));
}

TEST(InputActions, HintsNameWhatToPressOnTheDeviceUsedLast) {
    const InputActions actions = attackAndLife();
    EXPECT_EQ(Input::lastDevice(), InputDevice::Pointer);
    // The bound keys are joined with a slash in the order they were given to bind(). A device
    // without bindings, or an unknown action, gives an empty hint.
    EXPECT_EQ(actions.hint("attack", InputDevice::Keyboard), "Space/J");
    EXPECT_EQ(actions.hint("attack", InputDevice::Gamepad), "A");
    EXPECT_EQ(actions.hint("attack", InputDevice::Pointer), "");
    EXPECT_EQ(actions.hint("unknown", InputDevice::Keyboard), "");

    struct Step {
        const char* what;
        void (*queue)();
        InputDevice last;
    };
    // The steps build on each other, because the last device carries over. The pointer move
    // expects Gamepad, left by the pad press before it: moving alone does not switch the device,
    // pressing does.
    const Step steps[] = {
        {"key down", [] { Input::queueKey(Key::K, true); }, InputDevice::Keyboard},
        {"key up", [] { Input::queueKey(Key::K, false); }, InputDevice::Keyboard},
        {"pad down", [] { Input::queuePad(PadButton::X, true); }, InputDevice::Gamepad},
        {"pointer move", [] { Input::queuePointer({PointerEvent::Kind::Move, {5.f, 5.f}, 0}); }, InputDevice::Gamepad},
        {"pointer down", [] { Input::queuePointer({PointerEvent::Kind::Down, {5.f, 5.f}, 0}); }, InputDevice::Pointer},
        {"pad's back", [] { Input::queueKey(Key::Back, true, InputDevice::Gamepad); }, InputDevice::Gamepad},
    };
    for (const Step& s : steps) {
        s.queue();
        Input::beginFrame();
        EXPECT_EQ(Input::lastDevice(), s.last) << s.what;
    }
    // Input queued for the next frame does not change this one's.
    Input::queuePad(PadButton::A, true);
    EXPECT_EQ(Input::lastDevice(), InputDevice::Gamepad);
    Input::queuePointer({PointerEvent::Kind::Down, {5.f, 5.f}, 1});
    EXPECT_EQ(Input::lastDevice(), InputDevice::Gamepad);
}

TEST(InputActions, AnyKeyAndFocusLossAreOneFrameEach) {
    Input::queueKey(Key::Other, true);
    Input::queueFocusLost();
    Input::beginFrame();
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_TRUE(Input::focusLost());
    // No key-up was queued, so the key is still down here. anyKeyDown() reports the moment of
    // pressing, not the holding.
    Input::beginFrame();
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::focusLost());
    // Pad buttons count as keys for this question too.
    Input::queuePad(PadButton::Start, true);
    Input::beginFrame();
    EXPECT_TRUE(Input::anyKeyDown());
}

} // namespace
