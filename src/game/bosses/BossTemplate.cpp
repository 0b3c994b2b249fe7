/*
 * Runs a boss's side of the fight: three timers add up frame time and set off an attack, a heal or
 * an energy step. A normal attack deals its blow and then runs skillTriggers(), while a skill's
 * fixed strike deals its blow and then runs afterStrike(); either hook may lead to further
 * attacks, which chained() keeps within a limit. Blows received lower the life in attr, and at
 * zero die() raises isDeathrole, which the boss's own actions check before doing anything. The
 * subclasses change this flow through the hooks, not by replacing the methods here.
 */
#include "game/bosses/BossTemplate.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "game/battle/UIController.h"
#include "game/battle/Vibration.h"
#include "game/combat/Calculator.h"
#include "game/presentation/FightSoundController.h"
#include "game/presentation/FightWordController.h"
#include "game/presentation/LogControl.h"
#include "game/presentation/NumberText.h"
#include "game/presentation/ParticleControler.h"
#include "game/presentation/RoleAnimController.h"

namespace orvo {

// The intervals are copied from the row, so a boss can change its own, as boss 6 does, without
// touching the table. They use the parameter and not row(), because number_ is declared after them
// and is not yet set when they are initialised.
BossTemplate::BossTemplate(int bossNumber)
    : atkMaxTimer(bossRow(bossNumber).attackEvery),
      lifeMaxTimer(bossRow(bossNumber).healEvery),
      energyMaxTimer(bossRow(bossNumber).energyEvery),
      number_(bossNumber) {}

void BossTemplate::describe(Fields& f) {
    f.field("animController", animController);
    f.field("particleController", particleController);
    f.field("uiController", uiController);
    f.field("bossRoleObj", bossRoleObj);
}

void BossTemplate::start() {
    buildRecord();
    // Every boss starts as boss 1; the battle gives the others their own identity as they come on.
    setMeRole(ROLE::BOSS_01);
    setEnergyBar(0.f);
    setLifeBar(1.f);
    closeRoleObj();
}

void BossTemplate::buildRecord() {
    const BossRow& r = row();
    // Starting from a fresh record puts everything the row does not list back to its default.
    attr = RoleAttribute{};
    attr.setAtk(r.atk)
        .setDef(r.def)
        .setCriticalProbability(r.criticalProbability)
        .setMaxLifeValue(r.maxLifeValue)
        .setLifeValue(r.maxLifeValue)
        .setLifeGenerationRate(r.lifeGenerationRate);
}

void BossTemplate::update() {
    if (!isUseThisBoss) {
        sleep();
        return;
    }
    // A fallen boss lets go of its aura at once, also while its chest is on screen; held, the
    // effects would restart it every frame for the dead boss.
    if (isDeathrole) stopMaxEnergyEffect();
    // This return comes before the timers advance, so they stand still while the information is
    // shown and go on from the same values afterwards.
    if (UIController::isShowNextRankInfo) return;
    const float dt = Time::deltaTime();
    atkTimer += dt;
    lifeTimer += dt;
    energyTimer += dt;
    // The timers have already advanced here, so they also fill while there is no live enemy. Once
    // there is one, a full timer acts on the first frame.
    if (!enemy || enemy->isDeath() || isDeathrole) {
        stopMaxEnergyEffect();
        return;
    }
    if (atkTimer >= atkMaxTimer) {
        // The timer restarts from zero and drops the excess, so one long frame gives one attack,
        // not several. With an interval of 2 s, a timer at 2.3 s attacks once and the next attack
        // is a full 2 s away.
        atkTimer = 0.f;
        attackBtn();
    }
    if (lifeTimer >= lifeMaxTimer) {
        lifeTimer = 0.f;
        increaseLifeBtn();
    }
    if (energyTimer >= energyMaxTimer) {
        energyTimer = 0.f;
        increaseEnergyBtn();
    }
}

void BossTemplate::attackBtn() {
    if (enemy) attack(*enemy);
}

void BossTemplate::attack(RoleTemplate& role) {
    if (isDeathrole) return;
    dealBlow(role, attr.atk);
    playAnim(ANIM::attack);
    playAttackParticle();
    // Skills may call attackBtn() and so come back into attack() before this call returns. At the
    // depth cap the blow still lands, but its skills are not run, which ends the recursion.
    chained([this] { skillTriggers(); });
}

// The damage comes from the caller instead of attr.atk, and the end is afterStrike(), not
// skillTriggers(). A skill that strikes therefore does not roll the skills again unless its boss's
// afterStrike() does so, as boss 5's does.
void BossTemplate::attack(RoleTemplate& role, std::int32_t dmg) {
    if (isDeathrole) return;
    dealBlow(role, static_cast<float>(dmg));
    afterStrike();
}

void BossTemplate::dealBlow(RoleTemplate& role, float damage) {
    logLine("cause " + shortDecimal(damage) + " dmg", PURPOSE::ATK);
    // Life is copied as a number before the blow, because takeDamage() changes the record and the
    // loss could not be told afterwards.
    const float lifeBefore = role.getThisRoleAttr().lifeValue;
    role.takeDamage(damage, attr.criticalProbability, extraDamage());
    Vibration::blowOnHero(lifeBefore, role.getThisRoleAttr());
}

bool BossTemplate::chance(float percent) { return Calculator::isCritical(percent); }

void BossTemplate::strikeEnemy(std::int32_t dmg) {
    if (enemy) attack(*enemy, dmg);
}

void BossTemplate::takeDamage(float damage, float criticalProbability, float additionalDamage) {
    if (isDeathrole) return;
    const bool critical = Calculator::isCritical(criticalProbability);
    const bool miss = Calculator::isMiss(attr.missRate);
    // The hook may draw from the shared calculator itself, as boss 7's armour does. Moving this
    // call would change the order of the draws within a blow.
    const float factor = receivedBlowFactor();
    const float d = Calculator::calculateDamage(damage, attr.def, critical, attr.additionalDef, miss,
                                                receivedExtraDamage(additionalDamage));
    if (critical) {
        FightWordController::playWordAnim(WordAnim::cri, LOGType::boss);
        Vibration::critical();
    }
    // Whole life points, at least one; kept in float so that no blow can overflow an integer.
    float lost = std::trunc(d * factor);
    // The negated test also catches a NaN, which fails every comparison; `lost < 2.f` would let it
    // through into the life value. A scaled damage of 7.5 costs 7 points, while 1.9, 0 or a
    // negative result costs 1.
    if (!(lost >= 2.f)) lost = 1.f;
    attr.lifeValue -= lost;
    logLine("HP -" + shortDecimal(lost), PURPOSE::TAKEDAMAGE);
    if (attr.lifeValue <= 0.f) {
        die();
        return;
    }
    if (chance(kHitAnimationChance)) playAnim(ANIM::takeDamage);
    setLifeBar(attr.lifeValue / attr.maxLifeValue);
}

void BossTemplate::die() {
    // Only this flag changes, not isUseThisBoss, so update() keeps running for the fallen boss and
    // can let go of its aura.
    isDeathrole = true;
    FightSoundController::playDeadSound();
    logLine("Death !!", PURPOSE::NORMAL);
    setLifeBar(0.f);
    // The killing blow may have taken life below zero: 5 points less 30 leaves -25. The record
    // ends at exactly 0, in step with the bar.
    attr.lifeValue = 0.f;
    playAnim(ANIM::death);
    LogControl::cleanBossLog();
}

void BossTemplate::increaseLife() {
    if (isDeathrole) return;
    // With a maximum of 100 and a rate of 10, life 95 goes to 105 and is cut to 100, though the
    // log shows the full +10. At or above the maximum only the effect plays, and life that a skill
    // raised above it is not lowered here.
    if (attr.lifeValue < attr.maxLifeValue) {
        attr.lifeValue += attr.lifeGenerationRate;
        logLine("HP +" + shortDecimal(attr.lifeGenerationRate), PURPOSE::LIFE);
        if (particleController) particleController->playBossIncreaseLife();
        if (attr.lifeValue >= attr.maxLifeValue) {
            attr.lifeValue = attr.maxLifeValue;
            setLifeBar(1.f);
        } else {
            setLifeBar(attr.lifeValue / attr.maxLifeValue);
        }
        return;
    }
    if (particleController) particleController->playBossIncreaseLife();
}

// The order matters: a step that lands exactly on the ceiling is followed by the reward in the
// same call.
void BossTemplate::increaseEnergyBtn() {
    energyIncreaseAction();
    energyFullAction();
}

void BossTemplate::energyIncreaseAction() {
    if (isDeathrole) return;
    if (attr.energyValue < attr.maxEnergyValue) {
        attr.energyValue += kEnergyStep;
        if (particleController) particleController->playBossIncreaseEnergy();
        logLine("Energy +4", PURPOSE::ENERGY);
        setEnergyBar(attr.energyValue / attr.maxEnergyValue);
        return;
    }
    // A step may pass the ceiling, and the next call brings the value back to it. With a ceiling
    // of 10, energy 8 becomes 12, then 10, and the reward comes with that second call.
    attr.energyValue = attr.maxEnergyValue;
    setEnergyBar(1.f);
}

void BossTemplate::energyFullAction() {
    // The exact comparison works because the value was just set to the ceiling or landed on it.
    // Without isEnergyMax the reward would be added again on each energy step at full energy.
    if (isDeathrole || attr.energyValue != attr.maxEnergyValue || isEnergyMax) return;
    attr.atk += static_cast<float>(row().rewardAtk);
    attr.def += static_cast<float>(row().rewardDef);
    showMaxEnergyEffect();
    isEnergyMax = true;
    logLine("Energy Max", PURPOSE::NORMAL);
}

void BossTemplate::showRoleObj() {
    if (bossRoleObj) bossRoleObj->setActive(true);
}

void BossTemplate::closeRoleObj() {
    if (bossRoleObj) bossRoleObj->setActive(false);
}

void BossTemplate::logLine(const std::string& text, PURPOSE purpose) {
    LogControl::setBattleLogString(text, purpose, LOGType::boss);
}

void BossTemplate::playAnim(ANIM anim) {
    if (animController) animController->playRoleAnim(anim, bossName);
}

void BossTemplate::playAttackParticle() {
    if (particleController) particleController->playAttack();
}

void BossTemplate::playMagic(int magicNumber) {
    if (!particleController) return;
    switch (magicNumber) {
    case 1: particleController->playBOSSMagic01(); break;
    case 2: particleController->playBOSSMagic02(); break;
    case 3: particleController->playBOSSMagic03(); break;
    case 4: particleController->playBOSSMagic04(); break;
    default: break;
    }
}

void BossTemplate::setLifeBar(float fill) {
    if (uiController && uiController->bossLifeBar) uiController->bossLifeBar->fillAmount = fill;
}

void BossTemplate::setEnergyBar(float fill) {
    if (uiController && uiController->bossEnergyBar) uiController->bossEnergyBar->fillAmount = fill;
}

namespace {
using AuraCall = void (ParticleControler::*)(const Component&);
// Indexed by maxEnergyEffect - 1, so aura 3 is entry 2. A row must stay within 1 to 7, and this
// table and the next must keep the same order, or a boss would stop a different aura from the one
// it started.
constexpr AuraCall kShowAura[] = {
    &ParticleControler::playBossMaxEnergyParticle01Update, &ParticleControler::playBossMaxEnergyParticle02Update,
    &ParticleControler::playBossMaxEnergyParticle03Update, &ParticleControler::playBossMaxEnergyParticle04Update,
    &ParticleControler::playBossMaxEnergyParticle05Update, &ParticleControler::playBossMaxEnergyParticle06Update,
    &ParticleControler::playBossMaxEnergyParticle07Update};
constexpr AuraCall kStopAura[] = {
    &ParticleControler::stopBossMaxEnergyParticle01Update, &ParticleControler::stopBossMaxEnergyParticle02Update,
    &ParticleControler::stopBossMaxEnergyParticle03Update, &ParticleControler::stopBossMaxEnergyParticle04Update,
    &ParticleControler::stopBossMaxEnergyParticle05Update, &ParticleControler::stopBossMaxEnergyParticle06Update,
    &ParticleControler::stopBossMaxEnergyParticle07Update};
} // namespace

void BossTemplate::showMaxEnergyEffect() {
    if (particleController) (particleController->*kShowAura[row().maxEnergyEffect - 1])(*this);
}

void BossTemplate::stopMaxEnergyEffect() {
    // Several bosses share an aura; the effects controller stops it only for the boss holding it,
    // so a fallen boss asking every frame cannot cancel the aura of the boss fighting now.
    if (particleController) (particleController->*kStopAura[row().maxEnergyEffect - 1])(*this);
}

} // namespace orvo
