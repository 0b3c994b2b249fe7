/*
 * Holds one device and one switch for the whole program, each a static made on first use, and lets
 * send() pass a pulse only when both allow it.
 */
#include "engine/platform/Haptics.h"

#include <algorithm>
#include <cmath>

namespace orvo {
namespace {

std::unique_ptr<Haptics>& installed() {
    static std::unique_ptr<Haptics> device;
    return device;
}

bool& switchedOn() {
    static bool on = true;
    return on;
}

} // namespace

void Haptics::install(std::unique_ptr<Haptics> device) { installed() = std::move(device); }

Haptics* Haptics::device() { return installed().get(); }

void Haptics::setEnabled(bool on) { switchedOn() = on; }

bool Haptics::enabled() { return switchedOn(); }

void Haptics::send(float strength, int ms) {
    Haptics* target = device();
    if (!target || !enabled()) return;
    // std::clamp would hand a NaN straight back, so it is turned into 0 and dropped below.
    const float clamped = std::isnan(strength) ? 0.f : std::clamp(strength, 0.f, 1.f);
    if (clamped <= 0.f) return;
    target->pulse(clamped, std::clamp(ms, 1, kMaxMs));
}

} // namespace orvo
