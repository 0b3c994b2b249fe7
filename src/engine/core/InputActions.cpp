/*
 * Maps action names to keys and gamepad buttons and answers questions about an action from the
 * current frame's Input. Each query finds the binding and then asks Input about its keys and
 * buttons in turn, so nothing about presses is stored here. An action that was never bound counts
 * as not pressed, held or released, and has an empty hint.
 */
#include "engine/core/InputActions.h"

#include <algorithm>

namespace orvo {
namespace {

template <class B, class Test> bool anyOf(const std::vector<B>& buttons, Test test) {
    return std::any_of(buttons.begin(), buttons.end(), test);
}

// Space and J give "Space/J"; an empty list gives an empty text.
template <class B> std::string joined(const std::vector<B>& buttons) {
    std::string text;
    for (B b : buttons) {
        if (!text.empty()) text += '/';
        text += InputActions::nameOf(b);
    }
    return text;
}

} // namespace

void InputActions::bind(const std::string& action, Binding binding) { bindings_[action] = std::move(binding); }

bool InputActions::isBound(std::string_view action) const { return find(action) != nullptr; }

// The map's transparent comparison takes the string_view as it is, without building a string for
// each lookup.
const InputActions::Binding* InputActions::find(std::string_view action) const {
    auto it = bindings_.find(action);
    return it == bindings_.end() ? nullptr : &it->second;
}

bool InputActions::pressed(std::string_view action) const {
    // Asked every frame by every key button: nothing went down, nothing to look up.
    if (!Input::anyKeyDown()) return false;
    const Binding* b = find(action);
    return b && (anyOf(b->keys, Input::getKeyDown) || anyOf(b->pads, Input::getPadDown));
}

// A tap that starts and ends within one frame is pressed and released but never held.
bool InputActions::held(std::string_view action) const {
    const Binding* b = find(action);
    return b && (anyOf(b->keys, Input::getKey) || anyOf(b->pads, Input::getPad));
}

bool InputActions::released(std::string_view action) const {
    const Binding* b = find(action);
    // With Space and J both down, letting go of Space reports nothing while J is held; the action
    // is released in the frame J goes up too.
    return b && !held(action) && (anyOf(b->keys, Input::getKeyUp) || anyOf(b->pads, Input::getPadUp));
}

std::string InputActions::hint(std::string_view action, InputDevice device) const {
    const Binding* b = find(action);
    if (!b) return {};
    switch (device) {
    case InputDevice::Keyboard: return joined(b->keys);
    case InputDevice::Gamepad: return joined(b->pads);
    // A pointer has no bindings, so there is nothing to name.
    default: return {};
    }
}

// The switch has no default, so a compiler can warn when a new key lacks a name. The return after
// it covers values outside the enum.
std::string_view InputActions::nameOf(Key key) {
    switch (key) {
    case Key::Back: return "Back";
    case Key::Escape: return "Esc";
    case Key::Enter: return "Enter";
    case Key::Space: return "Space";
    case Key::F11: return "F11";
    case Key::Left: return "\u2190";
    case Key::Right: return "\u2192";
    case Key::Up: return "\u2191";
    case Key::Down: return "\u2193";
    case Key::Backspace: return "Backspace";
    case Key::J: return "J";
    case Key::K: return "K";
    case Key::L: return "L";
    case Key::P: return "P";
    case Key::M: return "M";
    case Key::Num1: return "1";
    case Key::Num2: return "2";
    case Key::Num3: return "3";
    case Key::Num4: return "4";
    case Key::Other: return "?";
    }
    return "?";
}

std::string_view InputActions::nameOf(PadButton button) {
    switch (button) {
    case PadButton::A: return "A";
    case PadButton::B: return "B";
    case PadButton::X: return "X";
    case PadButton::Y: return "Y";
    case PadButton::Back: return "Back";
    case PadButton::Start: return "Start";
    case PadButton::LeftShoulder: return "LB";
    case PadButton::RightShoulder: return "RB";
    case PadButton::DpadUp: return "\u2191";
    case PadButton::DpadDown: return "\u2193";
    case PadButton::DpadLeft: return "\u2190";
    case PadButton::DpadRight: return "\u2192";
    }
    return "?";
}

} // namespace orvo
