// The potion bar through the real battle scene: the starter grant, the four effects with their
// counts, and the refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/battle/PotionController.h"
#include "game/combat/Calculator.h"
#include "game/combat/RoleAttribute.h"

namespace orvo::testing {
namespace {

// Plays the potions of a loaded battle through short accessors. They look the objects up again at
// each call, so they stay right after another load has replaced the scene.
class Potions : public BattleStage {
public:
    // Public, for the cases of the effect table.
    bool shown(const std::string& path) const { return object(path).activeSelf(); }
    PotionController& potions() const { return at<PotionController>("hud/potionBar"); }
    BattleFieldController& controller() const { return at<BattleFieldController>("battle"); }
    RoleAttribute& hero() const { return BattleFieldController::getNowHero()->getThisRoleAttr(); }
    RoleAttribute& boss() const { return controller().nowEnemy->getThisRoleAttr(); }
    // Tests number the potions from 1, as the bar's objects are named, while the enum starts at 0:
    // potion 1 becomes value 0.
    static std::int32_t count(int potion) { return PotionController::getPotionNum(static_cast<PotionTypes>(potion - 1)); }
    std::string shownCount(int potion) const {
        return at<Text>("hud/potionBar/potion0" + std::to_string(potion) + "/count").text;
    }
    bool playing(const char* source) const { return at<AudioSource>(std::string("audio/") + source).isPlaying(); }
    // Every critical and miss roll of the next blows fails.
    static void plainBlows() { Calculator::scriptDraws(std::vector<int>(40, 100)); }
    // What the boss loses to a plain blow of `raw` from the hero.
    float plainLoss(std::int32_t raw) const {
        // Asks the battle's own calculator, so the tests pin the raw size of a blow and not the
        // defence formula. It reads the fighters' current values, which must be the same as when
        // the blow fell.
        return Calculator::calculateDamage(static_cast<float>(raw), boss().def, false, boss().additionalDef, false,
                                           hero().additionalDamage);
    }
};

TEST_F(Potions, ANewPlayerIsGivenThreeOfEachOnceAndTheBarShowsTheCounts) {
    savePlayer(HeroJob::Knight);
    load();
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(count(p), 3) << p;
        EXPECT_EQ(shownCount(p), "3") << p;
    }
    // This mark in the settings records that the grant was made, and it is what keeps the second
    // load below from adding three more.
    EXPECT_EQ(SettingsStore::current().getInt("isFirstUsePosx"), 99);

