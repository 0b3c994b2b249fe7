// The dragon, the weather and the helper monsters in the real battle stage: the dragon's strike
// and rest around a finisher, and the monsters from boss 2 on, tapped on screen and sent away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextMesh.h"
#include "game/battle/BattleStageFixture.h"
#include "game/bosses/BattlefieldDraws.h"
#include "game/bosses/Bosses.h"
#include "game/bosses/DragonAnimControler.h"
#include "game/bosses/HelperSoundController.h"
#include "game/bosses/TouchObj.h"
#include "game/bosses/WeatherController.h"
#include "game/combat/RoleAttribute.h"

namespace orvo::testing {
namespace {

// Where the helper monsters stand, in screen pixels.
constexpr Vec2 kMonster{1070.f, 810.f};

class AlliesInBattle : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        resetAllies();
        // No critical, no miss, no skill: every blow is plain.
        Calculator::scriptDraws(std::vector<int>(200000, 99));
    }
    void TearDown() override {
        BattleStage::TearDown();
        resetAllies();
    }
    static void resetAllies() {
        BattlefieldDraws::resetStatics();
        DragonAnimControler::resetStatics();
        WeatherController::resetStatics();
        TouchObj::resetStatics();
        HelperSoundController::resetStatics();
    }

    BattleFieldController& controller() const { return at<BattleFieldController>("battle"); }
    RoleAttribute& boss() const { return controller().nowEnemy->getThisRoleAttr(); }
    RoleTemplate& hero() const { return *BattleFieldController::getNowHero(); }
    TouchObj& monsters() const { return at<TouchObj>("world/monsters"); }
    GameObject& monster(const char* name) const { return object(std::string("world/monsters/") + name); }
    // A fighter no boss blow can fell during a test.
    static void sturdy(RoleAttribute& fighter) { fighter.def = 1e6f; }
};

class DragonStrike : public AlliesInBattle, public ::testing::WithParamInterface<HeroJob> {};

// The strike lands through the hero 8.95 s after the call, sized from the hero's maximum energy
// and life; the energy button stays locked for the dragon's 15 s rest.
TEST_P(DragonStrike, LandsThroughTheHeroAfterTheCallWhileTheEnergyButtonRests) {
    const HeroJob job = GetParam();
    savePlayer(job);
    load();
    RoleAttribute& h = hero().getThisRoleAttr();
    sturdy(h);
    boss().setMaxLifeValue(10'000'000).setLifeValue(10'000'000);
    const float energyFactor = job == HeroJob::Knight ? 9.f : 10.f;
    const float lifeFactor = job == HeroJob::Knight ? 0.5f : 0.4f;
    const auto raw = static_cast<std::int32_t>(std::floor(h.maxEnergyValue * energyFactor + h.maxLifeValue * lifeFactor));

    BattlefieldDraws::scriptDraws({1});
    controller().dragonHelpAtk(RandomRangeDragon::atkMin, job);
    ASSERT_TRUE(controller().isDragonNeedMakeDamage);
    ASSERT_TRUE(DragonAnimControler::isInCD());

    const float energy = h.energyValue;
    controller().energyBtn();
    EXPECT_EQ(h.energyValue, energy) << "the energy button rests with the dragon";

    step(286);  // 8.9375 s
    EXPECT_EQ(boss().lifeValue, 10'000'000.f);
    step();  // 8.96875 s
    EXPECT_LT(boss().lifeValue, 10'000'000.f);
    EXPECT_EQ(at<TextMesh>("world/words/bossHpDown").text, "-" + std::to_string(raw));
    EXPECT_FALSE(controller().isDragonNeedMakeDamage);
    EXPECT_TRUE(object("world/dragon").activeSelf());
    EXPECT_TRUE(at<Animator>("world/dragon").isInState("atk1")) << "the dragon's animation called its breath";

    const float afterStrike = boss().lifeValue;
    seconds(5.f);
    EXPECT_GE(boss().lifeValue, afterStrike) << "one strike per call (the boss heals on its own)";
    EXPECT_TRUE(DragonAnimControler::isInCD());
    controller().energyBtn();
    EXPECT_EQ(h.energyValue, energy);
    seconds(1.1f);  // past 15 s
    EXPECT_FALSE(DragonAnimControler::isInCD());
    EXPECT_FALSE(object("world/dragon").activeSelf()) << "away until the next call";
    controller().energyBtn();
    EXPECT_GT(h.energyValue, energy);
}

INSTANTIATE_TEST_SUITE_P(BothJobs, DragonStrike, ::testing::Values(HeroJob::Knight, HeroJob::Fighter),
                         [](const ::testing::TestParamInfo<HeroJob>& job) { return enumName(job.param); });

struct CallRow {
    FullEnergyReleaseEffective outcome;
    int draw;
    bool comes;
};

