/*
 * Checks how SDL events become engine input, and how a frame clock turns counter values into frame
 * times. The fixture's helpers build SDL events by hand, SdlInput::handle translates them, and the
 * static Input class is then asked for the result. What handle receives shows up in Input only
 * after the next beginFrame, so the tests alternate between feeding events and starting frames.
 * The FrameClock test stands apart and uses neither.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Input.h"
#include "engine/platform/sdl/FrameClock.h"
#include "engine/platform/sdl/SdlInput.h"

using namespace orvo;

namespace {

class SdlInputMapping : public ::testing::Test {
protected:
    // A 1280x720-point window drawn at twice the density.
    void SetUp() override { input.setSizes({1280.f, 720.f}, {2560.f, 1440.f}); }
    // SDL_Event is a union, so the values must go into the member that belongs to the type: motion
    // for moves, button for presses and releases.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = button;
        }
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, unlike the mouse, which reports
    // points.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    SdlInput input;
};

TEST_F(SdlInputMapping, MouseAndFingersBecomePointersInDrawingPixels) {
    // The return value tells whether the event was used. Mouse points are doubled to reach drawing
    // pixels: (100, 50) becomes (200, 100).
    EXPECT_TRUE(input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 50)));
    EXPECT_TRUE(input.handle(mouse(SDL_MOUSEMOTION, 110, 60)));
    EXPECT_TRUE(input.handle(mouse(SDL_MOUSEBUTTONUP, 120, 70)));
    EXPECT_FALSE(input.handle(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)));  // a finger seen as a mouse
    EXPECT_FALSE(input.handle(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT)));
    // The fraction is multiplied by the drawing size: 0.5 of 2560 is 1280 and 0.25 of 1440 is 360.
    // Pointer 0 belongs to the mouse, and a new finger takes the lowest free number from 1 up,
    // whatever its SDL id.
    EXPECT_TRUE(input.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f)));
    EXPECT_TRUE(input.handle(finger(SDL_FINGERDOWN, 99, 1.f, 1.f)));
    EXPECT_TRUE(input.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f)));
    EXPECT_TRUE(input.handle(finger(SDL_FINGERDOWN, 55, 0.f, 0.f)));  // takes the pointer 77 left free
    Input::beginFrame();

    using K = PointerEvent::Kind;
    struct Expected {
        K kind;
        Vec2 at;
        int pointer;
    };
    const Expected expected[] = {
        {K::Down, {200.f, 100.f}, 0}, {K::Move, {220.f, 120.f}, 0},  {K::Up, {240.f, 140.f}, 0},
        {K::Down, {1280.f, 360.f}, 1}, {K::Down, {2560.f, 1440.f}, 2}, {K::Up, {1280.f, 360.f}, 1},
        {K::Down, {0.f, 0.f}, 1},
    };
    const auto& got = Input::pointerEvents();
    // Seven events were accepted and seven must arrive, so the refused ones left nothing behind.
    // Stopping here on a mismatch also keeps the loop from reading past the end of expected.
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, expected[i].kind) << i;
        EXPECT_EQ(got[i].position, expected[i].at) << i;
        EXPECT_EQ(got[i].pointerId, expected[i].pointer) << i;
    }
}

TEST_F(SdlInputMapping, LosingTheWindowReleasesWhatIsHeld) {
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    input.handle(mouse(SDL_MOUSEMOTION, 200, 60));
    input.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    input.handle(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    input.handle(finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    // Moves the presses into a frame of their own, so that the next frame holds nothing but the
    // releases.
    Input::beginFrame();
    input.releaseAll();
    input.releaseAll();  // nothing left the second time
    Input::beginFrame();
    const auto& got = Input::pointerEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(got[0].pointerId, 0);
    // The release comes at the last known position, (200, 60) doubled, and not where the button
    // went down.
    EXPECT_EQ(got[0].position, (Vec2{400.f, 120.f}));
    EXPECT_EQ(got[1].kind, PointerEvent::Kind::Up);
    // Finger 8 had already been lifted, so only finger 7, pointer 1, still needs a release.
    EXPECT_EQ(got[1].pointerId, 1);
    EXPECT_EQ(got[1].position, (Vec2{1280.f, 720.f}));
}

TEST_F(SdlInputMapping, EscapeAndTheAndroidBackKeyAreBack) {
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        // Clears what the previous key left behind, so each key is tested from the same empty
        // state.
        Input::reset();
        input.handle(key(SDL_KEYDOWN, sym));
        Input::beginFrame();
        EXPECT_TRUE(Input::getKeyDown(Key::Back)) << sym;
        input.handle(key(SDL_KEYUP, sym));
        Input::beginFrame();
        // getKey tells whether the key is held, getKeyDown only whether it was pressed in this
        // frame.
        EXPECT_FALSE(Input::getKey(Key::Back)) << sym;
    }
}

TEST_F(SdlInputMapping, HeldEditingKeysRepeatAndTextArrives) {
    input.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyDown(Key::Backspace));
    // A repeat counts as a new press for Backspace, so holding it keeps deleting. Back gets a real
    // press and a repeat in the same frame.
    input.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE, true));
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true));
    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyDown(Key::Backspace));
    EXPECT_TRUE(Input::getKeyDown(Key::Back));
    Input::beginFrame();
    EXPECT_FALSE(Input::getKeyDown(Key::Back));  // a held back key asks once
    EXPECT_TRUE(Input::getKey(Key::Back));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The accented characters take two bytes each in UTF-8 and must arrive unchanged.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(input.handle(text));
    Input::beginFrame();
    EXPECT_EQ(Input::textInput(), "\xc3\xa9t\xc3\xa9");
    // A key without a name of its own still counts as a press; a modifier alone does not.
    EXPECT_TRUE(input.handle(key(SDL_KEYDOWN, SDLK_q)));
    EXPECT_FALSE(input.handle(key(SDL_KEYDOWN, SDLK_LSHIFT)));
    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyDown(Key::Other));
}

TEST_F(SdlInputMapping, GamepadButtonsArriveAndBAlsoAsksBack) {
    auto button = [](Uint32 type, Uint8 b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = b;
        return e;
    };
    EXPECT_TRUE(input.handle(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)));
    EXPECT_TRUE(input.handle(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)));
    EXPECT_TRUE(input.handle(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT)));
    Input::beginFrame();
    EXPECT_TRUE(Input::getPadDown(PadButton::A));
    EXPECT_TRUE(Input::getPad(PadButton::DpadLeft));
    // Nobody touched the keyboard: Back is down because of pad button B, which is reported as a
    // key as well as a pad button.
    EXPECT_TRUE(Input::getKeyDown(Key::Back));
    EXPECT_EQ(Input::lastDevice(), InputDevice::Gamepad);

    input.handle(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    Input::beginFrame();
    EXPECT_TRUE(Input::getPadUp(PadButton::A));
    // The window lost: what the pad still holds is let go.
    input.releaseAll();
    Input::beginFrame();
    EXPECT_FALSE(Input::getPad(PadButton::B));
    EXPECT_FALSE(Input::getPad(PadButton::DpadLeft));
    // Back was held through B, so it has to be let go together with B.
    EXPECT_FALSE(Input::getKey(Key::Back));
}

TEST(FrameClock, MeasuresCapsAndStopsWhilePaused) {
    // The argument is the number of counter ticks per second, so 16 ticks are 0.016 seconds.
    FrameClock clock(1000);
    struct Step {
        std::uint64_t now;
        bool paused;
        float delta;
    };
    const Step steps[] = {
        {5000, false, 0.f},   // the first frame has no previous one
        {5016, false, 0.016f},
        {5050, false, 0.034f},
        {9000, false, 0.1f},  // a stall is one capped frame
        {9500, true, 0.f},    // minimised: no game time
        {20000, true, 0.f},
        {20020, false, 0.02f},  // time while paused does not come back at once
        {20010, false, 0.f},    // a counter that goes back gives no negative time
    };
    // One clock runs through all rows, so their order matters. From 5050 to 9000 would be 3.95
    // seconds and is cut to 0.1. Paused calls still store the counter, which is why 20020 is
    // measured from 20000 and gives 0.02. The counter is unsigned, so going back from 20020 to
    // 20010 would wrap to a huge number if it were simply subtracted.
    for (const Step& s : steps) EXPECT_NEAR(clock.next(s.now, s.paused), s.delta, 1e-6f) << s.now;
}

} // namespace
