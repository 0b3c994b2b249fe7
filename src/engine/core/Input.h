#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace orvo {

class Component;

// Other stands for any key without a name of its own: it still counts as a key press.
enum class Key { Back, Escape, Enter, Space, F11, Left, Right, Up, Down, Backspace, J, K, L, P, M, Num1, Num2, Num3, Num4, Other };

// Buttons of a gamepad, by position as on the common layout (A below, B right, X left, Y above).
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight };

// Where the player's last press came from.
enum class InputDevice { Pointer, Keyboard, Gamepad };

struct PointerEvent {
    enum class Kind { Down, Up, Move };
    Kind kind = Kind::Down;
    Vec2 position{};  // screen pixels, origin top-left
    int pointerId = 0;
};

// Hears every input as it is queued, in the order it came, and each change of the screen size:
// a recording of the run listens here, so a replay queues the same calls again.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void heardPointer(const PointerEvent& event) = 0;
    virtual void heardKey(Key key, bool down, InputDevice from) = 0;
    virtual void heardPad(PadButton button, bool down) = 0;
    virtual void heardFocusLost() = 0;
    virtual void heardText(const std::string& utf8) = 0;
    virtual void heardScreenSize(Vec2 size) = 0;
};

// Input of the current frame. Backends (SDL, headless, tests) queue events; the frame loop
// hands them to the frame in the order they came.
class Input {
public:
    // At most one listener; nullptr stops listening. reset() also stops it.
    static void setListener(InputListener* listener);

    static void queuePointer(PointerEvent event);
    // `from` tells which device the key stands for (a gamepad's B button also asks back).
    static void queueKey(Key key, bool down, InputDevice from = InputDevice::Keyboard);
    static void queuePad(PadButton button, bool down);
    // The window lost the input focus.
    static void queueFocusLost();
    static void queueText(const std::string& utf8);

    // Events of this frame.
    static const std::vector<PointerEvent>& pointerEvents();
    static bool getKeyDown(Key key);
    static bool getKey(Key key);
    static bool getKeyUp(Key key);
    static bool getPadDown(PadButton button);
    static bool getPad(PadButton button);
    static bool getPadUp(PadButton button);
    // Some key or gamepad button went down this frame.
    static bool anyKeyDown();
    // The device of the last press (a pointer down, a key or a gamepad button) up to this frame.
    static InputDevice lastDevice();
    static bool focusLost();
    static const std::string& textInput();

    static Vec2 pointerPosition();
    static bool pointerHeld();

    static Vec2 screenSize();
    static void setScreenSize(Vec2 size);

    // Wakes the component (Component::wake) as the next frame with any input begins: a pointer
    // event, a key or gamepad button, a lost focus, text, or input reset. Once: a component that
    // sleeps again asks again. A component destroyed meanwhile is left alone.
    static void wakeOnNextInput(Component& component);

    // Frame loop only: makes queued input the current frame's.
    static void beginFrame();
    static void reset();
};

} // namespace orvo
