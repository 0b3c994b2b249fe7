#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/combat/RoleEnums.h"
#include "game/combat/VsTimer.h"
#include "game/battle/FullEnergy.h"
#include "game/bosses/AllyEnums.h"
#include "game/presentation/FullEnergyReleaseEffective.h"

namespace orvo {

class GameObject;
class Text;
class RoleTemplate;
struct RoleAttribute;
class HeroKnight;
class HeroFighter;
class BossTemplate;
class BOSS01;
class BOSS02;
class BOSS03;
class BOSS04;
class BOSS05;
class BOSS06;
class BOSS07;
class BOSS08;
class BOSS09;
class BOSS10;
class BOSS11;

// Runs one battle: picks the hero's look, wires the hero against each of the eleven bosses in
// turn, turns the attack, life and energy buttons into hero operations, hands each fallen boss
// over to its treasure box and then brings on the next boss; after the last one, the win panel.
// The two heroes and the eleven bosses sit on this component's own object.
class BattleFieldController : public Component {
public:
    static constexpr std::int32_t kBossCount = 11;
    static constexpr std::int32_t kLastBoxOpen = 12;  // rank while the last box is on screen
    static constexpr std::int32_t kWon = 13;
    static constexpr const char* kWinText = "Congratulations !! \n You Win!!";

    // The live controller, set when the component is created.
    static inline BattleFieldController* me = nullptr;
    HeroKnight* hero_knight = nullptr;
    HeroFighter* hero_fighter = nullptr;
    BOSS01* boss01 = nullptr;
    BOSS02* boss02 = nullptr;
    BOSS03* boss03 = nullptr;
    BOSS04* boss04 = nullptr;
    BOSS05* boss05 = nullptr;
    BOSS06* boss06 = nullptr;
    BOSS07* boss07 = nullptr;
    BOSS08* boss08 = nullptr;
    BOSS09* boss09 = nullptr;
    BOSS10* boss10 = nullptr;
    BOSS11* boss11 = nullptr;
    bool is60PlusVersion = false;
    // Level-band base: the looks change 11 and 21 points above it.
    std::int32_t value = 5;
    Text* hpText = nullptr;
    // The look chosen at the first frame; it outlives the scene, so a battle without a saved
    // job keeps the look of the one before.
    static inline ROLE heroRole = ROLE::Knight_Hero01;
    // The boss being fought (1 ... 11), or the one to come while a box is open; 12 while the
    // last box is open, 13 after the win.
    std::int32_t rank = 1;
    RoleTemplate* nowEnemy = nullptr;
    // A boss has fallen and the next one is not yet set up.
    bool isRealChanged = false;
    GameObject* winText = nullptr;
    // The finisher's arming window.
    VsTimer energyFullCD{1.f};
    bool isFullEnergyStatus = false;
    VsTimer updateLifeBarTimer{0.2f};
    // The dragon has answered a finisher; its strike lands when the timer is up.
    bool isDragonNeedMakeDamage = false;
    VsTimer dragonMakeDamageCdTimer{8.95f};
    // The job of the hero the dragon strikes through.
    HeroJob djob = HeroJob::None;

    void describe(Fields& f) override;

    // The three battle buttons and the restart button of the information panel.
    void atkBtn();
    void lifeBtn();
    void energyBtn();
    void reStartBtn();

    // Gather energy below the ceiling, arm the finisher at it, release it once armed for 1 s.
    void energyAction();
    void energyFullFinalAction(FullEnergyReleaseEffective rs);
    // The finisher blow: max(1, trunc(0.1 * enemyMaxLife * energyValue / cofficient)).
    static std::int32_t calculateFullEnergyDamage(float energyValue, float cofficient, float enemyMaxLife);
    // The dragon's answer to a finisher outcome: if it comes, its strike through the hero of
    // `job` is due 8.95 s later (a pending strike is not doubled).
    void dragonHelpAtk(RandomRangeDragon option, HeroJob job);
    void dragonTimerInUpdate();
    void dragonMakeDamageAction();

    // Potions work while the boss stands and no chest is on screen (a dead hero still drinks).
    static bool isPotionCanUse();
    // The four potion effects for the playing hero: heal, energy, the strongest finisher blow
    // (without the dragon), and a strike sized on the hero's own maximum energy and life.
    static void skillForPotion01();
    static void skillForPotion02();
    static void skillForPotion03();
    static void skillForPotion04();

    void settingEnemy(RoleTemplate* role);
    static bool isNowEnemyDead();
    // The saved job's hero (the Fighter for any job but Knight); null without a live battle.
    static RoleTemplate* getNowHero();
    static RoleTemplate* getNowBoss();

    // The look of the level band that `totalSkillPoints` reaches, for a Knight or a Fighter.
    static ROLE lookFor(HeroJob job, std::int32_t totalSkillPoints, std::int32_t bandBase, ROLE previous);

    static void resetStatics();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // The saved job as the battle started: the hero it fights with, whose life the text shows.
    HeroJob heroJob_ = HeroJob::None;

    bool findFighters();
    void heroVs(RoleTemplate& boss);
    void changeEnemy();
    void changeAfterShowInfo();
    void bringOnBoss(std::int32_t r);
    void showWin();
    std::int32_t getBossTreBox(std::int32_t r);
    void stopTimer();
    void fullEnergyAction();
    void updateLifeBar();
    void showHeroLifeText();
    // The playing hero, its enemy and its strike, as the energy button sees them.
    FinisherFight finisherFight() const;
    FullEnergyFinisher::FinalAction finalAction();

    // The hero of the saved job (null for None), and the hero of the chosen look.
    RoleTemplate* playingHero() const;
    RoleTemplate* heroOfLook() const;
    BossTemplate* boss(std::int32_t number) const;

    std::array<BossTemplate*, kBossCount> bosses_{};
    bool ready_ = false;
    bool heroDownLogged_ = false;
};

} // namespace orvo
