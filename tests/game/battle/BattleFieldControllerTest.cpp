// The battle controller through the real battle scene: the look, the move from boss to boss
// through the chest, the win and the defeat.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/battle/RankAndTime.h"
#include "game/bosses/Bosses.h"
#include "game/combat/RoleAttribute.h"
#include "support/ScenePackages.h"

namespace orvo::testing {
namespace {


// Looks everything up in the loaded stage by path. The controller, the heroes and the bosses sit
// on the one object "battle". Nothing is cached, so the helpers stay right when a test loads the
// stage again, and a wrong path throws instead of returning null.
class Battle : public BattleStage {
protected:
    BattleFieldController& controller() const { return at<BattleFieldController>("battle"); }
    HeroKnight& knight() const { return at<HeroKnight>("battle"); }
    HeroFighter& fighter() const { return at<HeroFighter>("battle"); }
    // Follows the controller's current enemy: a reference kept from here still means the old boss
    // after the next one has come on.
    RoleAttribute& boss() const { return controller().nowEnemy->getThisRoleAttr(); }
    bool shown(const std::string& path) const { return object(path).activeSelf(); }
    float fill(const char* bar) const { return at<Image>(std::string("hud/") + bar + "/fill").fillAmount; }
    // Refers to the live text. To compare an earlier text with a later one, copy it into a
    // std::string first, or both sides will be the same string.
    const std::string& text(const char* path) const { return at<Text>(path).text; }

    // Keeps the hero standing through a long test: every boss blow costs it at most a few dozen
    // life out of ten million.
    static void makeSturdy(RoleAttribute& hero) {
        hero.setMaxLifeValue(10'000'000).setLifeValue(10'000'000);
        hero.def = 1e6f;
    }
};

TEST_F(Battle, TheLookFollowsTheSkillPointsAndShowsItsFigure) {
    // Unspent and spent points count together, against a base of 60 or 5. Up to base + 10 gives
    // the first look, more than that the second, and the rows above base + 20 the third. With base
    // 60, 70 + 0 stays at Hero01, 60 + 11 = 71 gives Hero10, 80 is still Hero10 and 81 gives
    // Hero20. With base 5, 15 is Hero01, 5 + 11 = 16 is Hero10 and 26 is Hero20.
    const struct {
        bool is60Plus;
        HeroJob job;
        std::int32_t unspent, spent;
        ROLE look;
        const char* figure;
    } cases[] = {
        {true, HeroJob::Knight, 70, 0, ROLE::Knight_Hero01, "Knight_Hero01"},
        {true, HeroJob::Knight, 60, 11, ROLE::Knight_Hero10, "Knight_Hero10"},
        {true, HeroJob::Knight, 80, 0, ROLE::Knight_Hero10, "Knight_Hero10"},
        {true, HeroJob::Knight, 81, 0, ROLE::Knight_Hero20, "Knight_Hero20"},
        {false, HeroJob::Knight, 15, 0, ROLE::Knight_Hero01, "Knight_Hero01"},
        {false, HeroJob::Knight, 5, 11, ROLE::Knight_Hero10, "Knight_Hero10"},
        {false, HeroJob::Knight, 26, 0, ROLE::Knight_Hero20, "Knight_Hero20"},
        {true, HeroJob::Fighter, 70, 0, ROLE::Fighter_Hero01, "Fighter_Hero01"},
        {true, HeroJob::Fighter, 71, 0, ROLE::Fighter_Hero10, "Fighter_Hero10"},
        {false, HeroJob::Fighter, 0, 26, ROLE::Fighter_Hero20, "Fighter_Hero20"},
    };
    // All six are checked in every case, so a figure left visible beside the right one fails too.
    const char* figures[] = {"Knight_Hero01",  "Knight_Hero10",  "Knight_Hero20",
                             "Fighter_Hero01", "Fighter_Hero10", "Fighter_Hero20"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.figure) + (c.is60Plus ? " 60+" : " 5") + " unspent " + std::to_string(c.unspent) +
                     " spent " + std::to_string(c.spent));
        // A new store for each case, so that points saved by the previous row cannot add to this
        // one.
        SettingsStore::install(std::make_unique<MemorySettingsStore>());
        savePlayer(c.job, c.unspent);
        DataController::setPointNumData(SKILLPOINT::skill03Point, c.spent);
        // Loads without the first frame, because the look is chosen there and is60PlusVersion must
        // be set before it.
        load(false);
        controller().is60PlusVersion = c.is60Plus;
        step();
        EXPECT_EQ(BattleFieldController::heroRole, c.look);
        EXPECT_EQ(controller().value, c.is60Plus ? 60 : 5);
        for (const char* f : figures) EXPECT_EQ(shown(std::string("world/heroes/") + f), f == std::string(c.figure)) << f;
        EXPECT_TRUE(shown("world/bosses/BOSS01"));
        step();
        const std::string& life = c.job == HeroJob::Knight ? HeroKnight::hp : HeroFighter::hp;
        EXPECT_FALSE(life.empty());
        EXPECT_EQ(text("hud/hero/hpText"), life);
    }
}

