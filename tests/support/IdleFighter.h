// A fighter with no rules of its own: it keeps a record and does nothing else. Probes derive from it
// and override only what they watch.
#pragma once
#include <cstdint>

#include "game/combat/RoleTemplate.h"

namespace orvo::test {

class IdleFighter : public RoleTemplate {
public:
    RoleAttribute attr;
    bool dead = false;

    void attack(RoleTemplate&) override {}
    void attackBtn() override {}
    void takeDamage(float, float, float) override {}
    void increaseLife() override {}
    void skill_01() override {}
    void skill_o2() override {}
    void skill_o3() override {}
    void skill_o4() override {}
    void skill_o5() override {}
    void skill_o6() override {}
    bool isDeath() override { return dead; }
    void energyFullAction() override {}
    void energyIncreaseAction() override {}
    std::int32_t additionalAddEnergy() override { return 0; }
    void increaseEnergyBtn() override {}
    void playUpdateEnergyAnim() override {}
    void lifeFullAction() override {}
    void lifeIncreaseAction() override {}
    std::int32_t additionalAddLife() override { return 0; }
    void increaseLifeBtn() override {}
    void setMeRole(ROLE) override {}
    void setEnemy(RoleTemplate*) override {}
    RoleAttribute& getThisRoleAttr() override { return attr; }
};

} // namespace orvo::test
