#pragma once

namespace orvo {

// The arithmetic of one blow: the critical roll, the miss roll and the damage formula.
class Calculator {
public:
    Calculator() = delete;

    // The game's general percent roll: succeeds when a draw from 0..99 is at most p, so 0 still
    // succeeds 1 time in 100 and a negative p never does. Re-seeds the shared generator first.
    static bool isCritical(float criticalProbability);

    // Misses with a chance of m percent, counted between 1 and 80. Does not re-seed.
    static bool isMiss(float missRate);

    // Damage of a blow before it is turned into whole life points.
    static float calculateDamage(float inputDamage, float inputDefence, bool critical, float additionalDefence,
                                 bool miss, float additionalDamage);
};

} // namespace orvo
