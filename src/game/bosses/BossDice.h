#pragma once

namespace orvo {

// Where a boss's rolls come from. In the game every chance is one roll of the shared
// calculator; a test hands a boss scripted dice to pick the exact outcome of each roll.
class BossDice {
public:
    virtual ~BossDice() = default;

    // One percent roll (Calculator::isCritical): succeeds for floor(percent) + 1 of 100 draws.
    virtual bool chance(float percent) = 0;
    // Whether a blow against a fighter with this miss rate misses (Calculator::isMiss).
    virtual bool miss(float missRate) = 0;

    // The game's dice: the shared calculator. Stateless, shared by every boss.
    static BossDice& calculator();
};

} // namespace orvo
