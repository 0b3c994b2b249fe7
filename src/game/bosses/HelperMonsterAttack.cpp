/*
 * Turns a helper monster's attack animation into sounds, effects and a result in the fight.
 * Entering the state is only for show, while leaving it changes a life value: the hero's through
 * hitHero, or the boss's through healBoss. The scene's `monster` setting picks the case in both
 * steps. The leaving step first asks TouchObj and UIController whether a blow may still land.
 */
#include "game/bosses/HelperMonsterAttack.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "game/battle/BattleFieldController.h"
#include "game/battle/UIController.h"
#include "game/battle/Vibration.h"
#include "game/bosses/HelperSoundController.h"
#include "game/bosses/TouchObj.h"
#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleTemplate.h"

namespace orvo {

namespace {

// Hero effects by index.
constexpr int kBigDragonEffect = 0;
constexpr int kMagicEffect = 1;
constexpr int kFlowerEffect = 2;
constexpr int kRobotEffect = 3;
constexpr int kSkelletonEffect = 4;
constexpr int kOrcEffect = 5;

void punch() { HelperSoundController::playPunchSound(); }
void magic() { HelperSoundController::playRandomMagicSound(); }
// The index picks from TouchObj's hitHeroParticles, so the constants above must match that list's
// order in the scene. An index outside the list plays nothing.
void effect(int index) { TouchObj::playHitHeroParticle(index); }

} // namespace

void HelperMonsterAttack::describe(Fields& f) { f.field("monster", monster, enumNames<HelperMonsterType>()); }

// No fight check is made here, as nothing on entry touches a life value. Magic stays silent until
// the state ends.
void HelperMonsterAttack::onStateEnter(Animator&, const std::string&) {
    switch (monster) {
    case HelperMonsterType::BigDragon: punch(); effect(kBigDragonEffect); break;
    case HelperMonsterType::Flower: punch(); effect(kFlowerEffect); break;
    case HelperMonsterType::Robot: effect(kRobotEffect); punch(); magic(); break;
    case HelperMonsterType::Magic: break;
    case HelperMonsterType::Orc: effect(kOrcEffect); punch(); magic(); break;
    case HelperMonsterType::Skelleton: effect(kSkelletonEffect); punch(); break;
    }
}

void HelperMonsterAttack::onStateExit(Animator&, const std::string&) {
    // A monster that has just been tapped to death, is leaving, or stands by while a chest holds
    // the fight lands nothing.
    if (!TouchObj::isMonsterFighting() || UIController::isShowNextRankInfo) return;
    // The three numbers are damage, critical probability and additional damage, in the order of
    // Blow's members.
    switch (monster) {
    case HelperMonsterType::BigDragon: hitHero({70.f, 20.f, 10.f}); punch(); effect(kBigDragonEffect); break;
    case HelperMonsterType::Flower: hitHero({88.f, 20.f, 15.f}); punch(); effect(kFlowerEffect); break;
    case HelperMonsterType::Robot: effect(kRobotEffect); hitHero({135.f, 10.f, 35.f}); punch(); magic(); break;
    case HelperMonsterType::Magic: effect(kMagicEffect); healBoss(); break;
    case HelperMonsterType::Orc: effect(kOrcEffect); hitHero({65.f, 40.f, 35.f}); punch(); magic(); break;
    case HelperMonsterType::Skelleton: effect(kSkelletonEffect); hitHero({90.f, 25.f, 25.f}); punch(); break;
    }
}

void HelperMonsterAttack::hitHero(Blow blow) {
    RoleTemplate* hero = BattleFieldController::getNowHero();
    if (!hero) return;
    // Read before the blow, because takeDamage changes the hero's record and the vibration needs
    // the life from both before and after.
    const float lifeBefore = hero->getThisRoleAttr().lifeValue;
    hero->takeDamage(blow.damage, blow.criticalProbability, blow.additionalDamage);
    Vibration::blowOnHero(lifeBefore, hero->getThisRoleAttr());
}

void HelperMonsterAttack::healBoss() {
    RoleTemplate* boss = BattleFieldController::getNowBoss();
    // A fallen boss stays down.
    if (!boss || boss->isDeath()) return;
    RoleAttribute& record = boss->getThisRoleAttr();
    // The cap keeps the life from passing its maximum: with a maximum of 1000, a boss at 300 rises
    // to 400, but one at 950 stops at 1000.
    record.lifeValue = std::min(record.maxLifeValue, record.lifeValue + record.maxLifeValue * kMagicHealShare);
}

} // namespace orvo
