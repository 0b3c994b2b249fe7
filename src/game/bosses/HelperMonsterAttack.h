#pragma once
#include <string>

#include "engine/anim/AnimatorCallbacks.h"
#include "engine/core/Component.h"
#include "game/bosses/AllyEnums.h"

namespace orvo {

// Attached to a helper monster's attack states (named in the state's "behaviours"): entering the
// state winds the attack up with its sounds and effects, leaving it lands the blow on the playing
// hero, resolved by the hero like any blow, or, for the Magic monster, heals the boss.
class HelperMonsterAttack : public Component, public AnimatorStateBehaviour {
public:
    HelperMonsterType monster = HelperMonsterType::BigDragon;

    // The Magic monster gives the boss back this share of its maximum life.
    static constexpr float kMagicHealShare = 0.1f;

    void describe(Fields& f) override;

    void onStateEnter(Animator& animator, const std::string& state) override;
    void onStateExit(Animator& animator, const std::string& state) override;

private:
    struct Blow {
        float damage, criticalProbability, additionalDamage;
    };
    static void hitHero(Blow blow);
    static void healBoss();
};

} // namespace orvo
