// The kingdom's hero figures against the battle's own heroes, its hand-checked numbers, crowns,
// level and skill texts, and what it makes of damaged counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/ProgressBar.h"
#include "game/battle/BattleFieldController.h"
#include "game/equipment/EquipmentManager.h"
#include "game/flow/KingdomStage.h"
#include "game/heroes/AvatarController.h"
#include "support/TestSupport.h"

namespace orvo::testing {
namespace {

// Pairs a field's name with a pointer to member, so one loop can compare whole records and name
// the field that differs. A field missing from these tables is not compared.
struct FloatField {
    const char* name;
    float RoleAttribute::*field;
};
const FloatField kFloatFields[] = {
    {"lifeValue", &RoleAttribute::lifeValue},
    {"maxLifeValue", &RoleAttribute::maxLifeValue},
    {"energyValue", &RoleAttribute::energyValue},
    {"maxEnergyValue", &RoleAttribute::maxEnergyValue},
    {"atk", &RoleAttribute::atk},
    {"def", &RoleAttribute::def},
    {"criticalProbability", &RoleAttribute::criticalProbability},
    {"lifeGenerationRate", &RoleAttribute::lifeGenerationRate},
    {"missRate", &RoleAttribute::missRate},
    {"additionalDamage", &RoleAttribute::additionalDamage},
    {"additionalDef", &RoleAttribute::additionalDef},
    {"atkSpeed", &RoleAttribute::atkSpeed},
};

struct IntField {
    const char* name;
    std::int32_t RoleAttribute::*field;
};
const IntField kIntFields[] = {
    {"skill01Point", &RoleAttribute::skill01Point}, {"skill02Point", &RoleAttribute::skill02Point},
    {"skill03Point", &RoleAttribute::skill03Point}, {"skill04Point", &RoleAttribute::skill04Point},
    {"skill05Point", &RoleAttribute::skill05Point}, {"skill06Point", &RoleAttribute::skill06Point},
};

class KingdomFigures : public KingdomStage {
public:
    // The attribute rows: the record's field, its row in the scene and its scale.
    struct Row {
        // The scale is used twice, as the number after the slash in the text and as the full
        // length of the bar.
        const char* path;
        float RoleAttribute::*field;
        float max;
    };
    static inline const Row kRows[] = {
        {"hud/attributes/atk", &RoleAttribute::atk, 200.f},
        {"hud/attributes/inatk", &RoleAttribute::additionalDamage, 200.f},
        {"hud/attributes/def", &RoleAttribute::def, 200.f},
        {"hud/attributes/indef", &RoleAttribute::additionalDef, 200.f},
        {"hud/attributes/speed", &RoleAttribute::atkSpeed, 500.f},
        {"hud/attributes/cri", &RoleAttribute::criticalProbability, 100.f},
        {"hud/attributes/miss", &RoleAttribute::missRate, 100.f},
        {"hud/attributes/hp", &RoleAttribute::lifeGenerationRate, 100.f},
    };

    // Writes only as many counters as it is given, starting at skill 1. A short list such as {4,
    // 5} leaves the other four as they were.
    static void storeSkills(const std::vector<std::int32_t>& points) {
        for (std::size_t i = 0; i < points.size(); ++i)
            DataController::setPointNumData(static_cast<SKILLPOINT>(i + 1), points[i]);
    }
    float fill(const std::string& path) const { return at<ProgressBar>(path).value(); }
};

// The battle serves as the reference: the same saved player is loaded there first and then in the
// kingdom, and both records must agree exactly, floats included. This holds only while both sides
// calculate in the same way, so a change to one has to reach the other.
TEST_F(KingdomFigures, ShowsTheRecordTheBattleHeroFields) {
    struct Setup {
        const char* what;
        HeroJob job;
        std::int32_t look;
        std::vector<std::int32_t> skills;
        std::vector<std::pair<std::string, std::string>> worn;
        std::int32_t heroPower;
    };
    const Setup setups[] = {
        {"Knight, helmet and sword, power 30", HeroJob::Knight, 10, {4, 5, 2, 0, 3, 1},
         {{"headitem", "helmetOfSkyKingdom"}, {"weaponitem", "swordOfSkyKingdom"}}, 30},
        {"Fighter, boots, armour and ring, power 12", HeroJob::Fighter, 9, {7, 3, 0, 23, 1, 2},
         {{"bootitem", "flyer"}, {"bodyitem", "armorOfSkyKingdom"}, {"decorationitem", "ringOfSkyKingdom"}}, 12},
        {"Fighter with a skill look, nothing worn", HeroJob::Fighter, 14, {1, 0, 0, 9, 0, 0}, {}, 0},
    };
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.what);
        // Each setup starts from an empty store. Otherwise the first one's sword would still be
        // worn in the second, which sets no weapon.
        SettingsStore::current().deleteAll();
        EquipmentManager::forgetRun();
        savePlayer(s.job);
        DataController::setHeroRole(s.look);
        storeSkills(s.skills);
        for (const auto& [slot, item] : s.worn) wear(slot, item);
        SettingsStore::current().setInt("heropower", s.heroPower);