    // Spending one first makes the second load tell more: the counts must come back as 3 and 2,
    // neither refilled nor raised.
    potions().btnAction(2);
    load();  // the next battle adds nothing
    EXPECT_EQ(count(1), 3);
    EXPECT_EQ(count(2), 2);
    EXPECT_EQ(shownCount(2), "2");
}

TEST_F(Potions, TestModeSetsFiveOfEachBeforeTheStarterGrant) {
    savePlayer(HeroJob::Fighter);
    PotionController::setPotion04(40);  // replaced, not added to
    // Loaded without running the first frame, because the test mode flag has to be set before the
    // controller starts.
    load(false);
    potions().isTestMode = true;
    step();
    // 5 from the test mode and 3 from the grant make 8. Had the 40 been kept, the fourth potion
    // would show 48.
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(count(p), 8) << p;
    EXPECT_EQ(shownCount(4), "8");
}

TEST_F(Potions, EachPotionSpendsOneAndHasItsEffect) {
    struct Case {
        const char* what;
        HeroJob job;
        int potion;
        // Runs after the load and sets up the fighters. The fixture is passed in, so the table
        // needs no captures.
        std::function<void(Potions&)> before;
        std::function<void(Potions&, float bossLifeBefore)> check;
    };
    // In the first row 950 + 10 percent of 1000 would be 1050, cut to 1000. In the second 500 + 7
    // percent of 1000 is 570.
    const Case cases[] = {
        {"Knight heal: 10 %, cut at the ceiling", HeroJob::Knight, 1,
         [](Potions& t) { t.hero().setMaxLifeValue(1000).setLifeValue(950); },
         [](Potions& t, float) { EXPECT_EQ(t.hero().lifeValue, 1000.f); }},
        {"Fighter heal: 7 %", HeroJob::Fighter, 1,
         [](Potions& t) { t.hero().setMaxLifeValue(1000).setLifeValue(500); },
         [](Potions& t, float) { EXPECT_EQ(t.hero().lifeValue, 570.f); }},
        {"energy: gathers, arms the finisher, then finds the window shut", HeroJob::Knight, 2,
         [](Potions& t) { t.hero().setMaxEnergyValue(100).setEnergyValue(98); },
         [](Potions& t, float) {
             EXPECT_TRUE(t.controller().isFullEnergyStatus);
             // A release would have emptied the energy and hidden the bar. Both still stand, so
             // the potion's presses armed the finisher and the later ones came too early to
             // release it.
             EXPECT_EQ(t.hero().energyValue, 100.f);
             EXPECT_TRUE(t.shown("hud/finisherBar"));
         }},
        {"Knight blow: the strongest finisher blow", HeroJob::Knight, 3, [](Potions&) { plainBlows(); },
         [](Potions& t, float before) {
             // The size is taken from the maximum energy, so the potion strikes just as hard with
             // an empty energy bar.
             const std::int32_t raw =
                 BattleFieldController::calculateFullEnergyDamage(t.hero().maxEnergyValue, 180.f, t.boss().maxLifeValue);
             EXPECT_EQ(before - t.boss().lifeValue, t.plainLoss(raw));
         }},
        {"Fighter blow", HeroJob::Fighter, 3, [](Potions&) { plainBlows(); },
         [](Potions& t, float before) {
             const std::int32_t raw =
                 BattleFieldController::calculateFullEnergyDamage(t.hero().maxEnergyValue, 200.f, t.boss().maxLifeValue);
             EXPECT_EQ(before - t.boss().lifeValue, t.plainLoss(raw));
         }},
        {"Knight strike: 100 energy * 8 + 1000 life * 0.5", HeroJob::Knight, 4,
         [](Potions& t) {
             t.hero().setMaxEnergyValue(100).setMaxLifeValue(1000);
             // A million life keeps the blow from killing the boss, which could cut the loss below
             // the full damage.
             t.boss().setMaxLifeValue(1'000'000).setLifeValue(1'000'000);
             plainBlows();
         },
         [](Potions& t, float before) { EXPECT_EQ(before - t.boss().lifeValue, t.plainLoss(1300)); }},
        {"Fighter strike: 100 energy * 7 + 500 life * 0.4", HeroJob::Fighter, 4,
         [](Potions& t) {
             // Half the Knight's life here: 700 + 200 = 900.
             t.hero().setMaxEnergyValue(100).setMaxLifeValue(500);
             t.boss().setMaxLifeValue(1'000'000).setLifeValue(1'000'000);
             plainBlows();
         },
         [](Potions& t, float before) { EXPECT_EQ(before - t.boss().lifeValue, t.plainLoss(900)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case brings the starter grant again, so every case begins with
        // three of each potion.
        SettingsStore::install(std::make_unique<MemorySettingsStore>());
        resetRunStatics();
        savePlayer(c.job);
        load();
        c.before(*this);
        // Taken after the preparation, which may itself set the boss's life.
        const float bossLife = boss().lifeValue;
        potions().btnAction(c.potion);
        c.check(*this, bossLife);
        EXPECT_TRUE(playing("potionSuccess"));
        EXPECT_FALSE(playing("potionFail"));
        // Only the potion used goes from 3 to 2; the others must be untouched.
        for (int p = 1; p <= 4; ++p) EXPECT_EQ(count(p), p == c.potion ? 2 : 3) << p;
        EXPECT_EQ(shownCount(c.potion), "2");
    }
    // A hero without a job gets no strike, rather than one of the two jobs' sizes.
    EXPECT_EQ(PotionEffects::strikeSize(HeroJob::None, 100.f, 500.f), 0);
}

TEST_F(Potions, AnEmptyPotionIsRefusedWithItsSoundAndNothingHappensBetweenBosses) {
    savePlayer(HeroJob::Knight);
    load();
    hero().setMaxLifeValue(1000).setLifeValue(500);
    PotionController::setPotion01(-3);  // none left
    potions().btnAction(1);
    EXPECT_TRUE(playing("potionFail"));
    EXPECT_FALSE(playing("potionSuccess"));
    EXPECT_EQ(hero().lifeValue, 500.f);
    EXPECT_EQ(count(1), 0);

    // While a chest is on screen or the boss is down, no sound and nothing spent.
    at<AudioSource>("audio/potionFail").stop();
    // The flag is static and is put back at once, so the refusals further down come from the dead
    // boss alone.
    UIController::isShowNextRankInfo = true;
    potions().btnAction(2);
    UIController::isShowNextRankInfo = false;
    // With one life left an ordinary attack should end the fight by the battle's own path. The
    // assertion after it stops the test if the boss survived, since the checks below would then
    // prove nothing.
    boss().lifeValue = 1.f;
    controller().atkBtn();
    ASSERT_TRUE(controller().nowEnemy->isDeath());
    // Potion 1 is empty and would normally sound its refusal, while potion 2 still has three to
    // lose. Together they show that the dead boss is checked before the count.
    potions().btnAction(1);
    potions().btnAction(2);
    EXPECT_EQ(count(1), 0);
    EXPECT_EQ(count(2), 3);
    EXPECT_FALSE(playing("potionFail"));
    EXPECT_FALSE(playing("potionSuccess"));
}

} // namespace
} // namespace orvo::testing
