/*
 * Holds the battle flow shared by both heroes, while virtual hooks supply the job's skills,
 * figures and life text. Creation must build attr before the first frame adds look and equipment;
 * after that, buttons and blows change attr and update redraws the life text. isDeathrole is the
 * common gate: attacks, heals and blows check it on entry, and again where a skill's strike may
 * have ended the hero. Skill strikes go through blow, which runs no opening skills, so they cannot
 * set off a chain of normal attacks.
 */
#include "game/heroes/PlayableHero.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "game/battle/UIController.h"
#include "game/combat/Calculator.h"
#include "game/heroes/HeroFigures.h"
#include "game/persistence/DataController.h"
#include "game/presentation/FightSoundController.h"
#include "game/presentation/FightWordController.h"
#include "game/presentation/LogControl.h"
#include "game/presentation/NumberText.h"
#include "game/presentation/ParticleControler.h"
#include "game/presentation/RoleAnimController.h"

namespace orvo {
namespace {

constexpr float kTakeDamageAnimChance = 20.f;
// A critical blow that costs more than this share of the maximum life earns the heavy-blow word.
constexpr float kThumpShare = 0.05f;

// Rounds up, so a hero with 0.2 life left shows 1 and not 0.
std::string wholeCeil(float v) {
    if (!std::isfinite(v)) return "0";
    return std::to_string(static_cast<long long>(std::ceil(v)));
}

} // namespace

std::int32_t PlayableHero::wholeNumber(float value) {
    using Limits = std::numeric_limits<std::int32_t>;
    // As a float the limit rounds up to 2147483648, one past the largest integer. Hence >= in the
    // test below: a value equal to kMax would not fit the cast.
    constexpr auto kMax = static_cast<float>(Limits::max());
    // Tested first, because comparisons with NaN are false and it would fall through to the cast.
    if (std::isnan(value)) return 0;
    if (value >= kMax) return Limits::max();
    if (value <= -kMax) return Limits::min();
    return static_cast<std::int32_t>(std::trunc(value));
}

void PlayableHero::describeShared(Fields& f) {
    f.field("animController", animController);
    f.field("particleController", particleController);
    f.field("uiController", uiController);
}

void PlayableHero::buildAtCreation() {
    // skillJob is virtual, so this runs from awake and not from a constructor, where the derived
    // hero's override would not be reached.
    attr = HeroFigures::atCreation(skillJob());
    fillEnergyBar(0.f);
    fillLifeBar(1.f);
    // All figures start hidden; showFigureOf later turns on the one that matches the look.
    for (GameObject* figure : figures())
        if (figure) figure->setActive(false);
}

void PlayableHero::addLookAndEquipment() {
    // Look first, so that the equipment step bounds the full sums. Meant for one call per record,
    // as a second would add both layers again.
    addAvataAttr(attr);
    addEquipmentAttr(attr);
}

void PlayableHero::update() {
    if (!isDeathrole) playUpdateEnergyAnim();
    // Runs for a dead hero too, so the text still falls to 0.
    showLife();
}

// The text is made again only when life or its maximum changes, or when other code has written
// over the label.
void PlayableHero::showLife() {
    // Bit for bit (std::memcpy: the browser build's library has no std::bit_cast).
    const auto same = [](float a, float b) {
        std::uint32_t x = 0, y = 0;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        return x == y;
    };
    // Comparing bits lets a NaN equal itself, so it does not force a new text every frame. A label
    // cleared by resetStatics differs from the kept text and is written again.
    if (lifeTextMade_ && same(attr.lifeValue, lifeShown_) && same(attr.maxLifeValue, maxLifeShown_) &&
        shownLifeText() == lifeTextShown_)
        return;
    lifeTextShown_ = lifeText();
    lifeShown_ = attr.lifeValue;
    maxLifeShown_ = attr.maxLifeValue;
    lifeTextMade_ = true;
    showLifeText(lifeTextShown_);
}

std::string PlayableHero::lifeText() const { return wholeCeil(attr.lifeValue) + "/" + wholeCeil(attr.maxLifeValue); }

void PlayableHero::attackBtn() {
    if (enemy) attack(*enemy);
}

void PlayableHero::attack(RoleTemplate& role) {
    if (isDeathrole) return;
    // Comes before attr.atk is read, so a change made by the opening skills counts in this attack.
    openNormalAttack();
    // A counter-blow provoked by a skill strike may have ended the hero.
    if (isDeathrole) return;
    const float damage = attr.atk;
    logLine("cause " + shortDecimal(damage) + " dmg", PURPOSE::ATK);
    role.takeDamage(damage, attr.criticalProbability, attr.additionalDamage);
    playAnim(ANIM::attack);
    if (particleController) particleController->playAttack();
    FightSoundController::playAtkSound();
}

void PlayableHero::attack(std::int32_t damageIn) {
    if (isDeathrole || !enemy) return;
    blow(*enemy, damageIn, true);
}

// damageIn takes the place of attr.atk, while critical chance and additional damage remain the
// hero's own.
void PlayableHero::blow(RoleTemplate& role, std::int32_t damageIn, bool withSound) {
    if (isDeathrole) return;
    logLine("cause " + std::to_string(damageIn) + " dmg", PURPOSE::ATK);
    role.takeDamage(static_cast<float>(damageIn), attr.criticalProbability, attr.additionalDamage);
    playAnim(ANIM::attack);
    if (particleController) particleController->playAttack();
    if (withSound) FightSoundController::playAtkSound();
}

void PlayableHero::takeDamage(float damage, float criticalProbability, float additionalDamage) {
    if (isDeathrole) return;
    const bool critical = Calculator::isCritical(criticalProbability);
    const bool miss = Calculator::isMiss(attr.missRate);
    // Must come before the damage is worked out: the skill may change reduceDamagePercent or heal.
    // The critical and miss rolls above are already fixed by then.
    onBlowReceived();
    // The skill's own strike may have drawn a blow back that ended the hero.
    if (isDeathrole) return;
    const float d = Calculator::calculateDamage(damage, attr.def, critical, attr.additionalDef, miss, additionalDamage);
    // The fraction is dropped after the reduction: 45 damage at 0.7 is 31.5 and costs 31.
    const std::int32_t n = wholeNumber(d * reduceDamagePercent);
    logLine("HP -" + std::to_string(n), PURPOSE::TAKEDAMAGE);
    if (miss)
        FightWordController::playWordAnim(WordAnim::miss, LOGType::hero);
    else if (critical && static_cast<float>(n) / attr.maxLifeValue > kThumpShare)
        FightWordController::playWordAnim(WordAnim::thump, LOGType::hero);
    // A blow costs at least 1 life, even when n is 0 or the miss roll succeeded.
    attr.lifeValue -= n > 1 ? static_cast<float>(n) : 1.f;
    if (attr.lifeValue <= 0.f) {
        fillLifeBar(0.f);
        // Life, bar and animation are settled before onLifeGone, because the hook may revive the
        // hero. Setting them afterwards, or going on to the code below, would overwrite that.
        attr.lifeValue = 0.f;
        playAnim(ANIM::death);
        onLifeGone();
        return;
    }
    if (Calculator::isCritical(kTakeDamageAnimChance)) playAnim(ANIM::takeDamage);
    fillLifeBar(attr.lifeValue / attr.maxLifeValue);
}

void PlayableHero::increaseEnergyBtn() {
    // The step goes first, so a press that brings energy to the exact maximum earns the reward at
    // once.
    energyIncreaseAction();
    energyFullAction();
}

void PlayableHero::playUpdateEnergyAnim() {
    if (isDeathrole || attr.energyValue != attr.maxEnergyValue) return;
    // Without the effect in the scene there is nothing to show or to wait for.
    if (!particleController || !particleController->heroEnergyMax) return;
    // update calls this every frame; while the effect plays, neither it nor the log line is
    // repeated.
    if (particleController->heroEnergyMax->isPlaying()) return;
    particleController->playHeroMaxEnergy();
    logLine("Energy Max", PURPOSE::NORMAL);
}

void PlayableHero::healBy(float amount) {
    if (isDeathrole) return;
    if (attr.lifeValue < attr.maxLifeValue) {
        attr.lifeValue += amount;
        logLine("HP +" + shortDecimal(amount), PURPOSE::LIFE);
        if (particleController) particleController->playHeroAddLife();
        // At 98 of 100, a heal of 5 ends at 100, though the log names the full 5.
        if (attr.lifeValue >= attr.maxLifeValue) {
            attr.lifeValue = attr.maxLifeValue;
            fillLifeBar(1.f);
        } else {
            fillLifeBar(attr.lifeValue / attr.maxLifeValue);
        }
    } else if (particleController) {
        // At full life the press still gets its effect and sound, but no log line.
        particleController->playHeroAddLife();
    }
    FightSoundController::playAddLifeSound();
}

void PlayableHero::die() {
    // From here attacks, heals, energy steps and further blows return at their first check.
    isDeathrole = true;
    LogControl::cleanHeroLog();
    UIController::showReStart();
}

void PlayableHero::showFigureOf(ROLE look) {
    // Relies on the three looks of a job having consecutive ROLE values from firstLook on. A look
    // outside them leaves the figures as they are.
    const auto band = static_cast<int>(look) - static_cast<int>(firstLook());
    if (band < 0 || band > 2) return;
    const auto shown = figures();
    for (int i = 0; i < 3; ++i)
        if (GameObject* figure = shown[static_cast<std::size_t>(i)]) figure->setActive(i == band);
}

void PlayableHero::playAnim(ANIM anim) {
    if (animController) animController->playRoleAnim(anim, animRole());
}

void PlayableHero::fillLifeBar(float fraction) {
    // A scene without the controller or the bar is accepted; the fraction is then dropped.
    if (uiController && uiController->heroLifeBar) uiController->heroLifeBar->fillAmount = fraction;
}

void PlayableHero::fillEnergyBar(float fraction) {
    if (uiController && uiController->heroEnergyBar) uiController->heroEnergyBar->fillAmount = fraction;
}

void PlayableHero::logLine(const std::string& text, PURPOSE purpose) {
    LogControl::setBattleLogString(text, purpose, LOGType::hero);
}

// Reads the store at each call and keeps no copy, so changed points count from the next use of the
// skill.
std::int32_t PlayableHero::skillPoints(Skill skill) {
    switch (skill) {
    case Skill::skill01: return DataController::getSkill01PointNum();
    case Skill::skill02: return DataController::getSkill02PointNum();
    case Skill::skill03: return DataController::getSkill03PointNum();
    case Skill::skill04: return DataController::getSkill04PointNum();
    case Skill::skill05: return DataController::getSkill05PointNum();
    case Skill::skill06: return DataController::getSkill06PointNum();
    }
    // Reached for a value without a case above, which then counts as no points.
    return 0;
}

} // namespace orvo
