/*
 * Forwards each boss roll to Calculator through a single static instance, built at the first
 * calculator() call and handed out by reference.
 */
#include "game/bosses/BossDice.h"

#include "game/combat/Calculator.h"

namespace orvo {

namespace {

class CalculatorDice final : public BossDice {
public:
    bool chance(float percent) override { return Calculator::isCritical(percent); }
    bool miss(float missRate) override { return Calculator::isMiss(missRate); }
};
} // namespace

BossDice& BossDice::calculator() {
    static CalculatorDice dice;
    return dice;
}

} // namespace orvo
