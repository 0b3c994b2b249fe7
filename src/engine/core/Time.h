#pragma once
#include <cstdint>

namespace orvo {

// The frame clock. Time is handed in by the frame runner; nothing here reads the wall clock.
class Time {
public:
    // Scaled duration of the last frame, in seconds.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    // Scaled seconds since the run started.
    static double time();
    static std::int64_t frameCount();

    // Called by the frame runner at the start of each frame.
    static void beginFrame(float unscaledDelta);
    static void reset();
};

} // namespace orvo