TEST_F(Battle, TheThreeBattleButtonsOnScreenDriveThePlayingHero) {
    savePlayer(HeroJob::Knight);
    load();
    RoleAttribute& hero = knight().getThisRoleAttr();
    // Copied as a number, since the boss's own value changes with the blow.
    const float bossLife = boss().lifeValue;
    tap({1780.f, 920.f});  // attack
    EXPECT_LT(boss().lifeValue, bossLife);

    makeSturdy(hero);  // a boss blow now costs exactly 1
    // Far below the ten million maximum, so there is room for the whole heal.
    hero.lifeValue = 100.f;
    tap({1340.f, 920.f});  // life
    // A tap runs two frames, in which the boss may strike once; hence a range instead of an exact
    // value.
    EXPECT_GE(hero.lifeValue, 100.f + hero.lifeGenerationRate - 1.f) << "healed, less at most one boss blow";
    EXPECT_LE(hero.lifeValue, 100.f + hero.lifeGenerationRate);

    const float energy = hero.energyValue;
    tap({1560.f, 920.f});  // energy
    EXPECT_EQ(hero.energyValue, energy + knight().getEnergyRenerationRate());
}

TEST_F(Battle, AControllerWithoutItsFightersStaysStillInsteadOfFailing) {
    savePlayer(HeroJob::Knight);
    // Replaces the stage with a scene that has the controller and the knight but no boss. `scene_`
    // must point to it, because controller() searches there.
    scene_ = &SceneManager::loadSceneFromText("broken", R"({"format": 1, "scene": "broken",
        "objects": [{"name": "battle", "components": {"BattleFieldController": {}, "HeroKnight": {}}}]})");
    step(3);
    BattleFieldController& c = controller();
    // The buttons are pressed with a saved Knight, so it is the missing enemy and not a missing
    // job that they have to cope with.
    c.atkBtn();
    c.lifeBtn();
    c.energyBtn();
    step();
    EXPECT_EQ(c.rank, 1);
    EXPECT_EQ(BattleFieldController::getNowBoss(), nullptr);
    EXPECT_FALSE(BattleFieldController::isNowEnemyDead());
}

TEST_F(Battle, WithoutASavedJobTheLookOfTheLastBattleStaysAndTheButtonsDoNothing) {
    // The look is static and outlives a scene. It is set before loading, and no job is saved, so
    // the first frame has nothing to replace it with.
    BattleFieldController::heroRole = ROLE::Knight_Hero20;
    load();
    EXPECT_EQ(BattleFieldController::heroRole, ROLE::Knight_Hero20);
    EXPECT_TRUE(shown("world/heroes/Knight_Hero20"));
    const float bossLife = boss().lifeValue;
    const float knightEnergy = knight().getThisRoleAttr().energyValue;
    controller().atkBtn();
    controller().energyBtn();
    EXPECT_EQ(boss().lifeValue, bossLife);
    EXPECT_EQ(knight().getThisRoleAttr().energyValue, knightEnergy);
}

