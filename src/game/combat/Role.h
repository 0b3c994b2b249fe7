#pragma once

namespace orvo {

// The part of the fighter contract that allies and buttons need: take a blow, press a button,
// fire a skill. Skill names are spelled skill_01, then skill_o2 ... skill_o6.
class Role {
public:
    virtual ~Role() = default;

    virtual void takeDamage(float damage, float criticalProbability, float additionalDamage) = 0;
    virtual void increaseLifeBtn() = 0;
    virtual void increaseEnergyBtn() = 0;
    virtual void skill_01() = 0;
    virtual void skill_o2() = 0;
    virtual void skill_o3() = 0;
    virtual void skill_o4() = 0;
    virtual void skill_o5() = 0;
    virtual void skill_o6() = 0;

protected:
    Role() = default;
    Role(const Role&) = default;
    Role& operator=(const Role&) = default;
};

} // namespace orvo
