/*
 * Resolves a blow from plain numbers, keeping no state but the list of scripted draws. Both rolls
 * ask takeScriptedDraw first and turn to the random generator when it has nothing left. The caller
 * rolls for critical and miss, then passes both results to calculateDamage.
 */
#include "game/combat/Calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Guid.h"
#include "engine/core/Random.h"

namespace orvo {
namespace {
constexpr float kMaxAdditionalDefence = 120.f;
constexpr float kDefenceScale = 160.f;
constexpr float kMinMissRate = 1.f;
constexpr float kMaxMissRate = 80.f;
} // namespace

bool Calculator::isCritical(float criticalProbability) {
    int r = 0;
    if (!takeScriptedDraw(r)) {
        Random::initState(static_cast<std::uint32_t>(Guid::newGuid().hashCode()));
        r = Random::range(0, 100);
    }
    // The comparison includes the bound, so a probability of 5 succeeds on draws 0 to 5, six times
    // in 100.
    return static_cast<float>(r) <= criticalProbability;
}

bool Calculator::isMiss(float missRate) {
    const float m = missRate < kMinMissRate ? kMinMissRate : std::min(missRate, kMaxMissRate);
    int r = 0;
    if (!takeScriptedDraw(r)) r = Random::range(1, 101);
    return m >= static_cast<float>(r);
}

float Calculator::calculateDamage(float inputDamage, float inputDefence, bool critical, float additionalDefence,
                                  bool miss, float additionalDamage) {
    const float armour = std::min(additionalDefence, kMaxAdditionalDefence);
    // The cap of 120 keeps this factor at 0.25 or more, so armour alone takes off at most three
    // quarters.
    const float factor = 1.f - armour / kDefenceScale;
    const float base = critical ? 2.f * inputDamage - inputDefence : inputDamage - inputDefence;
    float v = base * factor;
    if (!(v > 0.f)) v = 1.f;  // also catches NaN
    if (miss) return 1.f;
    // Truncated in float so that huge inputs cannot overflow an integer; NaN counts as no extra.
    float extra = std::trunc(additionalDamage - armour);
    if (!(extra > 0.f)) extra = 0.f;
    // A critical blow of 30 against defence 20 and armour 40, with 50.7 additional damage, gives
    // 40 * 0.75 = 30 plus 10, so 40.
    return std::ceil(v) + extra;
}

void Calculator::scriptDraws(std::vector<int> draws) {
    scriptedDraws_ = std::move(draws);
    nextScriptedDraw_ = 0;
}

std::size_t Calculator::scriptedDrawsLeft() { return scriptedDraws_.size() - nextScriptedDraw_; }

void Calculator::resetStatics() { scriptDraws({}); }

bool Calculator::takeScriptedDraw(int& draw) {
    if (nextScriptedDraw_ >= scriptedDraws_.size()) return false;
    draw = scriptedDraws_[nextScriptedDraw_++];
    return true;
}

} // namespace orvo