TEST_F(Battle, AFallenBossOpensItsChestAndTheNextBossComesOnASecondAfterContinue) {
    savePlayer(HeroJob::Knight);
    load();
    RoleAttribute& hero = knight().getThisRoleAttr();
    makeSturdy(hero);
    // Fills some energy first; otherwise the drop to zero after the boss's fall would prove
    // nothing.
    for (int i = 0; i < 6; ++i) controller().energyBtn();
    ASSERT_GT(hero.energyValue, 1.f);
    ASSERT_GT(fill("hero/energyBar"), 0.f);

    felledByNextBlow();
    EXPECT_EQ(controller().rank, 1) << "the move waits for the controller's frame step";
    step();
    EXPECT_EQ(controller().rank, 2);
    EXPECT_TRUE(UIController::isShowNextRankInfo);
    EXPECT_TRUE(shown("hud/chest"));
    EXPECT_EQ(TreasureBox::me->nowBossTreasure, BossTreasure::box1);
    EXPECT_EQ(hero.energyValue, 0.f);
    EXPECT_EQ(fill("hero/energyBar"), 0.f);
    EXPECT_EQ(fill("boss/energyBar"), 0.f);

    // While the chest is up: attack does nothing, life still heals.
    BOSS02& next = at<BOSS02>("battle");
    // Read before the second boss is on stage, to show at the end that a blow reached it.
    const float nextLife = next.getThisRoleAttr().lifeValue;
    const std::string heroLog = text("hud/heroLog/L1");
    controller().atkBtn();
    EXPECT_EQ(text("hud/heroLog/L1"), heroLog) << "no blow, no log line";
    // The rank is already 2 here, but the enemy changes only after the chest: between the two
    // steps rank and enemy do not match.
    EXPECT_EQ(controller().nowEnemy, &at<BOSS01>("battle"));
    hero.lifeValue = 100.f;
    controller().lifeBtn();
    // No frame runs between the press and the check, so the heal is exact, with no allowance for a
    // boss blow.
    EXPECT_EQ(hero.lifeValue, 100.f + hero.lifeGenerationRate);
    step();

    openChestAndContinue();
    // The click came after the last frame of openChestAndContinue(), so the second starts here:
    // after 31 frames the old rank must still stand, and the 32nd brings the change.
    step(kFramesPerSecond - 1);
    EXPECT_TRUE(UIController::isShowNextRankInfo);
    EXPECT_EQ(text("hud/rankAndTime/rank"), "RANK 01");
    step();
    EXPECT_FALSE(UIController::isShowNextRankInfo);
    EXPECT_FALSE(shown("hud/chest"));
    EXPECT_EQ(controller().nowEnemy, &next);
    EXPECT_TRUE(next.isUseThisBoss);
    EXPECT_FALSE(shown("world/bosses/BOSS01"));
    EXPECT_TRUE(shown("world/bosses/BOSS02"));
    EXPECT_TRUE(shown("world/scenery/fire"));
    EXPECT_FALSE(shown("world/scenery/city"));
    EXPECT_EQ(text("hud/rankAndTime/rank"), "RANK 02");
    // The stored rank counts beaten bosses and so trails the rank on screen by one.
    EXPECT_EQ(DataController::getNowMaxRank(), 1);
    EXPECT_EQ(fill("boss/lifeBar"), 1.f);
    EXPECT_EQ(at<AudioSource>("audio/bossMusic").clipName(), "music/boss02");
    EXPECT_EQ(at<Image>("hud/boss/portrait/picture").sprite, "portrait/BOSS_02");

    // The new boss is the hero's enemy: an attack now reaches it.
    controller().atkBtn();
    EXPECT_LT(next.getThisRoleAttr().lifeValue, nextLife);
}

TEST_F(Battle, EachBossComesOnWithItsBackgroundRankAndStoredRank) {
    savePlayer(HeroJob::Fighter);
    load();
    makeSturdy(fighter().getThisRoleAttr());
    // Indexed by rank. Entry 0 is a filler, and entry 1 is not read because the loop starts at the
    // second boss.
    const char* sceneryOf[] = {"", "city", "fire", "ice", "city", "fire", "city", "fire", "ice", "city", "ice", "city"};
    for (int r = 2; r <= 11; ++r) {
        SCOPED_TRACE("boss " + std::to_string(r));
        // Ends exactly one second after the continue click, when the next boss has just come on.
        defeatBoss();
        EXPECT_EQ(controller().rank, r);
        EXPECT_EQ(controller().nowEnemy->isDeath(), false);
        EXPECT_TRUE(shown(std::string("world/scenery/") + sceneryOf[r]));
        EXPECT_EQ(text("hud/rankAndTime/rank"), (r < 10 ? "RANK 0" : "RANK ") + std::to_string(r));
        EXPECT_EQ(DataController::getNowMaxRank(), r - 1);
        EXPECT_EQ(at<Image>("hud/boss/portrait/picture").sprite,
                  std::string("portrait/BOSS_") + (r < 10 ? "0" : "") + std::to_string(r));
        EXPECT_EQ(at<AudioSource>("audio/bossMusic").clipName(),
                  std::string("music/boss") + (r < 10 ? "0" : "") + std::to_string(r));
    }
    EXPECT_EQ(controller().nowEnemy, &at<BOSS11>("battle"));
}

