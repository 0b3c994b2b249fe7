#include "engine/core/Input.h"

#include <set>
#include <string>

namespace orvo {
namespace {
struct State {
    std::vector<PointerEvent> queuedPointers, framePointers;
    std::vector<std::pair<Key, bool>> queuedKeys;
    std::set<Key> held, pressedThisFrame;
    std::string queuedText, frameText;
    Vec2 pointer{};
    bool pointerDown = false;
    Vec2 screen{1920.f, 1080.f};
};
State& state() {
    static State s;
    return s;
}
} // namespace

void Input::queuePointer(PointerEvent event) { state().queuedPointers.push_back(event); }
void Input::queueKey(Key key, bool down) { state().queuedKeys.emplace_back(key, down); }
void Input::queueText(const std::string& utf8) { state().queuedText += utf8; }

const std::vector<PointerEvent>& Input::pointerEvents() { return state().framePointers; }
bool Input::getKeyDown(Key key) { return state().pressedThisFrame.count(key) > 0; }
bool Input::getKey(Key key) { return state().held.count(key) > 0; }
const std::string& Input::textInput() { return state().frameText; }
Vec2 Input::pointerPosition() { return state().pointer; }
bool Input::pointerHeld() { return state().pointerDown; }
Vec2 Input::screenSize() { return state().screen; }
void Input::setScreenSize(Vec2 size) { state().screen = size; }

void Input::beginFrame() {
    State& s = state();
    s.framePointers.swap(s.queuedPointers);
    s.queuedPointers.clear();
    s.frameText.swap(s.queuedText);
    s.queuedText.clear();
    s.pressedThisFrame.clear();
    for (auto [key, down] : s.queuedKeys) {
        if (down) {
            if (!s.held.count(key)) s.pressedThisFrame.insert(key);
            s.held.insert(key);
        } else {
            s.held.erase(key);
        }
    }
    s.queuedKeys.clear();
    for (const PointerEvent& e : s.framePointers) {
        s.pointer = e.position;
        if (e.kind == PointerEvent::Kind::Down) s.pointerDown = true;
        if (e.kind == PointerEvent::Kind::Up) s.pointerDown = false;
    }
}

void Input::reset() {
    const Vec2 screen = state().screen;
    state() = State{};
    state().screen = screen;
}

} // namespace orvo
