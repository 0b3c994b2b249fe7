#pragma once
#include <optional>
#include <string>

namespace orvo {

class ParticleSystem;

// The "Reduce flashing" switch, for players whom flashing light troubles: with it on, the
// lightning and the dragon's glow come at most 3 times a second at half their contrast (the
// battle has no screen shake). Stored under kKey ("1" on, "0" off, off when never set);
// `--reduce-flashing` turns it on for one run whatever is stored. Off, every effect is as drawn
// by the scene. Nothing here touches the fight, its randomness or its log.
class CalmEffects {
public:
    static constexpr const char* kKey = "orvo.reduceFlashing";
    // Flashes may come at most this often.
    static constexpr float kMaxFlashesPerSecond = 3.f;
    // Share of a flash's contrast against what lies behind it that is kept.
    static constexpr float kContrastKept = 0.5f;

    // A stored text read as the switch; nothing for a text the game never writes, with why in
    // error, naming the key.
    static std::optional<bool> read(const std::string& text, std::string& error);
    // The stored switch; a bad stored value counts as off and is named in the log once.
    static bool storedOn();
    static void store(bool on);
    // The run's `--reduce-flashing`.
    static void setOnForThisRun(bool on);
    // Whether effects are calmed now: the flag, then the stored switch.
    static bool on();

    // The gap between two flashes, at least the one they were drawn with.
    static float flashGap(float drawnGap);
    // Halves the contrast of an effect's particles (their opacity), when calmed.
    static void calm(ParticleSystem* effect);
    static void resetStatics();
};

} // namespace orvo
