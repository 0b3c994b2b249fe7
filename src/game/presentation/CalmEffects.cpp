/*
 * Decides whether flashes are toned down and applies that to their timing and opacity. flashGap
 * and calm both ask on(), which reads the store on each call unless the run's flag is set, so a
 * changed setting counts from the next call.
 */
#include "game/presentation/CalmEffects.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Debug.h"
#include "engine/store/SettingsStore.h"

namespace orvo {
namespace {

bool onForThisRun = false;
bool badValueReported = false;

} // namespace

std::optional<bool> CalmEffects::read(const std::string& text, std::string& error) {
    if (text.empty() || text == "0") return false;
    if (text == "1") return true;
    error = std::string("reduce flashing setting: stored '") + kKey + "' is '" + text + "', not \"0\" or \"1\"";
    return std::nullopt;
}

bool CalmEffects::storedOn() {
    std::string error;
    const std::optional<bool> stored = read(SettingsStore::current().getString(kKey), error);
    if (stored) return *stored;
    if (!badValueReported) {
        badValueReported = true;
        Debug::logWarning(error + "; effects stay as drawn");
    }
    return false;
}

void CalmEffects::store(bool on) { SettingsStore::current().setString(kKey, on ? "1" : "0"); }

void CalmEffects::setOnForThisRun(bool on) { onForThisRun = on; }

bool CalmEffects::on() { return onForThisRun || storedOn(); }

// The smallest calmed gap is 1/3 second: 0.1 becomes about 0.333, while 0.5 stays.
float CalmEffects::flashGap(float drawnGap) {
    return on() ? std::max(drawnGap, 1.f / kMaxFlashesPerSecond) : drawnGap;
}

void CalmEffects::calm(ParticleSystem* effect) {
    if (!effect || !on()) return;
    // Scales in place, so calming the same effect twice takes an opacity of 1 to 0.25.
    effect->startColor.a *= kContrastKept;
    effect->startColor2.a *= kContrastKept;
}

void CalmEffects::resetStatics() {
    onForThisRun = false;
    badValueReported = false;
}

} // namespace orvo
