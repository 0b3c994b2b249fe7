/*
 * Runs a demo fight from a set of timers: those due in update trigger attacks, healing and energy
 * gains, which change the two attribute records and send log lines, sounds and effects to the
 * presentation services. Damage that brings the boss to zero goes through bossFalls, which either
 * ends the run or starts a countdown in UIController. The static flag
 * UIController::isShowNextRankInfo links the two: showNextRankInfo raises it, the countdown lowers
 * it, and update then raises the rank and calls bringOnBoss. Life bars are refreshed on their own
 * timer, while energy bars are set where the energy changes.
 */
#include "game/battle/StageDemoDriver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "game/battle/ChangeBack.h"
#include "game/battle/RankAndTime.h"
#include "game/battle/UIController.h"
#include "game/presentation/FightSoundController.h"
#include "game/presentation/FightWordController.h"
#include "game/presentation/LogControl.h"
#include "game/presentation/ParticleControler.h"
#include "game/presentation/PlayAvaC.h"
#include "game/presentation/RoleAnimController.h"
#include "game/presentation/SkillParticleController.h"

namespace orvo {

namespace {

constexpr int kLastRank = 11;

// Background of each rank, as the battle will switch them.
void backgroundFor(int rank) {
    switch (rank) {
    case 2: case 5: case 7: ChangeBack::startFireBackground(); break;
    case 3: case 8: case 10: ChangeBack::startIceBackground(); break;
    default: ChangeBack::startCityBackground(); break;
    }
}

// Which of the seven full-energy auras each boss shows.
int auraOf(int rank) {
    // Indexed by rank minus one: rank 5 shares aura 3 with rank 3, ranks 7 to 10 share aura 7, and
    // rank 11 has aura 5. The clamp keeps an out-of-range rank inside the table.
    static const int aura[] = {1, 2, 3, 4, 3, 6, 7, 7, 7, 7, 5};
    return aura[std::clamp(rank, 1, kLastRank) - 1];
}

bool chance(int percent) { return Random::range(0, 100) < percent; }

std::string whole(float v) { return std::to_string(static_cast<int>(v)); }

void log(const std::string& text, PURPOSE purpose, LOGType column) {
    LogControl::setBattleLogString(text, purpose, column);
}

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}
} // namespace

void StageDemoDriver::describe(Fields& f) {
    f.field("heroRole", heroRole, enumNames<ROLE>());
    f.field("heroFigures", heroFigures);
    f.field("bossFigures", bossFigures);
    f.field("heroParticles", heroParticles);
    f.field("bossParticles", bossParticles);
    f.field("animController", animController);
    f.field("hpText", hpText);
    f.field("winText", winText);
    f.field("bossLife", bossLife);
    f.field("nextRankCountdown", nextRankCountdown);
}

void StageDemoDriver::start() {
    hero_.setMaxLifeValue(900).setLifeValue(900).setAtk(14).setMaxEnergyValue(100);
    for (std::size_t i = 0; i < heroFigures.size(); ++i)
        show(heroFigures[i], static_cast<int>(i) == static_cast<int>(heroRole));
    // bringOnBoss hides only the figure of the rank before, so the whole list is hidden here,
    // before the first boss is shown.
    for (GameObject* figure : bossFigures) show(figure, false);
    show(winText, false);
    rank_ = 1;
    bringOnBoss();
}

void StageDemoDriver::reStartBtn() {
    if (Scene* scene = gameObject().scene()) SceneManager::loadSceneAsync(scene->name());
}

