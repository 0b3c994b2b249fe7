#pragma once
#include <cstdint>
#include <string>

#include "game/bosses/BossTable.h"
#include "game/combat/RoleTemplate.h"
#include "game/presentation/LogTypes.h"

namespace orvo {

class GameObject;
class ParticleControler;
class RoleAnimController;
class UIController;

// What the eleven bosses share. A boss acts by itself on three intervals (attack, heal, energy)
// while it is the boss in use, and stays still while it or the hero is dead or while a treasure
// box is on screen. Each boss adds its skills; the numbers come from its row of the boss table.
class BossTemplate : public RoleTemplate {
public:
    RoleAnimController* animController = nullptr;
    ParticleControler* particleController = nullptr;
    // The HUD whose boss bars this boss fills.
    UIController* uiController = nullptr;
    GameObject* bossRoleObj = nullptr;

    bool isDeathrole = false;
    RoleAttribute attr;
    ROLE bossName = ROLE::BOSS_01;
    RoleTemplate* enemy = nullptr;
    float atkMaxTimer;
    float lifeMaxTimer;
    float energyMaxTimer;
    float atkTimer = 0.f;
    float lifeTimer = 0.f;
    float energyTimer = 0.f;
    // Raised by the battle while this boss is the one fought; a fallen boss keeps it raised. A boss
    // not in use sleeps out of the frame's updates: raise it with useThisBoss(), which wakes it.
    bool isUseThisBoss = false;
    // The one-time full-energy reward has been given.
    bool isEnergyMax = false;

    void describe(Fields& f) override;

    void attack(RoleTemplate& role) override;
    void attackBtn() override;
    void takeDamage(float damage, float criticalProbability, float additionalDamage) override;
    void increaseLife() override;
    void skill_01() override {}
    void skill_o2() override {}
    void skill_o3() override {}
    void skill_o4() override {}
    void skill_o5() override {}
    void skill_o6() override {}
    bool isDeath() override { return isDeathrole; }
    void energyFullAction() override;
    void energyIncreaseAction() override;
    std::int32_t additionalAddEnergy() override { return 0; }
    void increaseEnergyBtn() override;
    void playUpdateEnergyAnim() override {}
    void lifeFullAction() override {}
    void lifeIncreaseAction() override {}
    std::int32_t additionalAddLife() override { return 0; }
    void increaseLifeBtn() override { increaseLife(); }
    void setMeRole(ROLE me) override { bossName = me; }
    void setEnemy(RoleTemplate* newEnemy) override { enemy = newEnemy; }
    RoleAttribute& getThisRoleAttr() override { return attr; }

    void showRoleObj();
    void closeRoleObj();
    void useThisBoss() {
        isUseThisBoss = true;
        wake();
    }
    void stopUseThisBoss() { isUseThisBoss = false; }

    // 1 .. 11, the place in the fighting order.
    int bossNumber() const { return number_; }
    const BossRow& row() const { return bossRow(number_); }
    // The extra damage passed with every blow this boss deals.
    float extraDamage() const { return row().extraDamage; }

    // Energy gained by one energy step below the ceiling.
    static constexpr float kEnergyStep = 4.f;
    // Chance of the hit animation when a blow does not kill.
    static constexpr float kHitAnimationChance = 70.f;
    // Extra attacks set off by skills nest inside the attack that started them. Each further
    // link needs a fresh successful roll, so chains are short; the cap only keeps a freak run of
    // rolls from exhausting the stack.
    static constexpr int kMaxChainDepth = 64;

protected:
    explicit BossTemplate(int bossNumber);

    void start() override;
    void update() override;

    // The strike of a fixed damage that some skills use. Bosses that have it bring it into their
    // public interface with `using BossTemplate::attack;`.
    void attack(RoleTemplate& role, std::int32_t dmg);

    // Run at the end of every normal attack.
    virtual void skillTriggers() {}
    // Run at the end of every strike.
    virtual void afterStrike() {}
    // Called between the rolls and the damage of a received blow; the result scales the blow.
    virtual float receivedBlowFactor() { return 1.f; }
    // The additional damage a received blow counts with.
    virtual float receivedExtraDamage(float passed) { return passed; }

    // One percent roll of the shared calculator: succeeds for floor(percent) + 1 of 100 draws.
    static bool chance(float percent);
    void strikeEnemy(std::int32_t dmg);
    // Runs a link of a skill chain unless the chain is already at its cap.
    template <class Link> void chained(Link&& link) {
        if (chainDepth_ >= kMaxChainDepth) return;
        ++chainDepth_;
        link();
        --chainDepth_;
    }

    void logLine(const std::string& text, PURPOSE purpose);
    void logSkill(const std::string& text) { logLine(text, PURPOSE::SKILL); }
    void playAnim(ANIM anim);
    void playAttackParticle();
    void playMagic(int magicNumber);
    void setLifeBar(float fill);
    void setEnergyBar(float fill);

private:
    void buildRecord();
    void dealBlow(RoleTemplate& role, float damage);
    void die();
    void showMaxEnergyEffect();
    void stopMaxEnergyEffect();

    int number_;
    int chainDepth_ = 0;
};

} // namespace orvo
