/*
 * Drives a battle as a small state machine over rank, isRealChanged and
 * UIController::isShowNextRankInfo. start() picks the look, collects the fighters and wires the
 * hero against boss 1; from then on ready_ lets the frame step and the battle buttons act. When
 * nowEnemy dies, changeEnemy() steps rank and opens the box; once the box is gone,
 * changeAfterShowInfo() brings on the next boss or shows the win. Finishers and potions work on a
 * FinisherFight built afresh for each call, and a finisher may leave a dragon strike pending that
 * a later frame lands.
 */
#include "game/battle/BattleFieldController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "game/battle/ChangeBack.h"
#include "game/battle/FullEnergy.h"
#include "game/battle/PotionController.h"
#include "game/battle/RankAndTime.h"
#include "game/battle/TreasureBox.h"
#include "game/battle/UIController.h"
#include "game/bosses/Bosses.h"
#include "game/bosses/DragonAnimControler.h"
#include "game/bosses/TouchObj.h"
#include "game/bosses/WeatherController.h"
#include "game/flow/KingdomController.h"
#include "game/flow/SceneController.h"
#include "game/combat/RoleAttribute.h"
#include "game/heroes/HeroFighter.h"
#include "game/heroes/HeroKnight.h"
#include "game/persistence/DataController.h"
#include "game/presentation/FightSoundController.h"
#include "game/presentation/FightWordController.h"
#include "game/presentation/PlayAvaC.h"
#include "game/presentation/SkillParticleController.h"

