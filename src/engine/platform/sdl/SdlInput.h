#pragma once
#include <cstdint>
#include <map>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

union SDL_Event;

namespace orvo {

// Hands SDL's mouse, touch, keyboard and text events to orvo::Input, in screen pixels of the
// drawing surface (which differ from window points on high-density screens). The mouse is
// pointer 0; each finger gets its own pointer from 1 on. Escape and the Android back key both
// arrive as Key::Back. Gamepads come through SDL's game-controller interface, opened as they are
// plugged in; their B button also asks back.
class SdlInput {
public:
    SdlInput() = default;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    ~SdlInput();

    // Window size in points and drawing size in pixels, for mapping positions.
    void setSizes(Vec2 windowPoints, Vec2 outputPixels);
    // True when the event was input and has been queued.
    bool handle(const SDL_Event& event);
    // Releases every pointer and gamepad button that is down, pointers where they last were: the
    // window lost the focus and will not hear those releases.
    void releaseAll();
    // Lets every open gamepad go (before the controller subsystem stops).
    void closeAllPads();

private:
    Vec2 toPixels(float x, float y) const;
    void pointer(PointerEvent event);
    int fingerPointer(std::int64_t fingerId, bool release);
    void pad(PadButton button, bool down);
    void openPad(int deviceIndex);
    void closePad(std::int32_t instanceId);

    Vec2 window_{1.f, 1.f};
    Vec2 output_{1.f, 1.f};
    std::map<std::int64_t, int> fingers_;
    std::map<int, Vec2> held_;  // pointers that are down, at their last position
    std::map<std::int32_t, void*> pads_;  // open game controllers by joystick instance
    std::map<PadButton, int> heldPads_;   // how many pads hold each button
};

} // namespace orvo
