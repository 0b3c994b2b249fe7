#include "game/battle/FullEnergy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Scrollbar.h"
#include "game/balance/Balance.h"
#include "game/battle/UIController.h"
#include "game/battle/Vibration.h"
#include "game/combat/RoleTemplate.h"
#include "game/presentation/FightSoundController.h"
#include "game/presentation/FightWordController.h"
#include "game/presentation/SkillParticleController.h"

namespace orvo {
namespace {

using FRE = FullEnergyReleaseEffective;

void show(GameObject* object, bool on) {
    if (object) object->setActive(on);
}

} // namespace

void FullEnergy::describe(Fields& f) {
    f.field("scrobarObj", scrobarObj);
    f.field("bar", bar);
}

void FullEnergy::awake() {
    me = this;
    show(scrobarObj, false);
}

void FullEnergy::onDestroy() {
    if (me == this) me = nullptr;
}

void FullEnergy::update() {
    moveTimer.ifTimerOkDoLoop([this] { keepMoveBar(); });
}

void FullEnergy::startFullEnergyAtcion() {
    if (!me) {
        Debug::logError("finisher armed without a release bar in the scene");
        return;
    }
    me->isStartAction = true;
    show(me->scrobarObj, true);
}

void FullEnergy::stopAction() {
    if (me) me->isStartAction = false;
}

FullEnergyReleaseEffective FullEnergy::getNowBarResultAndCloseBar() {
    // Without a bar there is no position: the outcome for anything outside the bar.
    if (!me) return FRE::minAtk;
    // The scroll bar holds the position the player saw, kept within 0 .. 1.
    const float position = me->bar ? me->bar->value() : std::clamp(me->nowValue, 0.f, 1.f);
    const FullEnergyReleaseEffective result = getResult(position);
    stopAction();
    show(me->scrobarObj, false);
    return result;
}

FullEnergyReleaseEffective FullEnergy::getResult(float barValue) {
    // The zone edges 0.1, 0.3, 0.6 and 0.8 are compared in double, 0 and 0.5 in float, so a float
    // marker at 0.1f (a hair above 0.1) already counts as the middle heal.
    const double v = barValue;
    if (barValue >= 0.f && v < 0.1) return FRE::MaxUpHp;
    if (v >= 0.1 && v < 0.3) return FRE::MidUpHp;
    if (v >= 0.3 && barValue < 0.5f) return FRE::minUpHp;
    if (barValue >= 0.5f && v < 0.6) return FRE::MaxAtk;
    if (v >= 0.6 && v < 0.8) return FRE::MidAtk;
    return FRE::minAtk;
}

void FullEnergy::keepMoveBar() {
    if (!isStartAction) return;
    if (isPositiveMove) {
        if (nowValue >= 1.f) {
            // Turning at the top is a step of its own, without a redraw.
            nowValue = 1.f;
            isPositiveMove = false;
            return;
        }
        nowValue = nowValue >= 0.f ? nowValue + interval : interval;
    } else {
        if (nowValue >= 1.f) {
            nowValue = 1.f - interval;
        } else if (nowValue > 0.f) {
            nowValue -= interval;
        } else {
            nowValue = 0.f;
            isPositiveMove = true;
            return;
        }
    }
    if (bar) bar->setValue(nowValue);
}

void FullEnergyFinisher::energyBtn(const FinisherFight& fight, bool& isFullEnergyStatus, VsTimer& energyFullCD,
                                   const FinalAction& energyFullFinalAction) {
    // The dragon ally's cool-down joins these conditions when the dragon comes to the battle.
    if (!fight.enemy || fight.enemy->isDeath() || UIController::isShowNextRankInfo) return;
    energyAction(fight, isFullEnergyStatus, energyFullCD, energyFullFinalAction);
}

void FullEnergyFinisher::energyAction(const FinisherFight& fight, bool& isFullEnergyStatus, VsTimer& energyFullCD,
                                      const FinalAction& energyFullFinalAction) {
    RoleTemplate* hero = fight.job == HeroJob::None ? nullptr : fight.hero;
    // A dead hero ignores the button like every other call; a release would heal the fallen.
    if (hero && hero->isDeath()) return;
    if (!isFullEnergyStatus) {
        if (!hero) return;
        RoleAttribute& attr = hero->getThisRoleAttr();
        if (attr.energyValue < attr.maxEnergyValue) {
            hero->increaseEnergyBtn();
            return;
        }
        // This press only arms; the release needs a press once the window has counted a second.
        attr.energyValue = attr.maxEnergyValue;
        UIController::setHeroEnergyBar(1.f);
        isFullEnergyStatus = true;
        FullEnergy::startFullEnergyAtcion();
        FightSoundController::playFullEnergy();
        return;
    }
    if (!energyFullCD.isTimerOK()) return;
    UIController::setHeroEnergyBar(0.f);
    if (!hero) return;
    RoleAttribute& attr = hero->getThisRoleAttr();
    attr.energyValue = 0.f;
    isFullEnergyStatus = false;
    energyFullCD.resetThis();
    const FullEnergyReleaseEffective rs = FullEnergy::getNowBarResultAndCloseBar();
    if (energyFullFinalAction) energyFullFinalAction(rs);
    if (fight.job == HeroJob::Knight) {
        attr.lifeValue = std::min(attr.lifeValue + kKnightReleaseLife, attr.maxLifeValue);
        UIController::updateHeroLife(attr);
    }
}

void FullEnergyFinisher::fullEnergyAction(bool isFullEnergyStatus, VsTimer& energyFullCD) {
    if (isFullEnergyStatus) energyFullCD.ifTimerOkDo([] {});
}

void FullEnergyFinisher::energyFullFinalAction(const FinisherFight& fight, FullEnergyReleaseEffective rs) {
    if (fight.job == HeroJob::None || !fight.hero) return;
    const FinisherEffect effect = effectOf(fight.job, rs);
    RoleAttribute& attr = fight.hero->getThisRoleAttr();
    if (effect.isHeal()) {
        const float amount = attr.maxLifeValue * effect.healPercent / 100.f;
        attr.lifeValue = std::min(attr.lifeValue + amount, attr.maxLifeValue);
        UIController::updateHeroLife(attr);
        // The word shows the whole heal, also when the ceiling cut it.
        FightWordController::playHpUpWord(static_cast<std::int32_t>(amount));
    } else if (fight.enemy) {
        const float energy = attr.maxEnergyValue;
        const float enemyMaxLife = fight.enemy->getThisRoleAttr().maxLifeValue;
        if (fight.heroAttack) fight.heroAttack(calculateFullEnergyDamage(energy, effect.blowCofficient, enemyMaxLife));
        FightWordController::playBossDownHpWord(
            calculateFullEnergyDamage(energy, effect.wordCofficient, enemyMaxLife));
    }
    SkillParticleController::playEnergyFinalParticle(rs);
    FightSoundController::playEnergyATkSound(rs);
    Vibration::finisher();
}

std::int32_t FullEnergyFinisher::calculateFullEnergyDamage(float energyValue, float cofficient, float enemyMaxLife) {
    const float size = enemyMaxLife * 0.1f * (energyValue / cofficient);
    // Out-of-range records give the smallest or the largest blow instead of an undefined cast.
    if (!(size >= 1.f)) return 1;
    if (size >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(size);
}

FinisherEffect FullEnergyFinisher::effectOf(HeroJob job, FullEnergyReleaseEffective rs) {
    // Indexed by outcome: three heals (weakest first), then three blows (weakest first).
    const auto index = static_cast<std::size_t>(rs);
    if (index >= static_cast<std::size_t>(kFinisherOutcomeCount)) return {};
    if (job == HeroJob::Knight) return Balance::active().knightFinisher[index];
    if (job == HeroJob::Fighter) return Balance::active().fighterFinisher[index];
    return {};
}

} // namespace orvo
