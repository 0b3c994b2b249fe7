#pragma once
#include <string>

namespace orvo {

struct RoleAttribute;

// The fight's moments the player feels, each a short pulse through the engine's haptics: a heavy
// blow on the hero (one that takes more than a tenth of the hero's whole life), a critical hit, the
// finisher and a chest opening. The player's switch is stored under kKey ("1" on, "0" off, on when
// never set); `--no-vibration` turns it off for one run whatever is stored. Nothing here touches
// the fight, its randomness or its log.
class Vibration {
public:
    static constexpr const char* kKey = "orvo.vibration";
    static constexpr float kHeavyBlowShare = 0.1f;

    struct Pulse {
        float strength;
        int ms;
    };
    static constexpr Pulse kHeavyBlow{0.8f, 150};
    static constexpr Pulse kCritical{0.5f, 80};
    static constexpr Pulse kFinisher{1.f, 250};
    static constexpr Pulse kChestOpening{0.4f, 100};

    // The stored switch; a stored value other than "0" or "1" counts as on and is named in the log once.
    static bool storedOn();
    static void store(bool on);
    // The run's `--no-vibration`.
    static void setTurnedOffForThisRun(bool off);
    // Whether pulses reach the device now: the flag, then the stored switch.
    static bool on();

    // The hero's life before a blow against the record after it.
    static void blowOnHero(float lifeBefore, const RoleAttribute& after);
    static void critical();
    static void finisher();
    static void chestOpening();

    static void resetStatics();

private:
    static void send(Pulse pulse);
};

} // namespace orvo
