#pragma once
#include <functional>
#include <string>

namespace orvo {

// One frame of the engine: clock, input, scene activation, engine systems, the scene's hooks.
// Backends call step() with the frame's duration; tests call it with a fixed delta.
class FrameLoop {
public:
    using Hook = std::function<void()>;

    // Systems run every frame, before the scene's hooks (input dispatch, downloads) or after them
    // (sound sync). Registering the same name again replaces the system.
    static void addSystemBeforeScene(const std::string& name, Hook hook);
    static void addSystemAfterScene(const std::string& name, Hook hook);
    static void removeSystem(const std::string& name);

    static void step(float deltaSeconds);
};

} // namespace orvo
