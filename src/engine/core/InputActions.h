#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

namespace orvo {

// Named actions over keys and gamepad buttons: game code asks whether "attack" went down rather
// than Space or J, and a hint can name what to press on the device in use.
class InputActions {
public:
    struct Binding {
        std::vector<Key> keys;
        std::vector<PadButton> pads;
    };

    // Binding an action again replaces its keys and buttons.
    void bind(const std::string& action, Binding binding);
    bool isBound(std::string_view action) const;

    // A bound key or button went down this frame.
    bool pressed(std::string_view action) const;
    // Some bound key or button is down.
    bool held(std::string_view action) const;
    // A bound key or button went up this frame and none is down any more.
    bool released(std::string_view action) const;

    // What to press for the action on that device ("Space/J", "A"); empty when nothing there.
    std::string hint(std::string_view action, InputDevice device) const;

    static std::string_view nameOf(Key key);
    static std::string_view nameOf(PadButton button);

private:
    const Binding* find(std::string_view action) const;

    std::map<std::string, Binding, std::less<>> bindings_;
};

} // namespace orvo
