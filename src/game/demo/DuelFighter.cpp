/*
 * Runs one side of a duel from scene fields to defeat. Awake copies the described fields into
 * attr_, and from then on the fight reads and changes only that record. Update polls the two
 * timers; a strike hands the striker's numbers to the opponent's takeDamage, which rolls,
 * subtracts life and may set dead_. That flag then stops both fighters, since each update checks
 * its own side and the enemy's.
 */
#include "game/demo/DuelFighter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/combat/Calculator.h"

namespace orvo {

namespace {

std::string number(float v) {
    const float rounded = std::round(v);
    return std::to_string(static_cast<int>(rounded));
}
} // namespace

void DuelFighter::describe(Fields& f) {
    f.field("displayName", displayName);
    f.field("maxLife", maxLife);
    // The key differs from the member because attack is already the name of a method.
    f.field("attack", attackValue);
    f.field("defence", defence);
    f.field("critical", critical);
    f.field("missRate", missRate);
    f.field("additionalDamage", additionalDamage);
    f.field("additionalDef", additionalDef);
    f.field("heal", heal);
    f.field("attackInterval", attackInterval);
    f.field("healInterval", healInterval);
    f.field("opponent", opponent);
}

void DuelFighter::awake() {
    attr_.setMaxLifeValue(maxLife).setLifeValue(maxLife).setAtk(attackValue).setDef(defence)
        .setCriticalProbability(critical).setLifeGenerationRate(heal).setMissRate(missRate)
        .setAdditionalDamage(additionalDamage).setAdditionalDef(additionalDef);
    // The timers are rebuilt here because the intervals from the scene are not yet known when the
    // member defaults are set.
    attackTimer_ = VsTimer(attackInterval);
    healTimer_ = VsTimer(healInterval);
    if (opponent) setEnemy(opponent);
}

void DuelFighter::update() {
    // Returning before the polls freezes both timers, so time without a living enemy counts
    // towards neither a strike nor a heal.
    if (dead_ || !enemy_ || enemy_->isDeath()) return;
    attackTimer_.ifTimerOkDoLoop([this] { attackBtn(); });
    healTimer_.ifTimerOkDoLoop([this] { increaseLifeBtn(); });
}

void DuelFighter::attackBtn() {
    if (enemy_) attack(*enemy_);
}

void DuelFighter::attack(RoleTemplate& role) {
    if (dead_) return;
    ++blows_;
    Debug::log(displayName + " strikes");
    role.takeDamage(attr_.atk, attr_.criticalProbability, attr_.additionalDamage);
}

void DuelFighter::takeDamage(float damage, float criticalProbability, float extraDamage) {
    if (dead_) return;
    // Both rolls are made for every blow, critical first, so scripted draws must come in pairs in
    // that order. With the default rates, draws 0 and 100 give a critical hit that is not dodged.
    const bool isCritical = Calculator::isCritical(criticalProbability);
    const bool miss = Calculator::isMiss(attr_.missRate);
    const float result = Calculator::calculateDamage(damage, attr_.def, isCritical, attr_.additionalDef, miss, extraDamage);
    const float lost = std::max(1.f, std::ceil(result));
    // Life stops at 0: with 3 left, a loss of 8 gives 0 and the fighter falls in this same call.
    attr_.lifeValue = std::max(0.f, attr_.lifeValue - lost);
    Debug::log("  " + displayName + (miss ? " dodges, loses " : isCritical ? " takes a critical " : " takes ") +
               number(lost) + " (life " + number(attr_.lifeValue) + "/" + number(attr_.maxLifeValue) + ")");
    if (attr_.lifeValue <= 0.f) {
        dead_ = true;
        Debug::log(displayName + " falls");
    }
}

void DuelFighter::increaseLife() {
    if (dead_ || attr_.lifeValue >= attr_.maxLifeValue) return;
    // The last heal is cut to fit: 98 life plus 5 gives 100. At full life the method has already
    // returned without a log line.
    attr_.lifeValue = std::min(attr_.maxLifeValue, attr_.lifeValue + attr_.lifeGenerationRate);
    Debug::log("  " + displayName + " heals to " + number(attr_.lifeValue));
}

void DuelFighter::energyIncreaseAction() {
    attr_.energyValue = attr_.energyValue < attr_.maxEnergyValue ? attr_.energyValue + 10.f : attr_.maxEnergyValue;
}

void DuelFighter::increaseEnergyBtn() {
    energyIncreaseAction();
    energyFullAction();
}

} // namespace orvo
