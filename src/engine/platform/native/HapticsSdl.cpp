#include <SDL.h>

#include "engine/platform/Haptics.h"

namespace orvo {
namespace {

// Rumbles every game controller the input side has opened; without one, nothing happens. It opens
// no controller of its own, so it never holds a pad the input side has let go.
class ControllerRumble : public Haptics {
public:
    void pulse(float strength, int ms) override {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
        const auto motor = static_cast<Uint16>(strength * 0xFFFF);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            if (pad) SDL_GameControllerRumble(pad, motor, motor, static_cast<Uint32>(ms));
        }
    }
};

} // namespace

std::unique_ptr<Haptics> Haptics::openDefault() { return std::make_unique<ControllerRumble>(); }

} // namespace orvo
