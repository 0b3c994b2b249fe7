/*
 * Gathers input as it arrives and hands it over one frame at a time. The queue functions tell the
 * listener, then store the event; beginFrame() turns what is stored into the frame's state, which
 * the getters return until the next call. Components waiting for input sit in a separate list and
 * are woken at the end of beginFrame() if anything was heard since the previous one.
 */
#include "engine/core/Input.h"

#include "engine/core/Component.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace orvo {
namespace {
// Presses and releases of one kind of button, as the frame sees them.
template <class B> struct Buttons {
    std::vector<std::pair<B, bool>> queued;
    std::set<B> held, pressed, released;

    // Replays the queue in order, so a tap that starts and ends between two frames is not lost:
    // down then up leaves the button in both pressed and released, but not in held. A repeated
    // down while held is no new press, and an up for a button not held is ignored.
    void beginFrame() {
        pressed.clear();
        released.clear();
        for (auto [button, down] : queued) {
            if (down) {
                if (!held.count(button)) pressed.insert(button);
                held.insert(button);
            } else if (held.erase(button)) {
                released.insert(button);
            }
        }
        queued.clear();
    }
};

struct State {
    std::vector<PointerEvent> queuedPointers, framePointers;
    Buttons<Key> keys;
    Buttons<PadButton> pads;
    InputDevice queuedDevice = InputDevice::Pointer, frameDevice = InputDevice::Pointer;
    bool queuedFocusLost = false, frameFocusLost = false;
    std::string queuedText, frameText;
    Vec2 pointer{};
    bool pointerDown = false;
    Vec2 screen{1920.f, 1080.f};
    InputListener* listener = nullptr;
};
State& state() {
    static State s;
    return s;
}

// Components asleep until the next input, kept apart from State so reset() keeps them.
struct Sleeper {
    Component* component;
    // Expires with the component; the raw pointer above may be used only while this has not
    // expired.
    std::weak_ptr<void> life;
};
struct InputSleepers {
    std::vector<Sleeper> waiting;
    bool inputSinceFrame = false;
};
InputSleepers& sleepers() {
    static InputSleepers s;
    return s;
}
void heard() { sleepers().inputSinceFrame = true; }

void wakeSleepers() {
    InputSleepers& s = sleepers();
    // The flag is cleared even when nobody waits. Otherwise old input would wake a component that
    // falls asleep later.
    if (!std::exchange(s.inputSinceFrame, false) || s.waiting.empty()) return;
    // A component woken here may ask again at once; it waits for the frame after.
    const std::vector<Sleeper> due = std::exchange(s.waiting, {});
    for (const Sleeper& sleeper : due)
        if (!sleeper.life.expired()) sleeper.component->wake();
}
} // namespace

void Input::wakeOnNextInput(Component& component) {
    std::vector<Sleeper>& waiting = sleepers().waiting;
    for (const Sleeper& s : waiting)
        if (s.component == &component && !s.life.expired()) return;
    waiting.push_back({&component, component.lifeToken()});
}

void Input::setListener(InputListener* listener) { state().listener = listener; }

void Input::queuePointer(PointerEvent event) {
    heard();
    if (state().listener) state().listener->heardPointer(event);
    // Moves and releases leave the device alone; only a press changes it.
    if (event.kind == PointerEvent::Kind::Down) state().queuedDevice = InputDevice::Pointer;
    state().queuedPointers.push_back(event);
}
void Input::queueKey(Key key, bool down, InputDevice from) {
    heard();
    if (state().listener) state().listener->heardKey(key, down, from);
    if (down) state().queuedDevice = from;
    state().keys.queued.emplace_back(key, down);
}
void Input::queuePad(PadButton button, bool down) {
    heard();
    if (state().listener) state().listener->heardPad(button, down);
    if (down) state().queuedDevice = InputDevice::Gamepad;
    state().pads.queued.emplace_back(button, down);
}
void Input::queueFocusLost() {
    heard();
    if (state().listener) state().listener->heardFocusLost();
    state().queuedFocusLost = true;
}
void Input::queueText(const std::string& utf8) {
    heard();
    if (state().listener) state().listener->heardText(utf8);
    // Appended, so "a" and "b" queued before the same frame arrive as "ab".
    state().queuedText += utf8;
}

// The reference stays bound to one vector whose contents change at the next beginFrame(); copy
// what has to outlast the frame.
const std::vector<PointerEvent>& Input::pointerEvents() { return state().framePointers; }
bool Input::getKeyDown(Key key) { return state().keys.pressed.count(key) > 0; }
bool Input::getKey(Key key) { return state().keys.held.count(key) > 0; }
bool Input::getKeyUp(Key key) { return state().keys.released.count(key) > 0; }
bool Input::getPadDown(PadButton button) { return state().pads.pressed.count(button) > 0; }
bool Input::getPad(PadButton button) { return state().pads.held.count(button) > 0; }
bool Input::getPadUp(PadButton button) { return state().pads.released.count(button) > 0; }
bool Input::anyKeyDown() { return !state().keys.pressed.empty() || !state().pads.pressed.empty(); }
InputDevice Input::lastDevice() { return state().frameDevice; }
bool Input::focusLost() { return state().frameFocusLost; }
const std::string& Input::textInput() { return state().frameText; }
Vec2 Input::pointerPosition() { return state().pointer; }
bool Input::pointerHeld() { return state().pointerDown; }
Vec2 Input::screenSize() { return state().screen; }
// Takes effect at once rather than with the next frame, and does not count as input, so a resize
// wakes no sleeper.
void Input::setScreenSize(Vec2 size) {
    if (state().listener) state().listener->heardScreenSize(size);
    state().screen = size;
}

void Input::beginFrame() {
    State& s = state();
    // The swap hands over the queued events, and the clear then drops those of the previous frame.
    s.framePointers.swap(s.queuedPointers);
    s.queuedPointers.clear();
    s.frameText.swap(s.queuedText);
    s.queuedText.clear();
    s.keys.beginFrame();
    s.pads.beginFrame();
    // Copied, not cleared: without a new press the last device stays in force.
    s.frameDevice = s.queuedDevice;
    s.frameFocusLost = std::exchange(s.queuedFocusLost, false);
    for (const PointerEvent& e : s.framePointers) {
        // The last event wins, whatever its pointerId. After a down and an up in one frame
        // pointerHeld() is false, though pointerEvents() holds both.
        s.pointer = e.position;
        if (e.kind == PointerEvent::Kind::Down) s.pointerDown = true;
        if (e.kind == PointerEvent::Kind::Up) s.pointerDown = false;
    }
    wakeSleepers();
}

void Input::reset() {
    const Vec2 screen = state().screen;
    state() = State{};
    state().screen = screen;
    // Sleepers outlive the reset, and this makes the next beginFrame() wake them even with nothing
    // queued.
    heard();
}

} // namespace orvo