TEST_F(AlliesInBattle, EveryFinisherOutcomeMayCallTheDragon) {
    using R = FullEnergyReleaseEffective;
    const CallRow rows[] = {{R::MaxAtk, 4, true},  {R::MaxAtk, 5, false}, {R::MaxUpHp, 3, true},
                            {R::MaxUpHp, 4, false}, {R::minUpHp, 1, true}, {R::minAtk, 2, false}};
    savePlayer(HeroJob::Fighter);
    load();
    sturdy(hero().getThisRoleAttr());
    boss().setMaxLifeValue(10'000'000).setLifeValue(10'000'000);
    for (const CallRow& row : rows) {
        SCOPED_TRACE(enumName(row.outcome) + " with a draw of " + std::to_string(row.draw));
        BattlefieldDraws::scriptDraws({row.draw});
        controller().energyFullFinalAction(row.outcome);
        EXPECT_EQ(BattlefieldDraws::scriptedRanges(), (std::vector<BattlefieldDraws::Range>{{1, 10}}));
        EXPECT_EQ(controller().isDragonNeedMakeDamage, row.comes);
        EXPECT_EQ(DragonAnimControler::isInCD(), row.comes);
        if (row.comes) {
            EXPECT_EQ(controller().djob, HeroJob::Fighter);
        }
        controller().isDragonNeedMakeDamage = false;
        DragonAnimControler::me->isCD = false;
    }
}

// From boss 2 on a monster may come; the player taps it to death on screen; when its boss falls
// it leaves, and the next boss may bring another.
TEST_F(AlliesInBattle, MonstersComeFromTheSecondBossTakeTapsAndLeaveWithTheirBoss) {
    savePlayer(HeroJob::Knight);
    load();
    sturdy(hero().getThisRoleAttr());
    // Every roll a clear sky, every summon roll a success bringing monster 1 (the Flower: 5 taps).
    BattlefieldDraws::scriptDraws(std::vector<int>(100000, 1));
    seconds(20.f);
    EXPECT_FALSE(monsters().isStarted) << "boss 1 fights alone";

    defeatBoss();
    ASSERT_EQ(controller().rank, 2);
    seconds(1.f);
    ASSERT_TRUE(monsters().isStarted);
    EXPECT_TRUE(monster("Flower").activeSelf());
    EXPECT_TRUE(object("hud/monsterHp").activeSelf());
    EXPECT_TRUE(object("hud/monsterHint").activeSelf());
    Image& bar = at<Image>("hud/monsterHp/fill");

    for (int taps = 1; taps <= 4; ++taps) tap(kMonster);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.2f);
    EXPECT_TRUE(at<Animator>("world/monsters/Flower").isInState("GetHit"));
    tap(kMonster);
    EXPECT_TRUE(monsters().isAlreadyDie);
    EXPECT_TRUE(at<Animator>("world/monsters/Flower").isInState("Die"));
    EXPECT_FALSE(object("hud/monsterHp").activeSelf());
    EXPECT_FALSE(object("hud/monsterHint").activeSelf());
    EXPECT_EQ(SettingsStore::current().getString(TouchObj::kKilledMarkKey), "y");

    felledByNextBlow();
    step();
    EXPECT_TRUE(monster("Flower").activeSelf());
    seconds(0.6f);
    EXPECT_FALSE(monster("Flower").activeSelf()) << "gone half a second after its boss";
    EXPECT_FALSE(monsters().isStarted);
    openChestAndContinue();
    seconds(1.f);
    ASSERT_EQ(controller().rank, 3);
    seconds(1.f);
    EXPECT_TRUE(monster("Flower").activeSelf()) << "the next boss brings another";
    EXPECT_FALSE(object("hud/monsterHint").activeSelf()) << "the player knows what to do";
}

// A monster's blow lands on the hero as its attack ends, resolved by the hero; the Magic monster
// heals the boss instead; a dead monster strikes no more.
TEST_F(AlliesInBattle, MonsterBlowsLandOnTheHeroAndTheMagicMonsterHealsTheBoss) {
    savePlayer(HeroJob::Knight);
    load();
    defeatBoss();
    auto& boss2 = static_cast<BossTemplate&>(*controller().nowEnemy);
    boss2.isUseThisBoss = false;  // only the monster fights
    auto summon = [&](const char* name, int index) {
        GameObject& m = monster(name);
        TouchObj::resetAndStartThis(&m, m.getComponent<Animator>(), TouchObj::initHpOf(index),
                                    monsters().smokes[static_cast<std::size_t>(index)]);
        monsters().nowMonsterIndex = index;
    };
    RoleAttribute& h = hero().getThisRoleAttr();
    h.lifeValue = h.maxLifeValue;

    summon("BigDragon", 0);
    ASSERT_TRUE(runUntil([&] { return at<Animator>("world/monsters/BigDragon").isInState("attack"); },
                         5 * kFramesPerSecond));
    const float before = h.lifeValue;
    ASSERT_TRUE(runUntil([&] { return h.lifeValue < before; }, kFramesPerSecond));
    EXPECT_TRUE(at<Animator>("world/monsters/BigDragon").isInState("idle")) << "the blow lands as the attack ends";
    EXPECT_GE(before - h.lifeValue, 1.f);
    EXPECT_LE(before - h.lifeValue, 80.f);  // 70 and 10 extra, less the hero's defence

    for (int taps = 0; taps < 8; ++taps) monsters().touchThis();
    ASSERT_TRUE(monsters().isAlreadyDie);
    const float afterDeath = h.lifeValue;
    seconds(6.f);
    EXPECT_EQ(h.lifeValue, afterDeath);

    TouchObj::stopRandomAction();
    seconds(1.f);
    boss().lifeValue = boss().maxLifeValue * 0.95f;
    summon("Magic", 3);
    ASSERT_TRUE(runUntil([&] { return boss().lifeValue == boss().maxLifeValue; }, 5 * kFramesPerSecond));
    EXPECT_EQ(h.lifeValue, afterDeath) << "the Magic monster only heals";
}

} // namespace
} // namespace orvo::testing
