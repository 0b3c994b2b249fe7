/*
 * Sends a haptic pulse for battle events, each through send, which needs a device, a stored
 * setting that is not off, and no switch-off for this run.
 */
#include "game/battle/Vibration.h"

#include "engine/core/Debug.h"
#include "engine/platform/Haptics.h"
#include "engine/store/SettingsStore.h"
#include "game/combat/RoleAttribute.h"

namespace orvo {
namespace {

bool turnedOffForThisRun = false;
bool badValueReported = false;

} // namespace

bool Vibration::storedOn() {
    const std::string text = SettingsStore::current().getString(kKey);
    if (text.empty() || text == "1") return true;
    if (text == "0") return false;
    // The setting may be read at each pulse, so a bad value is reported once, not each time.
    if (!badValueReported) {
        badValueReported = true;
        Debug::logWarning(std::string("vibration setting: stored '") + kKey + "' is '" + text +
                          "', not \"0\" or \"1\"; vibration stays on");
    }
    return true;
}

void Vibration::store(bool on) { SettingsStore::current().setString(kKey, on ? "1" : "0"); }

void Vibration::setTurnedOffForThisRun(bool off) { turnedOffForThisRun = off; }

// The run's switch wins: storing "1" does not undo it.
bool Vibration::on() { return !turnedOffForThisRun && storedOn(); }

void Vibration::blowOnHero(float lifeBefore, const RoleAttribute& after) {
    // Without the first test a maximum of 0 would make the threshold 0, and the smallest loss
    // would count as heavy.
    if (after.maxLifeValue > 0.f && lifeBefore - after.lifeValue > kHeavyBlowShare * after.maxLifeValue)
        send(kHeavyBlow);
}

void Vibration::critical() { send(kCritical); }

void Vibration::finisher() { send(kFinisher); }

void Vibration::chestOpening() { send(kChestOpening); }

void Vibration::resetStatics() {
    turnedOffForThisRun = false;
    badValueReported = false;
}

void Vibration::send(Pulse pulse) {
    // Without a device the store is not read at all: headless battles by the thousand stay as fast.
    if (!Haptics::device() || !on()) return;
    Haptics::send(pulse.strength, pulse.ms);
}

} // namespace orvo