        load();
        // Copied rather than referenced, because the kingdom is loaded before the values are
        // compared.
        const RoleAttribute hero = BattleFieldController::getNowHero()->getThisRoleAttr();
        loadKingdom();
        const RoleAttribute& shownRecord = kingdom().attr;
        for (const auto& f : kFloatFields) EXPECT_EQ(shownRecord.*f.field, hero.*f.field) << f.name;
        for (const auto& f : kIntFields) EXPECT_EQ(shownRecord.*f.field, hero.*f.field) << f.name;
        for (const Row& r : kRows) {
            // The scale is cut to a whole number because to_string would print a float as
            // 200.000000.
            EXPECT_EQ(text(std::string(r.path) + "/value"),
                      KingdomController::oneDecimal(hero.*r.field) + "/" + std::to_string(static_cast<int>(r.max)))
                << r.path;
            // The bar stops at full while the text beside it goes on showing the true value: 250
            // on a scale of 200 would fill 1, not 1.25.
            EXPECT_FLOAT_EQ(fill(r.path), std::min(1.f, hero.*r.field / r.max)) << r.path;
        }
        EXPECT_EQ(text("hud/vitals/life/value"), KingdomController::oneDecimal(hero.maxLifeValue) + "/4000");
        EXPECT_EQ(text("hud/vitals/energy/value"), KingdomController::oneDecimal(hero.maxEnergyValue) + "/350");
    }
}

// With no look or equipment bonus, the differences from the base come from the stored skill
// points: 40 life, 2 attack, 1 defence and 0.5 regeneration.
TEST_F(KingdomFigures, AKnightWithoutLookOrEquipmentGetsOnlyItsTwoPassiveSkills) {
    savePlayer(HeroJob::Knight);
    SettingsStore::current().setInt("heroRoleAvata", AvatarController::kLookCount);  // a look with no bonus
    storeSkills({4, 5});
    loadKingdom();
    // Base 400 life, 8 attack, 6 defence, 6 regeneration, 15 critical, 100 energy, no miss.
    EXPECT_EQ(text("hud/vitals/life/value"), "440.0/4000");
    // 440 / 4000 is 11.0%, and 100 / 350 is 28.57%, rounded to 28.6% for the energy below.
    EXPECT_EQ(text("hud/vitals/life/percent"), "11.0%");
    EXPECT_EQ(text("hud/vitals/energy/value"), "100.0/350");
    EXPECT_EQ(text("hud/vitals/energy/percent"), "28.6%");
    EXPECT_EQ(text("hud/attributes/atk/value"), "10.0/200");
    EXPECT_EQ(text("hud/attributes/def/value"), "7.0/200");
    EXPECT_EQ(text("hud/attributes/hp/value"), "6.5/100");
    EXPECT_EQ(text("hud/attributes/cri/value"), "15.0/100");
    // Sums below 1 are held at 1.
    EXPECT_EQ(text("hud/attributes/miss/value"), "1.0/100");
    EXPECT_EQ(text("hud/attributes/inatk/value"), "1.0/200");
    EXPECT_FLOAT_EQ(fill("hud/attributes/atk"), 0.05f);
    EXPECT_TRUE(shown("hud/hero/jobKnight"));
    EXPECT_FALSE(shown("hud/hero/jobFighter"));
}

