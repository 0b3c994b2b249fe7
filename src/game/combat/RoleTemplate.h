#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "game/combat/Role.h"
#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleEnums.h"

namespace orvo {

// Every fighter of a battle (both heroes, every boss) is one of these. Fighters reach each other
// only through these operations. The blow a fighter receives is resolved by the receiver.
//
// A hero that adds its own attack(int damage) should bring this one into scope with
// `using RoleTemplate::attack;` so that the overloads do not hide each other.
class RoleTemplate : public Component, public Role {
public:
    virtual void attack(RoleTemplate& role) = 0;
    virtual void attackBtn() = 0;
    void takeDamage(float damage, float criticalProbability, float additionalDamage) override = 0;
    virtual void increaseLife() = 0;
    void skill_01() override = 0;
    void skill_o2() override = 0;
    void skill_o3() override = 0;
    void skill_o4() override = 0;
    void skill_o5() override = 0;
    void skill_o6() override = 0;
    virtual bool isDeath() = 0;
    virtual void energyFullAction() = 0;
    virtual void energyIncreaseAction() = 0;
    virtual std::int32_t additionalAddEnergy() = 0;
    void increaseEnergyBtn() override = 0;
    virtual void playUpdateEnergyAnim() = 0;
    virtual void lifeFullAction() = 0;
    virtual void lifeIncreaseAction() = 0;
    virtual std::int32_t additionalAddLife() = 0;
    void increaseLifeBtn() override = 0;
    virtual void setMeRole(ROLE me) = 0;
    // The opponent that attackBtn and the fighter's own timers hit; null clears it.
    virtual void setEnemy(RoleTemplate* enemy) = 0;
    // The fighter's own record, never a copy.
    virtual RoleAttribute& getThisRoleAttr() = 0;
};

} // namespace orvo