namespace orvo {

namespace {

constexpr std::int32_t kSecondBandAbove = 11;
constexpr std::int32_t kThirdBandAbove = 21;
constexpr std::int32_t kBandBase60Plus = 60;
constexpr std::int32_t kBandBaseSmall = 5;

enum class Scenery { city, fire, ice };

// The background each boss fights on, bosses 1 ... 11.
constexpr Scenery kSceneryOfBoss[] = {Scenery::city, Scenery::fire, Scenery::ice,  Scenery::city,
                                      Scenery::fire, Scenery::city, Scenery::fire, Scenery::ice,
                                      Scenery::city, Scenery::ice,  Scenery::city};

void showScenery(Scenery s) {
    switch (s) {
    case Scenery::city: ChangeBack::startCityBackground(); break;
    case Scenery::fire: ChangeBack::startFireBackground(); break;
    case Scenery::ice: ChangeBack::startIceBackground(); break;
    }
}

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Both tests treat the looks as number ranges, so no other role may stand between Hero01 and
// Hero20 of a job in ROLE.
bool isKnightLook(ROLE r) { return r >= ROLE::Knight_Hero01 && r <= ROLE::Knight_Hero20; }
bool isFighterLook(ROLE r) { return r >= ROLE::Fighter_Hero01 && r <= ROLE::Fighter_Hero20; }

} // namespace

// The band base `value` is not listed because start() overwrites it from is60PlusVersion.
void BattleFieldController::describe(Fields& f) {
    f.field("is60PlusVersion", is60PlusVersion);
    f.field("hpText", hpText);
    f.field("winText", winText);
}

void BattleFieldController::resetStatics() {
    me = nullptr;
    heroRole = ROLE::Knight_Hero01;
}

void BattleFieldController::awake() { me = this; }

// A newer controller may already have put itself in `me`; clearing it without this test would drop
// the live one.
void BattleFieldController::onDestroy() {
    if (me == this) me = nullptr;
}

// Each limit is the first total of the higher band: with base 5, 15 points give band 0, 16 to 25
// give band 1 and 26 gives band 2. The band is added to the number of the job's first look, so a
// job's first three looks must stay consecutive in ROLE.
ROLE BattleFieldController::lookFor(HeroJob job, std::int32_t total, std::int32_t bandBase, ROLE previous) {
    const int band = total < bandBase + kSecondBandAbove ? 0 : total < bandBase + kThirdBandAbove ? 1 : 2;
    switch (job) {
    case HeroJob::Knight: return static_cast<ROLE>(static_cast<int>(ROLE::Knight_Hero01) + band);
    case HeroJob::Fighter: return static_cast<ROLE>(static_cast<int>(ROLE::Fighter_Hero01) + band);
    default: return previous;
    }
}

void BattleFieldController::start() {
    show(winText, false);
    FightSoundController::playBossMusic(0);
    PlayAvaC::setBossSprite(avaBoss::b1);
    value = is60PlusVersion ? kBandBase60Plus : kBandBaseSmall;
    // One read of the total (each read logs it): it picks the look and the level the portrait shows.
    const std::int32_t totalSkillPoints = DataController::getAllSkillPointIncludeSkillAndTotal();
    heroJob_ = DataController::getSaveHeroJob();
    heroRole = lookFor(heroJob_, totalSkillPoints, value, heroRole);
    UIController::setHeroLvImg(KingdomController::levelOf(totalSkillPoints));
    // Once ready_ is true, both heroes and all eleven bosses are there and nowEnemy is set just
    // below, which is why the frame step, the buttons and the potions use nowEnemy without a null
    // check.
    ready_ = findFighters();
    if (!ready_) return;
    nowEnemy = boss01;
    boss01->showRoleObj();
    heroVs(*boss01);
    boss01->useThisBoss();
}

bool BattleFieldController::findFighters() {
    GameObject& self = gameObject();
    hero_knight = self.getComponent<HeroKnight>();
    hero_fighter = self.getComponent<HeroFighter>();
    boss01 = self.getComponent<BOSS01>();
    boss02 = self.getComponent<BOSS02>();
    boss03 = self.getComponent<BOSS03>();
    boss04 = self.getComponent<BOSS04>();
    boss05 = self.getComponent<BOSS05>();
    boss06 = self.getComponent<BOSS06>();
    boss07 = self.getComponent<BOSS07>();
    boss08 = self.getComponent<BOSS08>();
    boss09 = self.getComponent<BOSS09>();
    boss10 = self.getComponent<BOSS10>();
    boss11 = self.getComponent<BOSS11>();
    // The order matters: boss(n) reads bosses_[n - 1], so boss 1 must come first.
    bosses_ = {boss01, boss02, boss03, boss04, boss05, boss06, boss07, boss08, boss09, boss10, boss11};

    std::string missing;
    if (!hero_knight) missing += " HeroKnight";
    if (!hero_fighter) missing += " HeroFighter";
    // Names are padded to two digits to match the classes: i = 2 adds " BOSS03" and i = 9 adds "
    // BOSS10". All gaps are gathered first, so one log line names every missing fighter.
    for (std::int32_t i = 0; i < kBossCount; ++i)
        if (!bosses_[i]) missing += " BOSS" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
    if (missing.empty()) return true;
    // A broken scene: the battle stays still rather than reaching for a fighter that is not there.
    Debug::logError("BattleFieldController on '" + self.name() + "' lacks" + missing + "; the battle does not start");
    return false;
}

BossTemplate* BattleFieldController::boss(std::int32_t number) const {
    return number >= 1 && number <= kBossCount ? bosses_[number - 1] : nullptr;
}

// Reads the saved job on each call and gives null for None. heroOfLook() goes by the look instead,
// so without a saved job it can still find the hero whose look was kept.
RoleTemplate* BattleFieldController::playingHero() const {
    switch (DataController::getSaveHeroJob()) {
    case HeroJob::Knight: return hero_knight;
    case HeroJob::Fighter: return hero_fighter;
    default: return nullptr;
    }
}

RoleTemplate* BattleFieldController::heroOfLook() const {
    if (isKnightLook(heroRole)) return hero_knight;
    if (isFighterLook(heroRole)) return hero_fighter;
    return nullptr;
}

void BattleFieldController::heroVs(RoleTemplate& bossRole) {
    // Generic because the two heroes are passed as their own types. The role is set before the
    // hero is shown, and the enemy links are made in both directions, so hero and boss each know
    // whom they fight.
    auto wire = [&](auto* hero) {
        if (!hero) return;
        hero->setMeRole(heroRole);
        hero->showHero_NeedAfterSetHero();
        hero->setEnemy(&bossRole);
        hero->showHero_NeedAfterSetHero();
        bossRole.setEnemy(hero);
    };
    if (isKnightLook(heroRole)) wire(hero_knight);
    else if (isFighterLook(heroRole)) wire(hero_fighter);
}

void BattleFieldController::settingEnemy(RoleTemplate* role) {
    nowEnemy = role;
    if (role) heroVs(*role);
}

// ---- buttons ----

void BattleFieldController::atkBtn() {
    // Attacks stop as soon as the boss is dead and while a box is shown; lifeBtn() has neither
    // limit.
    if (!ready_ || nowEnemy->isDeath() || UIController::isShowNextRankInfo) return;
    if (RoleTemplate* hero = playingHero()) hero->attackBtn();
}

void BattleFieldController::lifeBtn() {
    if (!ready_) return;
    if (RoleTemplate* hero = playingHero()) hero->increaseLifeBtn();
}

void BattleFieldController::energyBtn() {
    // Locked while the dragon rests.
    if (!ready_ || DragonAnimControler::isInCD()) return;
    // isFullEnergyStatus and energyFullCD are shared by this button, energyAction() for potion 2
    // and fullEnergyAction() in every frame, so all three work on one arming window.
    FullEnergyFinisher::energyBtn(finisherFight(), isFullEnergyStatus, energyFullCD, finalAction());
}

void BattleFieldController::reStartBtn() { SceneController::changeToKingdomScene(); }

// ---- the finisher ----

FinisherFight BattleFieldController::finisherFight() const {
    // Without a matching hero, fight.hero and fight.heroAttack are left as FinisherFight creates
    // them; energyFullFinalAction() tests fight.hero before it calls the dragon.
    FinisherFight fight;
    fight.job = DataController::getSaveHeroJob();
    fight.enemy = nowEnemy;
    if (fight.job == HeroJob::Knight && hero_knight) {
        fight.hero = hero_knight;
        fight.heroAttack = [knight = hero_knight](std::int32_t damageIn) { knight->attack(damageIn); };
    } else if (fight.job == HeroJob::Fighter && hero_fighter) {
        fight.hero = hero_fighter;
        fight.heroAttack = [fighter = hero_fighter](std::int32_t damageIn) { fighter->attack(damageIn); };
    }
    return fight;
}

FullEnergyFinisher::FinalAction BattleFieldController::finalAction() {
    // The callback holds a bare `this`, so it must not be kept beyond the controller's life.
    return [this](FullEnergyReleaseEffective rs) { energyFullFinalAction(rs); };
}

void BattleFieldController::energyAction() {
    if (!ready_) return;
    FullEnergyFinisher::energyAction(finisherFight(), isFullEnergyStatus, energyFullCD, finalAction());
}

void BattleFieldController::energyFullFinalAction(FullEnergyReleaseEffective rs) {
    if (!ready_) return;
    const FinisherFight fight = finisherFight();
    FullEnergyFinisher::energyFullFinalAction(fight, rs);
    if (fight.hero) dragonHelpAtk(DragonAnimControler::optionOf(rs), fight.job);
}

std::int32_t BattleFieldController::calculateFullEnergyDamage(float energyValue, float cofficient, float enemyMaxLife) {
    return FullEnergyFinisher::calculateFullEnergyDamage(energyValue, cofficient, enemyMaxLife);
}

void BattleFieldController::fullEnergyAction() { FullEnergyFinisher::fullEnergyAction(isFullEnergyStatus, energyFullCD); }

// ---- potions ----

bool BattleFieldController::isPotionCanUse() {
    return me && me->ready_ && !me->nowEnemy->isDeath() && !UIController::isShowNextRankInfo;
}

void BattleFieldController::skillForPotion01() {
    if (me && me->ready_) PotionEffects::heal(me->finisherFight());
}

void BattleFieldController::skillForPotion02() {
    if (me && me->ready_) PotionEffects::energy(me->finisherFight(), [] { me->energyAction(); });
}

void BattleFieldController::skillForPotion03() {
    // Goes straight to the blow and past energyFullFinalAction(), which is why the dragon does not
    // answer it.
    if (me && me->ready_) PotionEffects::blow(me->finisherFight());
}

void BattleFieldController::skillForPotion04() {
    if (me && me->ready_) PotionEffects::strike(me->finisherFight());
}

// ---- the dragon's strike ----

void BattleFieldController::dragonHelpAtk(RandomRangeDragon option, HeroJob job) {
    // The outcome decides whether the dragon comes at all. If a strike is already pending, a new
    // answer only replaces djob: the flag is set already and the timer is not restarted here.
    if (!DragonAnimControler::randomAndIsCriCanPlay(option)) return;
    DragonAnimControler::startDragonAttk01();
    djob = job;
    isDragonNeedMakeDamage = true;
}

void BattleFieldController::dragonTimerInUpdate() {
    if (isDragonNeedMakeDamage) dragonMakeDamageCdTimer.ifTimerOkDo([this] { dragonMakeDamageAction(); });
}

void BattleFieldController::dragonMakeDamageAction() {
    auto strikeThrough = [this](auto* hero) {
        if (!hero) return;
        // The strike is sized on the hero's attributes at the moment it lands, not when the
        // finisher was released.
        const std::int32_t raw = DragonAnimControler::strikeOf(djob, hero->getThisRoleAttr());
        // A hero who has fallen meanwhile strikes nothing, and no number floats up.
        if (!hero->isDeath()) FightWordController::playBossDownHpWord(raw);
        hero->attack(raw);
    };
    switch (djob) {
    case HeroJob::Knight: strikeThrough(hero_knight); break;
    case HeroJob::Fighter: strikeThrough(hero_fighter); break;
    case HeroJob::None: return;
    }
    isDragonNeedMakeDamage = false;
    // Flag and timer are reset together, so the next answer starts with a fresh timer.
    dragonMakeDamageCdTimer.resetThis();
}

// ---- every frame ----

void BattleFieldController::update() {
    if (!ready_) return;
    showHeroLifeText();
    // The dragon comes before changeEnemy(), so a boss that its strike kills at once is noticed in
    // the same frame.
    dragonTimerInUpdate();
    changeEnemy();
    changeAfterShowInfo();
    stopTimer();
    fullEnergyAction();
    updateLifeBarTimer.ifTimerOkDoLoop([this] { updateLifeBar(); });
}

void BattleFieldController::showHeroLifeText() {
    if (!hpText) return;
    switch (heroJob_) {
    case HeroJob::Knight: hpText->text = HeroKnight::hp; break;
    case HeroJob::Fighter: hpText->text = HeroFighter::hp; break;
    default: break;
    }
}

void BattleFieldController::changeEnemy() {
    if (!nowEnemy->isDeath() || UIController::isShowNextRankInfo) return;
    // When the box closes, the fallen boss is still nowEnemy until changeAfterShowInfo() runs
    // later in this frame. Without the isRealChanged test rank would step twice for one death and
    // skip a boss; after the win, rank 13 keeps the dead last boss from counting again.
    if (rank > kLastBoxOpen || isRealChanged) return;
    // rank already names the boss to come while the box is open, so the fallen one is r - 1.
    const std::int32_t r = ++rank;
    Debug::log("battle: boss " + std::to_string(r - 1) + " has fallen; its chest opens");
    if (r <= kBossCount) {
        UIController::showNextRankInfo(getBossTreBox(r));
        if (RoleTemplate* hero = heroOfLook()) hero->getThisRoleAttr().energyValue = 0.f;
        UIController::setHeroEnergyBar(0.f);
        UIController::setBossEnergyBar(0.f);
        isRealChanged = true;
        SkillParticleController::playBossDiedParticle();
    } else if (r == kLastBoxOpen) {
        // The last boss: the hero keeps its energy for the win.
        UIController::showNextRankInfo(getBossTreBox(r));
        isRealChanged = true;
    }
}

std::int32_t BattleFieldController::getBossTreBox(std::int32_t r) {
    // The helper monster on the field leaves while the box is shown.
    TouchObj::stopRandomAction();
    // Boxes are counted from 0 by the fallen boss: r = 2 opens box 0 for boss 1, r = 11 opens box
    // 9, and r = 12 opens box 10 for boss 11.
    if (r >= 2 && r <= kBossCount) return r - 2;
    if (r == kLastBoxOpen) return kBossCount - 1;
    return 0;
}

void BattleFieldController::changeAfterShowInfo() {
    if (!isRealChanged || UIController::isShowNextRankInfo) return;
    isRealChanged = false;
    if (rank >= 2 && rank <= kBossCount) bringOnBoss(rank);
    else if (rank == kLastBoxOpen) showWin();
}

// Needs r from 2 to 11, as changeAfterShowInfo() ensures, because boss(r) and boss(r - 1) are used
// without a null check. Tables and enums count from 0: for r = 3 the portrait, the music and the
// scenery all use index 2.
void BattleFieldController::bringOnBoss(std::int32_t r) {
    BossTemplate* next = boss(r);
    PlayAvaC::setBossSprite(static_cast<avaBoss>(r - 1));
    if (r == 3) WeatherController::setPlayAtRank3();
    FightSoundController::playBossMusic(r - 1);
    boss(r - 1)->closeRoleObj();
    // nowEnemy changes before the new boss is wired and shown, so changeEnemy() tests the living
    // boss from the next frame on.
    nowEnemy = next;
    heroVs(*next);
    next->setMeRole(static_cast<ROLE>(static_cast<int>(ROLE::BOSS_01) + r - 1));
    next->showRoleObj();
    next->useThisBoss();
    UIController::setBossLifeBar(1.f);
    UIController::setBossEnergyBar(0.f);
    RankAndTime::showRank(r);
    // Stores the bosses beaten, not the one coming on: when boss 3 enters, 2 is saved. showWin()
    // saves 11.
    DataController::setMaxRank(r - 1);
    Debug::log("battle: rank " + std::to_string(r) + ", boss " + std::to_string(r) + " comes on");
    TouchObj::startRandomAction();
    showScenery(kSceneryOfBoss[r - 1]);
}

void BattleFieldController::showWin() {
    DataController::setMaxRank(kBossCount);
    TreasureBox::playFireWorkParticles();
    UIController::showReStart(kWinText);
    rank = kWon;
    show(winText, true);
    Debug::log("battle: won");
}

void BattleFieldController::stopTimer() {
    RoleTemplate* hero = heroOfLook();
    // The clock is stopped in every frame the hero lies dead, while heroDownLogged_ keeps the log
    // to one line.
    if (!hero || !hero->isDeath()) return;
    RankAndTime::stopTime();
    if (heroDownLogged_) return;
    heroDownLogged_ = true;
    Debug::log("battle: the hero has fallen at rank " + std::to_string(rank));
}

void BattleFieldController::updateLifeBar() {
    RoleTemplate* hero = playingHero();
    if (!hero) return;
    UIController::updateHeroLife(hero->getThisRoleAttr());
    UIController::updateBossLife(nowEnemy->getThisRoleAttr());
}

// ---- static views ----

bool BattleFieldController::isNowEnemyDead() { return me && me->nowEnemy && me->nowEnemy->isDeath(); }

RoleTemplate* BattleFieldController::getNowHero() {
    if (!me) return nullptr;
    return DataController::getSaveHeroJob() == HeroJob::Knight ? static_cast<RoleTemplate*>(me->hero_knight)
                                                               : static_cast<RoleTemplate*>(me->hero_fighter);
}

RoleTemplate* BattleFieldController::getNowBoss() { return me ? me->nowEnemy : nullptr; }

} // namespace orvo
