#pragma once
#include <cstddef>
#include <vector>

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

    // Exact rolls for tests: while draws are left, each roll takes its draw from here in call order
    // instead of the generator (isCritical its 0..99 draw, without re-seeding; isMiss its 1..100 draw).
    static void scriptDraws(std::vector<int> draws);
    static std::size_t scriptedDrawsLeft();
    static void resetStatics();

private:
    static inline std::vector<int> scriptedDraws_;
    static inline std::size_t nextScriptedDraw_ = 0;
    static bool takeScriptedDraw(int& draw);
};

} // namespace orvo