void StageDemoDriver::bringOnBoss() {
    bossDown_ = false;
    auto figure = [this](int rank) -> GameObject* {
        // Ranks count from 1 and the list from 0. Rank 0, asked for when the first boss enters,
        // and ranks past the list give null, which show ignores.
        return rank >= 1 && rank <= static_cast<int>(bossFigures.size()) ? bossFigures[rank - 1] : nullptr;
    };
    show(figure(rank_ - 1), false);
    show(figure(rank_), true);
    PlayAvaC::setBossSprite(static_cast<avaBoss>(rank_ - 1));
    FightSoundController::playBossMusic(rank_ - 1);
    // Each rank adds a quarter of the base life: with bossLife at 160, rank 1 has 160, rank 2 has
    // 200 and rank 11 has 560.
    const float life = std::round(bossLife * (1.f + 0.25f * static_cast<float>(rank_ - 1)));
    boss_ = RoleAttribute{};
    boss_.setMaxLifeValue(static_cast<int>(life)).setLifeValue(static_cast<int>(life)).setAtk(6 + rank_ * 2);
    UIController::setBossLifeBar(1.f);
    UIController::setBossEnergyBar(0.f);
    UIController::setBossLvImg(rank_);
    // Role numbers 0, 1 and 2 give levels 1, 11 and 21, because the remainder is taken before the
    // multiplication.
    UIController::setHeroLvImg(1 + static_cast<int>(heroRole) % 3 * 10);
    RankAndTime::showRank(rank_);
    backgroundFor(rank_);
    if (animController) animController->playRoleAnim(ANIM::run, heroRole);
}

// After the win nothing more runs. Between bosses only the bars and the healing go on; the attack
// and energy timers are not polled until the next boss is in.
void StageDemoDriver::update() {
    if (won_) return;
    barTimer_.ifTimerOkDoLoop([this] { refreshBars(); });
    healTimer_.ifTimerOkDoLoop([this] { heroHeal(); });
    if (bossDown_) {
        // The countdown panel lowers the flag when it reaches zero.
        if (!UIController::isShowNextRankInfo) {
            ++rank_;
            bringOnBoss();
        }
        return;
    }
    heroAtkTimer_.ifTimerOkDoLoop([this] { heroAttack(); });
    bossAtkTimer_.ifTimerOkDoLoop([this] { bossAttack(); });
    heroEnergyTimer_.ifTimerOkDoLoop([this] { heroEnergy(); });
    bossEnergyTimer_.ifTimerOkDoLoop([this] { bossEnergy(); });
}

void StageDemoDriver::heroAttack() {
    if (bossDown_) return;
    FightSoundController::playAtkSound();
    if (animController) animController->playRoleAnim(ANIM::attack, heroRole);
    if (heroParticles) heroParticles->playAttack();
    log("cause " + whole(hero_.atk) + " dmg", PURPOSE::ATK, LOGType::hero);

    // A miss keeps this value, so it still takes one point of life.
    int lost = 1;
    if (chance(12)) {
        FightWordController::playWordAnim(WordAnim::miss);
    } else {
        const bool critical = chance(25);
        // With atk 14, a draw of 2 makes a blow of 16, or 32 when critical. Without a critical, 18
        // or more earns the thump word.
        lost = static_cast<int>(hero_.atk) + Random::range(0, 6);
        if (critical) {
            lost *= 2;
            FightWordController::playWordAnim(WordAnim::cri);
        } else if (lost >= static_cast<int>(hero_.atk) + 4) {
            FightWordController::playWordAnim(WordAnim::thump);
        }
    }
    boss_.lifeValue -= static_cast<float>(lost);
    log("HP -" + std::to_string(lost), PURPOSE::TAKEDAMAGE, LOGType::boss);
    if (boss_.lifeValue <= 0.f) {
        bossFalls();
        return;
    }
    if (animController && chance(70)) animController->playRoleAnim(ANIM::takeDamage, bossRole());
}