// No player is saved, so the look, the skill points and the sword stored here must all have no
// effect. Even the lower limit of 1 is absent: miss stays at 0.0, where a saved knight shows 1.0.
TEST_F(KingdomFigures, NoSavedJobShowsTheBareKnightRecordAndLeavesTheIcons) {
    DataController::setHeroRole(16);
    storeSkills({9, 9});
    wear("weaponitem", "swordOfSkyKingdom");
    loadKingdom();
    EXPECT_EQ(text("hud/attributes/atk/value"), "8.0/200");
    EXPECT_EQ(text("hud/vitals/life/value"), "400.0/4000");
    EXPECT_EQ(text("hud/attributes/miss/value"), "0.0/100");
    EXPECT_TRUE(shown("hud/hero/jobKnight"));  // as the scene has them
    EXPECT_FALSE(shown("hud/hero/jobFighter"));
}

TEST_F(KingdomFigures, CrownsLevelNameAndSkillTexts) {
    struct Case {
        std::int32_t rank;
        int crowns;
    };
    // The expected crowns are half the rank, rounded down: rank 1 gives none, rank 7 gives three,
    // and 10 and 11 both give five.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {7, 3}, {10, 5}, {11, 5}};
    for (const Case& c : cases) {
        SettingsStore::current().setInt("rank", c.rank);
        savePlayer(HeroJob::Fighter, 40);
        // These six add up to 24, and the 40 given to savePlayer make the rest of the total behind
        // level 12.
        storeSkills({1, 2, 3, 4, 5, 9});  // 64 points in all
        DataController::setPlayerName("Ann");
        loadKingdom();
        // Crowns light up from the first onward, so the check covers the dark ones after the last
        // lit one too.
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(shown("hud/hero/crowns/crown" + std::to_string(i)), i <= c.crowns) << "rank " << c.rank << " crown " << i;
    }
    // From here on the checks look at the last load only, since the name, job and points were the
    // same for every rank.
    EXPECT_EQ(text("hud/hero/level"), "12");
    EXPECT_EQ(text("hud/hero/name"), "Ann");
    const char* spent[] = {"1", "2", "3", "4", "5", "9"};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(text("hud/hero/skills/skp" + std::to_string(i)), spent[i - 1]) << i;
    EXPECT_TRUE(shown("hud/hero/jobFighter"));
    EXPECT_FALSE(shown("hud/hero/jobKnight"));
}

// Negative counters show as 0 or as no crowns, while the largest 32-bit value is shown unchanged
// although it is logged as well. Adding anything to that value in 32 bits would overflow, so it
// also tests the sums built on it.
TEST_F(KingdomFigures, DamagedCountersAreShownAsFarAsTheyGoAndLoggedOnceByName) {
    // Has to exist before the first load, or the messages counted at the end would be missed.
    test::LogCapture log;
    savePlayer(HeroJob::Knight, -50);
    SettingsStore::current().setInt("skill01Point", -5);
    SettingsStore::current().setInt("skill02Point", 2147483647);
    SettingsStore::current().setInt("rank", -3);
    SettingsStore::current().setInt("potion01", -2);
    SettingsStore::current().setInt("isFirstUsePosx", 99);  // past the starter grant
    SettingsStore::current().setInt("heropower", 2147483647);
    wear("weaponitem", "swordOfSkyKingdom");
    loadKingdom();
    loadKingdom();  // a second visit logs nothing new
    EXPECT_EQ(text("hud/hero/skills/skp1"), "0");
    EXPECT_EQ(text("hud/hero/skills/skp2"), "2147483647");
    EXPECT_EQ(text("hud/potions/potion1/count"), "0");
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(shown("hud/hero/crowns/crown" + std::to_string(i))) << i;
    // The count is 1 after two loads, so a message is tied to the counter's name and not repeated
    // on each visit.
    EXPECT_EQ(log.count("stored skill01Point"), 1);
    EXPECT_EQ(log.count("stored skill02Point"), 1);
    EXPECT_EQ(log.count("stored rank"), 1);
    EXPECT_EQ(log.count("stored potion01"), 1);
    // Whatever the sums, every figure is a number.
    for (const Row& r : kRows) EXPECT_EQ(text(std::string(r.path) + "/value").find("nan"), std::string::npos) << r.path;
}

} // namespace
} // namespace orvo::testing
