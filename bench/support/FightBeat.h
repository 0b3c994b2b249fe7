// The fight the render benchmarks draw: the hero presses its buttons on a fixed beat and nobody
// falls, so every frame shows a battle under way.
#pragma once
#include "engine/core/FrameLoop.h"
#include "game/battle/BattleFieldController.h"
#include "game/combat/RoleAttribute.h"
#include "game/combat/RoleTemplate.h"

namespace orvo::bench {

// Tops a role up before it can fall.
inline void keepStanding(RoleAttribute& a) {
    if (a.lifeValue < 0.5f * a.maxLifeValue) a.lifeValue = a.maxLifeValue;
}

// One frame of the fight: attack every 8th frame, energy every 24th and, with `heals`, life every
// 40th; then the frame runs.
inline void fightFrame(long frame, float delta, bool heals = true) {
    BattleFieldController* battle = BattleFieldController::me;
    if (battle && battle->nowEnemy) {
        if (frame % 8 == 0) battle->atkBtn();
        if (frame % 24 == 4) battle->energyBtn();
        if (heals && frame % 40 == 2) battle->lifeBtn();
        keepStanding(battle->nowEnemy->getThisRoleAttr());
        if (RoleTemplate* hero = BattleFieldController::getNowHero()) keepStanding(hero->getThisRoleAttr());
    }
    FrameLoop::step(delta);
}

} // namespace orvo::bench
