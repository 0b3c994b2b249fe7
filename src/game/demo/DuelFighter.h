/*
 * Declares the duel's fighter, whose public fields are scene settings and whose private members
 * are the running state of the fight. The settings take effect through awake, so changing one
 * later does not alter a fight under way; live changes go through getThisRoleAttr.
 */
#pragma once
#include <string>

#include "game/combat/RoleTemplate.h"
#include "game/combat/VsTimer.h"

namespace orvo {

// A plain fighter for the duel scene: it strikes and heals on its own timers and resolves the
// blows it receives with the shared calculator. It proves the fighter contract before the
// heroes and bosses exist.
class DuelFighter : public RoleTemplate {
public:
    std::string displayName = "fighter";
    int maxLife = 100;
    int attackValue = 10;
    int defence = 0;
    int critical = 5;
    float missRate = 5.f;
    float additionalDamage = 0.f;
    float additionalDef = 0.f;
    int heal = 5;
    float attackInterval = 1.f;
    float healInterval = 3.f;
    // Read once in awake and passed to setEnemy; strikes then follow enemy_, which setEnemy can
    // change later.
    DuelFighter* opponent = nullptr;

    void describe(Fields& f) override;

    void attack(RoleTemplate& role) override;
    void attackBtn() override;
    void takeDamage(float damage, float criticalProbability, float additionalDamage) override;
    void increaseLife() override;
    // The contract's operations are pure virtual, so even the unused ones need a body before a
    // fighter can be created.
    void skill_01() override {}
    void skill_o2() override {}
    void skill_o3() override {}
    void skill_o4() override {}
    void skill_o5() override {}
    void skill_o6() override {}
    bool isDeath() override { return dead_; }
    void energyFullAction() override {}
    void energyIncreaseAction() override;
    std::int32_t additionalAddEnergy() override { return 0; }
    void increaseEnergyBtn() override;
    void playUpdateEnergyAnim() override {}
    void lifeFullAction() override {}
    void lifeIncreaseAction() override {}
    std::int32_t additionalAddLife() override { return 0; }
    void increaseLifeBtn() override { increaseLife(); }
    void setMeRole(ROLE me) override { role_ = me; }
    void setEnemy(RoleTemplate* enemy) override { enemy_ = enemy; }
    RoleAttribute& getThisRoleAttr() override { return attr_; }

    // Counts strikes made, including those the opponent dodges.
    int blowsLanded() const { return blows_; }

protected:
    void awake() override;
    void update() override;

private:
    RoleAttribute attr_;
    // Held without ownership; while it is null the fighter neither strikes nor heals on its
    // timers.
    RoleTemplate* enemy_ = nullptr;
    ROLE role_ = ROLE::Knight_Hero01;
    VsTimer attackTimer_{1.f};
    VsTimer healTimer_{3.f};
    // Set by takeDamage and not cleared in this class, so raising lifeValue through the record
    // does not revive the fighter.
    bool dead_ = false;
    int blows_ = 0;
};

} // namespace orvo