void StageDemoDriver::bossAttack() {
    // heroAttack runs earlier in the same update and may just have felled this boss.
    if (bossDown_) return;
    if (animController) animController->playRoleAnim(ANIM::attack, bossRole());
    if (bossParticles) bossParticles->playAttack();
    log("cause " + whole(boss_.atk) + " dmg", PURPOSE::ATK, LOGType::boss);
    // The magic is an effect and a log line only; the damage below is worked out the same way
    // without it. The remainder picks the effect: rank 6 plays magic 03, rank 7 magic 04, rank 8
    // magic 01.
    if (rank_ >= 6 && chance(30) && bossParticles) {
        switch (rank_ % 4) {
        case 0: bossParticles->playBOSSMagic01(); break;
        case 1: bossParticles->playBOSSMagic02(); break;
        case 2: bossParticles->playBOSSMagic03(); break;
        default: bossParticles->playBOSSMagic04(); break;
        }
        log("magic strike !!", PURPOSE::SKILL, LOGType::boss);
    }
    // At rank 1 the attack is 8, so a draw of 0 costs 4 points; at rank 11 an attack of 28 costs
    // 24. The lower bound keeps a weak attack from turning into a negative loss, which would heal.
    const int lost = std::max(1, static_cast<int>(boss_.atk) - 4 + Random::range(0, 5));
    // The demo hero cannot fall: it only shows how blows look.
    hero_.lifeValue = std::max(1.f, hero_.lifeValue - static_cast<float>(lost));
    log("HP -" + std::to_string(lost), PURPOSE::TAKEDAMAGE, LOGType::hero);
    if (animController && chance(70)) animController->playRoleAnim(ANIM::takeDamage, heroRole);
}

void StageDemoDriver::heroHeal() {
    if (hero_.lifeValue >= hero_.maxLifeValue) return;
    const int heal = 25;
    hero_.lifeValue = std::min(hero_.maxLifeValue, hero_.lifeValue + static_cast<float>(heal));
    log("HP +" + std::to_string(heal), PURPOSE::LIFE, LOGType::hero);
    FightWordController::playHpUpWord(heal);
    FightSoundController::playAddLifeSound();
    if (heroParticles) heroParticles->playHeroAddLife();
}

// Filling and releasing take separate ticks. With a maximum of 100 and 4 points a tick, the 25th
// tick fills the bar and plays the full-energy effects, and the 26th calls releaseFinisher, so the
// full bar stays visible for one interval.
void StageDemoDriver::heroEnergy() {
    if (hero_.energyValue < hero_.maxEnergyValue) {
        hero_.energyValue = std::min(hero_.maxEnergyValue, hero_.energyValue + 4.f);
        log("Energy +4", PURPOSE::ENERGY, LOGType::hero);
        FightSoundController::playAddEnergySound();
        if (heroParticles) heroParticles->playHeroAddEnergy();
        if (hero_.energyValue >= hero_.maxEnergyValue) {
            log("Energy Max", PURPOSE::NORMAL, LOGType::hero);
            FightSoundController::playAddEnergyFinalSound();
            FightSoundController::playFullEnergy();
            if (heroParticles) heroParticles->playHeroMaxEnergy();
        }
        UIController::setHeroEnergyBar(hero_.energyValue / hero_.maxEnergyValue);
        return;
    }
    releaseFinisher();
}

// Spends the whole energy on one randomly drawn effect. Numbers 0 to 2 heal 60, 120 or 180 points;
// numbers 3 to 5 take 25, 50 or 75 from the boss, as the remainder by 3 gives strengths 1 to 3 in
// both groups.
void StageDemoDriver::releaseFinisher() {
    const auto rs = static_cast<FullEnergyReleaseEffective>(Random::range(0, 6));
    hero_.energyValue = 0.f;
    UIController::setHeroEnergyBar(0.f);
    FightSoundController::playEnergyATkSound(rs);
    SkillParticleController::playEnergyFinalParticle(rs);
    const int strength = static_cast<int>(rs) % 3 + 1;
    if (static_cast<int>(rs) < 3) {
        const int heal = 60 * strength;
        hero_.lifeValue = std::min(hero_.maxLifeValue, hero_.lifeValue + static_cast<float>(heal));
        FightWordController::playHpUpWord(heal);
        log("HP +" + std::to_string(heal), PURPOSE::LIFE, LOGType::hero);
        return;
    }
    const int blow = 25 * strength;
    boss_.lifeValue -= static_cast<float>(blow);
    FightWordController::playBossDownHpWord(blow);
    log("HP -" + std::to_string(blow), PURPOSE::TAKEDAMAGE, LOGType::boss);
    if (boss_.lifeValue <= 0.f) bossFalls();
}

