#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace orvo {

enum class Key { Back, Escape, Enter, Space, F11, Left, Right, Up, Down, Backspace };

struct PointerEvent {
    enum class Kind { Down, Up, Move };
    Kind kind = Kind::Down;
    Vec2 position{};  // screen pixels, origin top-left
    int pointerId = 0;
};

// Input of the current frame. Backends (SDL, headless, tests) queue events; the frame loop
// hands them to the frame in the order they came.
class Input {
public:
    static void queuePointer(PointerEvent event);
    static void queueKey(Key key, bool down);
    static void queueText(const std::string& utf8);

    // Events of this frame.
    static const std::vector<PointerEvent>& pointerEvents();
    static bool getKeyDown(Key key);
    static bool getKey(Key key);
    static const std::string& textInput();

    static Vec2 pointerPosition();
    static bool pointerHeld();

    static Vec2 screenSize();
    static void setScreenSize(Vec2 size);

    // Frame loop only: makes queued input the current frame's.
    static void beginFrame();
    static void reset();
};

} // namespace orvo
