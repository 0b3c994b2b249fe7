/*
 * Runs the Fighter in battle: awake builds the record, start adds look and equipment, and the
 * attack, heal and energy actions then change attr and roll for skills. Skills also leave values
 * in shared fields that later actions read, such as the extra energy and life per press from skill
 * 4 and the reward multiplier from skill 5, so the order of calls within a press matters.
 */
#include "game/heroes/HeroFighter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/scene/Fields.h"
#include "game/balance/Balance.h"
#include "game/combat/Calculator.h"
#include "game/heroes/HeroFigures.h"
#include "game/presentation/FightSoundController.h"
#include "game/presentation/ParticleControler.h"
#include "game/presentation/SkillParticleController.h"

namespace orvo {

HeroFighter::~HeroFighter() {
    if (me == this) me = nullptr;
}

void HeroFighter::describe(Fields& f) {
    describeShared(f);
    f.field("fighterHeroLv1", fighterHeroLv1);
    f.field("fighterHeroLv10", fighterHeroLv10);
    f.field("fighterHeroLv20", fighterHeroLv20);
}

void HeroFighter::awake() {
    me = this;
    buildAtCreation();
}

void HeroFighter::start() { addLookAndEquipment(); }

float HeroFighter::counterChance() { return Balance::active().fighterSkills.counter; }
std::int32_t HeroFighter::maxSkillChance() { return Balance::active().fighterSkills.maxSkillChance; }

void HeroFighter::showHero_NeedAfterSetHero() { showFigureOf(nowRole); }

void HeroFighter::attack(RoleTemplate& role, std::int32_t damageIn) { blow(role, damageIn, true); }

void HeroFighter::openNormalAttack() {
    skill_o3();
    skill_o5();
}

void HeroFighter::increaseLife() { healBy(attr.lifeGenerationRate + static_cast<float>(lifeRegRate)); }

void HeroFighter::increaseLifeBtn() {
    increaseLife();
    // Runs after the heal, so the extra regeneration it sets counts from the next heal on.
    if (!isDeathrole) skill_o4();
}

void HeroFighter::energyIncreaseAction() {
    if (isDeathrole) return;
    if (attr.energyValue < attr.maxEnergyValue) {
        // The step may pass the maximum: from 98 of 100, a step of 4 gives 102. Unless skill 5
        // fills the energy, a later press brings it to exactly 100 in the other branch.
        attr.energyValue += static_cast<float>(getEnergyRenerationRate() + energyAddtionReRate);
        if (particleController) particleController->playHeroAddEnergy();
        logLine("Energy +4", PURPOSE::ENERGY);
        // The bar shows the step itself; a fill by skill 5 is shown by the next redraw.
        fillEnergyBar(attr.energyValue / attr.maxEnergyValue);
        FightSoundController::playAddEnergySound();
        skill_o5();
        skill_o6();
        // Cleared after skill 5, so that a fill by skill 5 earns the reward in the same press.
        isMaxEnergy = false;
    } else {
        // Must be the exact maximum, because energyFullAction compares the two values for
        // equality.
        attr.energyValue = attr.maxEnergyValue;
        fillEnergyBar(1.f);
        skill_o6();
    }
}

void HeroFighter::energyFullAction() {
    // isMaxEnergy limits the reward to one per fill; it is cleared again by a press that still
    // finds room for energy.
    if (isDeathrole || isMaxEnergy || attr.energyValue != attr.maxEnergyValue) return;
    attr.atk += 0.5f * upSoulRate;
    attr.def = attr.def * 0.5f * upSoulRate;
    isMaxEnergy = true;
    FightSoundController::playAddEnergyFinalSound();
}

void HeroFighter::skill_01() { HeroFigures::skill_01_fighter(attr, skillPoints(Skill::skill01)); }

void HeroFighter::skill_o2() {
    // The chance comes from the balance, not from the skill's points, which set only the strength:
    // 4 points give a blow of 4 and up to 12 life, cut at the maximum.
    if (!Calculator::isCritical(counterChance())) return;
    const std::int32_t p2 = skillPoints(Skill::skill02);
    if (enemy) attack(*enemy, p2);
    attr.lifeValue = std::min(attr.maxLifeValue, attr.lifeValue + 3.f * static_cast<float>(p2));
    logLine("SKILL 02 !! atk->" + std::to_string(p2) + " hp+" + std::to_string(3 * p2), PURPOSE::SKILL);
    SkillParticleController::playSkillSoundAndParticle02();
}

void HeroFighter::skill_o3() {
    const std::int32_t p3 = skillPoints(Skill::skill03);
    if (!Calculator::isCritical(static_cast<float>(p3))) return;
    if (enemy) attack(*enemy, wholeNumber(std::floor(attr.atk)));
    // With 51 points this is 1 - 0.4 * 51 / 255 = 0.92. Without points the field keeps its value.
    if (p3 >= 1) reduceDamagePercent = 1.f - 0.4f * static_cast<float>(p3) / 255.f;
    logLine("SKILL 03 !! attack", PURPOSE::SKILL);
    SkillParticleController::playSkillSoundAndParticle01();
}

void HeroFighter::skill_o4() {
    const std::int32_t p4 = skillPoints(Skill::skill04);
    // Whole-number division: 3 points give 0 and 7 give 1. Both rates are assigned rather than
    // added, so repeated heals do not stack them.
    energyAddtionReRate = p4 / 4;
    lifeRegRate = p4 / 4;
}

void HeroFighter::skill_o5() {
    const std::int32_t c = std::min(skillPoints(Skill::skill05), maxSkillChance());
    if (!Calculator::isCritical(static_cast<float>(c))) return;
    logLine("SKILL 05!! Energy Full!!", PURPOSE::SKILL);
    attr.energyValue = attr.maxEnergyValue;
    // Uses the capped count: 51 gives 1 + 2 * 51 / 255 = 1.4. energyFullAction multiplies its
    // reward by this.
    upSoulRate = 1.f + 2.f * static_cast<float>(c) / 255.f;
}

void HeroFighter::skill_o6() {
    const std::int32_t c = std::min(skillPoints(Skill::skill06), maxSkillChance());
    // Both rolls come first, whatever the first one gives.
    const bool fires = Calculator::isCritical(static_cast<float>(c));
    const bool strikes = Calculator::isCritical(0.6f * static_cast<float>(c));
    if (!fires) return;
    logLine("use SKILL 06 !!", PURPOSE::SKILL);
    // Heals only when life is roughly 5% or more below the maximum: of 210, a life of 199 gains 2
    // but 205 does not. The cut on the next line matters for small maximums, where 9 of 10 would
    // become 11.
    if (attr.lifeValue * 1.05f < attr.maxLifeValue) attr.lifeValue += 2.f;
    attr.lifeValue = std::min(attr.lifeValue, attr.maxLifeValue);
    if (!strikes) return;
    // Strength grows with the capped count and is rounded down: 15 gives 22.5, so 22.
    if (enemy) attack(*enemy, wholeNumber(std::floor(1.5f * static_cast<float>(c))));
    SkillParticleController::playSkillSoundAndParticle03();
}

RoleAttribute& HeroFighter::getThisAttr() {
    if (me) return me->attr;
    // Asked outside a battle: an empty record rather than a dangling one.
    Debug::logError("HeroFighter::getThisAttr without a live Fighter");
    static RoleAttribute none;
    // Emptied at each call, so nothing an earlier caller wrote into the shared record reaches the
    // next one.
    none = RoleAttribute{};
    return none;
}

void HeroFighter::resetStatics() {
    me = nullptr;
    hp.clear();
}

} // namespace orvo