void StageDemoDriver::bossEnergy() {
    // A full boss stays full until bringOnBoss replaces its record, so the aura and the log line
    // below come once per boss.
    if (boss_.energyValue >= boss_.maxEnergyValue) return;
    boss_.energyValue = std::min(boss_.maxEnergyValue, boss_.energyValue + 4.f);
    if (bossParticles) bossParticles->playBossIncreaseEnergy();
    log("Energy +4", PURPOSE::ENERGY, LOGType::boss);
    UIController::setBossEnergyBar(boss_.energyValue / boss_.maxEnergyValue);
    if (boss_.energyValue >= boss_.maxEnergyValue) {
        showAura(true);
        log("Energy Max", PURPOSE::NORMAL, LOGType::boss);
    }
}

// Starting and stopping both pick the aura from rank_, so it must be switched off before the rank
// goes up, as bossFalls does.
void StageDemoDriver::showAura(bool on) {
    if (!bossParticles) return;
    ParticleControler& p = *bossParticles;
    switch (auraOf(rank_)) {
    case 1: on ? p.playBossMaxEnergyParticle01Update() : p.stopBossMaxEnergyParticle01Update(); break;
    case 2: on ? p.playBossMaxEnergyParticle02Update() : p.stopBossMaxEnergyParticle02Update(); break;
    case 3: on ? p.playBossMaxEnergyParticle03Update() : p.stopBossMaxEnergyParticle03Update(); break;
    case 4: on ? p.playBossMaxEnergyParticle04Update() : p.stopBossMaxEnergyParticle04Update(); break;
    case 5: on ? p.playBossMaxEnergyParticle05Update() : p.stopBossMaxEnergyParticle05Update(); break;
    case 6: on ? p.playBossMaxEnergyParticle06Update() : p.stopBossMaxEnergyParticle06Update(); break;
    default: on ? p.playBossMaxEnergyParticle07Update() : p.stopBossMaxEnergyParticle07Update(); break;
    }
}

// Reached from a normal attack or a finisher. Once bossDown_ is set, refreshBars leaves the boss
// bar alone, so the bar is emptied directly here.
void StageDemoDriver::bossFalls() {
    bossDown_ = true;
    boss_.lifeValue = 0.f;
    showAura(false);
    FightSoundController::playDeadSound();
    log("Death !!", PURPOSE::NORMAL, LOGType::boss);
    if (animController) animController->playRoleAnim(ANIM::death, bossRole());
    LogControl::cleanBossLog();
    SkillParticleController::playBossDiedParticle();
    UIController::setBossLifeBar(0.f);
    UIController::setHeroEnergyBar(0.f);
    UIController::setBossEnergyBar(0.f);
    hero_.energyValue = 0.f;
    if (rank_ >= kLastRank) {
        won_ = true;
        show(winText, true);
        UIController::showReStart("Congratulations !! \n You Win!!");
        RankAndTime::stopTime();
        return;
    }
    // Raises the flag within the same call that set bossDown_; were it still down at the next
    // update, the next boss would come on without a pause.
    UIController::showNextRankInfo("next boss", nextRankCountdown, rank_ - 1);
}

void StageDemoDriver::refreshBars() {
    UIController::updateHeroLife(hero_);
    if (!bossDown_) UIController::updateBossLife(boss_);
    if (hpText) hpText->text = whole(hero_.lifeValue) + "/" + whole(hero_.maxLifeValue);
}

} // namespace orvo
