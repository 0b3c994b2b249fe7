/*
 * Runs the Knight's battle behaviour on top of the shared hero code: each skill rolls a percent
 * chance, then changes the hero's record or strikes the current enemy. Points are read from the
 * store at every roll, while the fixed chances come from the active balance numbers. The record is
 * built at creation and must exist before the first frame adds look and equipment to it. After
 * that the buttons, energy steps and received blows drive the skills, sharing life, energy, the
 * death flag and the damage multiplier.
 */
#include "game/heroes/HeroKnight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/scene/Fields.h"
#include "game/balance/Balance.h"
#include "game/battle/UIController.h"
#include "game/combat/Calculator.h"
#include "game/heroes/HeroFigures.h"
#include "game/presentation/FightSoundController.h"
#include "game/presentation/NumberText.h"
#include "game/presentation/ParticleControler.h"
#include "game/presentation/SkillParticleController.h"

namespace orvo {

HeroKnight::~HeroKnight() {
    // Clears the pointer only if it still names this object, so destroying an old Knight can't
    // unhook a newer one.
    if (me == this) me = nullptr;
}

void HeroKnight::describe(Fields& f) {
    describeShared(f);
    f.field("knightHeroLv1", knightHeroLv1);
    f.field("knightHeroLv10", knightHeroLv10);
    f.field("knightHeroLv20", knightHeroLv20);
}

void HeroKnight::awake() {
    me = this;
    buildAtCreation();
}

void HeroKnight::start() { addLookAndEquipment(); }

float HeroKnight::attackHealChance() { return Balance::active().knightSkills.attackHeal; }
float HeroKnight::attackStrikeChance() { return Balance::active().knightSkills.attackStrike; }
float HeroKnight::counterChance() { return Balance::active().knightSkills.counter; }
float HeroKnight::maxReviveChance() { return Balance::active().knightSkills.maxRevive; }
float HeroKnight::maxEnergyHealChance() { return Balance::active().knightSkills.maxEnergyHeal; }

void HeroKnight::showHero_NeedAfterSetHero() { showFigureOf(nowKnightRole); }

void HeroKnight::attack(RoleTemplate& role, std::int32_t damageIn) { blow(role, damageIn, false); }

void HeroKnight::openNormalAttack() {
    skill_o3();
    skill_o5();
}

void HeroKnight::increaseLife() { healBy(attr.lifeGenerationRate); }

void HeroKnight::increaseLifeBtn() {
    // The heal comes first and needs no roll; only the energy and strike of skill02 depend on
    // chance.
    increaseLife();
    if (!isDeathrole) skill02();
}

void HeroKnight::energyIncreaseAction() {
    if (isDeathrole) return;
    skill_o6_();
    if (attr.energyValue < attr.maxEnergyValue) {
        // Not clamped: a step may pass the maximum by less than one step.
        attr.energyValue += static_cast<float>(getEnergyRenerationRate());
        if (particleController) particleController->playHeroAddEnergy();
        logLine("Energy +4", PURPOSE::ENERGY);
        fillEnergyBar(attr.energyValue / attr.maxEnergyValue);
        isMaxEnergy = false;
        FightSoundController::playAddEnergySound();
    } else {
        // Pulls an overshoot back to exactly the maximum. energyFullAction compares for equality,
        // so at 102 of 100 it does nothing until another step has passed through here.
        attr.energyValue = attr.maxEnergyValue;
        fillEnergyBar(1.f);
    }
}

void HeroKnight::energyFullAction() {
    // isMaxEnergy makes the reward one-time per filling: it stays set until a later step finds
    // energy below the maximum and clears it.
    if (isDeathrole || isMaxEnergy || attr.energyValue != attr.maxEnergyValue) return;
    attr.atk += 0.5f;
    attr.def += 0.5f;
    FightSoundController::playAddEnergyFinalSound();
    isMaxEnergy = true;
}

void HeroKnight::skill_01() { HeroFigures::skill_01_knight(attr, skillPoints(Skill::skill01)); }

void HeroKnight::skill_o2() { HeroFigures::skill_o2_knight(attr, skillPoints(Skill::skill02)); }

void HeroKnight::skill02() {
    // The points are the percent chance itself: 12 points give 12 %.
    if (!Calculator::isCritical(static_cast<float>(skillPoints(Skill::skill02)))) return;
    // No strike when the energy does not fit.
    if (attr.energyValue + kLifeButtonEnergy > attr.maxEnergyValue) return;
    attr.energyValue += kLifeButtonEnergy;
    UIController::setHeroEnergyBar(attr.energyValue / attr.maxEnergyValue);
    // With a maximum energy of 100 the strike is 20, whatever the current energy is.
    attack(wholeNumber(std::floor(0.2f * attr.maxEnergyValue)));
    SkillParticleController::playKSkill05_strick();
}

void HeroKnight::skill_o3() {
    float healed = 0.f;
    if (Calculator::isCritical(attackHealChance()) && attr.lifeValue <= attr.maxLifeValue) {
        const std::int32_t p3 = skillPoints(Skill::skill03);
        // Ten points heal 2.5 life and strike for 10. The clamp below trims the life, but the log
        // shows the untrimmed amount.
        healed = 0.25f * static_cast<float>(p3);
        attr.lifeValue += healed;
        SkillParticleController::playEnergyFinalParticle(FullEnergyReleaseEffective::minUpHp);
        FightSoundController::playEnergyATkSound(FullEnergyReleaseEffective::minUpHp);
        attr.lifeValue = std::min(attr.lifeValue, attr.maxLifeValue);
        attack(p3);
    }
    logLine("SKILL 03 !! HP+" + shortDecimal(healed), PURPOSE::SKILL);
}

void HeroKnight::skill_o4() {
    logLine("use SKILL 04 !!", PURPOSE::SKILL);
    const auto chance = std::min(static_cast<float>(skillPoints(Skill::skill04)), maxReviveChance());
    if (!Calculator::isCritical(chance)) {
        die();
        return;
    }
    isDeathrole = false;
    // Life is already 0 here, so it must be refilled along with clearing the death flag; a maximum
    // of 120 returns 60.
    attr.lifeValue = 0.5f * attr.maxLifeValue;
    UIController::setHeroLifeBar(attr.lifeValue / attr.maxLifeValue);
    playAnim(ANIM::life);
    SkillParticleController::playKSkill03_PoisonCloud();
}

void HeroKnight::skill_o5() {
    logLine("use SKILL 05 !!", PURPOSE::SKILL);
    if (!Calculator::isCritical(attackStrikeChance())) return;
    attack(5 * skillPoints(Skill::skill05));
    SkillParticleController::playKSkill04_ElectricPunch();
}

float HeroKnight::reductionChance(std::int32_t points) {
    if (points < 10) return 1.f;
    // Integer division gives one percent per full ten points: 45 gives 4, 89 gives 8, and from 90
    // on it stays at 8.
    if (points <= 89) return static_cast<float>(points / 10);
    return 8.f;
}

void HeroKnight::skill_o6() {
    logLine("use SKILL 06 !!", PURPOSE::SKILL);
    const std::int32_t p6 = skillPoints(Skill::skill06);
    std::int32_t b = p6;
    if (Calculator::isCritical(reductionChance(p6))) {
        b = std::min(p6, kMaxReduction);
        // Set before the blow's damage is worked out: 45 points leave 0.55 of it, and 80 or more
        // leave 0.2.
        reduceDamagePercent = static_cast<float>(100 - b) / 100.f;
        SkillParticleController::playKSkill01_skullEveryWhere();
    } else {
        // Without this reset, the reduction won on an earlier blow would carry over to this one.
        reduceDamagePercent = 1.f;
    }
    if (!Calculator::isCritical(counterChance())) return;
    SkillParticleController::playKSkill02_whiteSkull();
    SkillParticleController::playKSkill05_lighting();
    attack(15 * b);
}

void HeroKnight::skill_o6_() {
    const auto chance = std::min(static_cast<float>(skillPoints(Skill::skill06)), maxEnergyHealChance());
    if (Calculator::isCritical(chance)) increaseLife();
}

RoleAttribute& HeroKnight::getThisAttr() {
    if (me) return me->attr;
    // Asked outside a battle: an empty record rather than a dangling one.
    Debug::logError("HeroKnight::getThisAttr without a live Knight");
    static RoleAttribute none;
    // The static is shared by all callers, so it is emptied each time to discard what an earlier
    // caller wrote into it.
    none = RoleAttribute{};
    return none;
}

void HeroKnight::resetStatics() {
    me = nullptr;
    hp.clear();
}

} // namespace orvo