TEST_F(Battle, TheLastBossLeavesItsChestAndThenTheWinPanel) {
    savePlayer(HeroJob::Knight);
    load();
    RoleAttribute& hero = knight().getThisRoleAttr();
    makeSturdy(hero);
    // Ten defeats, from the first boss to the tenth, bring on the eleventh.
    for (int r = 2; r <= 11; ++r) defeatBoss();
    ASSERT_EQ(controller().nowEnemy, &at<BOSS11>("battle"));

    // Any value other than zero would do: earlier bosses empty the energy when they fall, and this
    // one must not.
    hero.energyValue = 37.f;
    felledByNextBlow();
    step();
    // Rank 12 has no boss of its own. It stands for the last chest being up, and 13 for the win
    // after it.
    EXPECT_EQ(controller().rank, 12);
    EXPECT_EQ(TreasureBox::me->nowBossTreasure, BossTreasure::box11);
    EXPECT_EQ(hero.energyValue, 37.f) << "the last boss leaves the hero its energy";
    EXPECT_FALSE(shown("hud/winText"));

    openChestAndContinue();
    seconds(1.f);
    EXPECT_EQ(controller().rank, 13);
    EXPECT_TRUE(shown("hud/winText"));
    EXPECT_TRUE(shown("hud/mainInfo"));
    EXPECT_TRUE(shown("hud/mainInfo/reStartBtn"));
    EXPECT_EQ(text("hud/mainInfo/text"), "Congratulations !! \n You Win!!");
    EXPECT_EQ(DataController::getNowMaxRank(), 11);
    EXPECT_TRUE(at<ParticleSystem>("hud/fireworks").isPlaying());
    EXPECT_TRUE(object("hud/fireworks").activeInHierarchy());

    // Nothing moves on after the win.
    seconds(3.f);
    EXPECT_EQ(controller().rank, 13);
    EXPECT_FALSE(UIController::isShowNextRankInfo);
}

TEST_F(Battle, TheHerosDeathStopsTheClockAndOffersARestartThatLeadsToTheKingdom) {
    savePlayer(HeroJob::Fighter);
    load();
    RoleAttribute& hero = fighter().getThisRoleAttr();
    makeSturdy(hero);
    // Four defeats lead to rank 5 with 4 stored, and the death must change neither.
    for (int r = 2; r <= 5; ++r) defeatBoss();
    ASSERT_EQ(controller().rank, 5);
    seconds(2.f);

    // Takes back the protection of makeSturdy(), so that the boss's next blow can kill; the run
    // below allows five seconds for it.
    hero.def = 0.f;
    hero.lifeValue = 1.f;
    ASSERT_TRUE(runUntil([&] { return fighter().isDeath(); }, 5 * kFramesPerSecond));
    // Gives the controller a frame to notice the death before the clock is read.
    step();
    // Has to be a copy: a reference would be compared with itself and pass even if the clock ran
    // on.
    const std::string clock = text("hud/rankAndTime/time");
    seconds(3.f);
    EXPECT_EQ(text("hud/rankAndTime/time"), clock);
    EXPECT_TRUE(shown("hud/mainInfo/reStartBtn"));
    EXPECT_EQ(text("hud/mainInfo/text"), "you need more training");
    EXPECT_EQ(DataController::getNowMaxRank(), 4);
    EXPECT_EQ(controller().rank, 5);

    test::installBuiltPackages();
    at<Button>("hud/mainInfo/reStartBtn").click();
    // From here on `scene_` still means the battle stage, so the path helpers no longer fit; the
    // last check reads only saved data.
    ASSERT_TRUE(runUntil([&] { return SceneManager::activeScene()->name() == "kingdom"; }, kFramesPerSecond));
    EXPECT_EQ(DataController::getNowMaxRank(), 4);
}

} // namespace
} // namespace orvo::testing
