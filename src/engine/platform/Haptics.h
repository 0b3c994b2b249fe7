#pragma once
#include <memory>
#include <vector>

namespace orvo {

// A short vibration the player feels: a gamepad's rumble on the desktop, the phone's motor on the
// page. The game asks for pulses through send(); a device without a motor, or a player who turned
// vibration off, makes them nothing. A pulse never touches the fight or its log.
class Haptics {
public:
    virtual ~Haptics() = default;
    // strength 0..1, length in milliseconds.
    virtual void pulse(float strength, int ms) = 0;

    // Installs the device (nullptr removes it: pulses go nowhere).
    static void install(std::unique_ptr<Haptics> device);
    static Haptics* device();
    // The player's switch; on until turned off.
    static void setEnabled(bool on);
    static bool enabled();
    // One pulse to the installed device when vibration is on; strength is clamped to 0..1 and the
    // length to 1..kMaxMs.
    static void send(float strength, int ms);
    // This platform's device: SDL's game-controller rumble on the desktop, navigator.vibrate on the page.
    static std::unique_ptr<Haptics> openDefault();

    static constexpr int kMaxMs = 1000;
};

// Keeps every pulse instead of feeling it: the device of headless runs and tests.
class RecordedHaptics : public Haptics {
public:
    struct Pulse {
        float strength;
        int ms;
        bool operator==(const Pulse&) const = default;
    };
    void pulse(float strength, int ms) override { pulses.push_back({strength, ms}); }
    std::vector<Pulse> pulses;
};

} // namespace orvo
