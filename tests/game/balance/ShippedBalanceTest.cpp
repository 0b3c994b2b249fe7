// The shipped balance file against the numbers the game held in its own tables, row by row.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/balance/Balance.h"
#include "game/balance/BalanceReader.h"
#include "game/equipment/Equipment.h"
#include "TodaysItems.h"

namespace orvo::testing {
namespace {

// Compares the balance table read from the embedded file with numbers written out in code, so a
// changed number in the file fails here until its expected value is changed as well. Most tests
// share one table, read on the first call and kept for the rest of the run; the last one puts a
// tuned copy in force and looks an item up in the catalog. Bosses, looks and finisher outcomes are
// matched by position, so the expected rows must keep their order, while items are matched by
// name.
const BalanceTable& shipped() {
    // A static local runs the lambda once, so a refused file is reported in whichever test calls
    // this first.
    static const BalanceTable table = [] {
        const std::string_view text(reinterpret_cast<const char*>(EmbeddedBalance::data()), EmbeddedBalance::size());
        std::string error;
        auto read = BalanceReader::readShipped(text, Balance::kShippedName, error);
        EXPECT_TRUE(read) << error;
        // A refused file gives an empty table instead of dereferencing nothing, and the tests then
        // fail on their numbers. The check above is EXPECT because ASSERT returns without a value,
        // which a lambda that returns a table cannot do.
        return read ? *read : BalanceTable{};
    }();
    return table;
}

// clang-format off
const BossRow kTodaysBosses[kBossCount] = {
    // role           atk  def crit  life  regen  attack heal  energy  K    reward  aura
    {ROLE::BOSS_01,    8,   1, 10,   500,  2,    0.5f,  1.2f, 0.25f,  1.f,  1,  1,  1},
    {ROLE::BOSS_02,   12,   7, 10,   880,  5,    0.4f,  1.1f, 0.25f,  3.f,  1,  1,  2},
    {ROLE::BOSS_03,   38,  20, 15,  1800, 20,    0.25f, 1.8f, 0.4f,   5.f,  1,  1,  3},
    {ROLE::BOSS_04,   65,  20, 35,  4000,  8,    0.2f,  1.2f, 0.25f, 10.f,  1,  1,  4},
    {ROLE::BOSS_05,   95,  35, 30,  5500, 12,    0.4f,  1.1f, 1.f,   11.f, 30,  8,  3},
    {ROLE::BOSS_06,   70,  18, 20,  6000,  2,    0.5f,  1.2f, 0.25f, 15.f,  2,  2,  6},
    {ROLE::BOSS_07,   85,  20, 40, 10000, 10,    0.5f,  1.f,  0.25f, 16.f,  1,  5,  7},
    {ROLE::BOSS_08,   65,  35, 50,  8000, 20,    0.3f,  1.2f, 0.25f, 19.f, 20, 10,  7},
    {ROLE::BOSS_09,   95,  75, 75,  9500, 10,    0.5f,  1.2f, 0.25f, 20.f,  1,  1,  7},
    {ROLE::BOSS_10,  125,  75, 30, 19000, 25,    0.5f,  1.2f, 0.25f, 21.f, 10, 10,  7},
    {ROLE::BOSS_11,  105,  50, 40, 46000, 35,    0.3f,  1.f,  0.25f, 25.f, 20, 20,  5},
};

// Look 0 ... 17: the non-zero coefficients.
const HeroAttrCofficient kTodaysLooks[AvatarController::kLookCount] = {
    {.atk = 5, .miss = 3},             {.cri = 10},
    {.atk_in = 1, .energy = 30},       {.hp = 8},
    {.def_in = 8},                     {.energy = 50},
    {.miss = 8},                       {.def = 12, .miss = 2},
    {.hp = 5, .life = 120},            {.atk = 4, .speed = 50},
    {.atk = 5, .def = 8, .def_in = 8}, {.def = 15, .life = 180},
    {.atk = 8, .life = 90, .cri = 2},  {.atk = 6, .life = 80, .cri = 2},
    {.sk4 = 4, .sk5 = 4, .sk6 = 2},    {.atk_in = 6, .cri = 6},
    {.atk = 10, .def = 10},            {.atk_in = 8, .cri = 8},
};

// By outcome: three heals, then three blows (blow and word coefficients).
const FinisherEffect kTodaysKnightFinisher[kFinisherOutcomeCount] = {
    {5, 0, 0}, {10, 0, 0}, {25, 0, 0}, {0, 380, 420}, {0, 280, 300}, {0, 180, 200}};
// Same outcome order as the knight's rows, since one index reads both tables: index 2 heals 20,
// index 3 has blow 400 and word 450.
const FinisherEffect kTodaysFighterFinisher[kFinisherOutcomeCount] = {
    {4, 0, 0}, {8, 0, 0}, {20, 0, 0}, {0, 400, 450}, {0, 300, 320}, {0, 200, 220}};
// clang-format on

TEST(ShippedBalance, BossRowsHoldTodaysNumbers) {
    // Counted from 1 so that the trace shows the boss as it is named; both arrays start at 0,
    // hence the - 1.
    for (int boss = 1; boss <= kBossCount; ++boss) {
        SCOPED_TRACE("boss " + std::to_string(boss));
        const BossRow& want = kTodaysBosses[boss - 1];
        const BossRow& got = shipped().bosses[static_cast<std::size_t>(boss - 1)];
        EXPECT_EQ(got.role, want.role);
        EXPECT_EQ(got.atk, want.atk);
        EXPECT_EQ(got.def, want.def);
        EXPECT_EQ(got.criticalProbability, want.criticalProbability);
        EXPECT_EQ(got.maxLifeValue, want.maxLifeValue);
        EXPECT_EQ(got.lifeGenerationRate, want.lifeGenerationRate);
        // EXPECT_EQ has no tolerance, so a fraction such as 0.4 must come out of the file as
        // exactly the value of the literal in the row.
        EXPECT_EQ(got.attackEvery, want.attackEvery);
        EXPECT_EQ(got.healEvery, want.healEvery);
        EXPECT_EQ(got.energyEvery, want.energyEvery);
        EXPECT_EQ(got.extraDamage, want.extraDamage);
        EXPECT_EQ(got.rewardAtk, want.rewardAtk);
        EXPECT_EQ(got.rewardDef, want.rewardDef);
        EXPECT_EQ(got.maxEnergyEffect, want.maxEnergyEffect);
    }
}

TEST(ShippedBalance, BossSkillChancesHoldTodaysNumbers) {
    // In the order each boss rolls them.
    const std::vector<std::vector<float>> today = {
        {}, {45}, {20, 25}, {25, 50}, {4}, {80}, {15, 35, 60}, {20, 10}, {20, 10}, {20, 20}, {16, 16, 25, 16, 15}};
    for (int boss = 0; boss < kBossCount; ++boss) {
        SCOPED_TRACE("boss " + std::to_string(boss + 1));
        const auto& want = today[static_cast<std::size_t>(boss)];
        // Goes through every slot, not just the listed chances, so a stray number in the file is
        // caught too. Boss 3 must hold 20, 25 and then zeros, and boss 1, with an empty list,
        // zeros throughout.
        for (std::size_t n = 0; n < kMaxBossSkillChances; ++n)
            EXPECT_EQ(shipped().bossSkills[static_cast<std::size_t>(boss)].chance[n], n < want.size() ? want[n] : 0.f);
    }
}

// Goes field by field so that a failure names the number that moved.
void expectBase(const HeroBaseRecord& got, const HeroBaseRecord& want) {
    EXPECT_EQ(got.atk, want.atk);
    EXPECT_EQ(got.def, want.def);
    EXPECT_EQ(got.maxLifeValue, want.maxLifeValue);
    EXPECT_EQ(got.maxEnergyValue, want.maxEnergyValue);
    EXPECT_EQ(got.criticalProbability, want.criticalProbability);
    EXPECT_EQ(got.lifeGenerationRate, want.lifeGenerationRate);
}

TEST(ShippedBalance, HeroBaseRecordsHoldTodaysNumbers) {
    expectBase(shipped().knight, {.atk = 8, .def = 6, .maxLifeValue = 400, .maxEnergyValue = 100,
                                  .criticalProbability = 15, .lifeGenerationRate = 6});
    expectBase(shipped().fighter, {.atk = 12, .def = 3, .maxLifeValue = 250, .maxEnergyValue = 100,
                                   .criticalProbability = 20, .lifeGenerationRate = 4});
}

TEST(ShippedBalance, LooksHoldTodaysNumbers) {
    for (int look = 0; look < AvatarController::kLookCount; ++look) {
        SCOPED_TRACE("look " + std::to_string(look));
        const HeroAttrCofficient& want = kTodaysLooks[look];
        const HeroAttrCofficient& got = shipped().looks[static_cast<std::size_t>(look)];
        EXPECT_EQ(got.atk, want.atk);
        EXPECT_EQ(got.atk_in, want.atk_in);
        EXPECT_EQ(got.def, want.def);
        EXPECT_EQ(got.def_in, want.def_in);
        EXPECT_EQ(got.hp, want.hp);
        EXPECT_EQ(got.life, want.life);
        EXPECT_EQ(got.energy, want.energy);
        EXPECT_EQ(got.speed, want.speed);
        EXPECT_EQ(got.cri, want.cri);
        EXPECT_EQ(got.miss, want.miss);
        // No look gives sk1, sk2 or sk3, and look 14 alone gives sk4, sk5 and sk6 (4, 4 and 2).
        // Checking them for every look catches a coefficient added to the wrong one.
        EXPECT_EQ(got.sk1, want.sk1);
        EXPECT_EQ(got.sk2, want.sk2);
        EXPECT_EQ(got.sk3, want.sk3);
        EXPECT_EQ(got.sk4, want.sk4);
        EXPECT_EQ(got.sk5, want.sk5);
        EXPECT_EQ(got.sk6, want.sk6);
    }
}

TEST(ShippedBalance, SkillChancesHoldTodaysNumbers) {
    EXPECT_EQ(shipped().knightSkills.attackHeal, 25.f);
    EXPECT_EQ(shipped().knightSkills.attackStrike, 10.f);
    EXPECT_EQ(shipped().knightSkills.counter, 4.f);
    EXPECT_EQ(shipped().knightSkills.maxRevive, 80.f);
    EXPECT_EQ(shipped().knightSkills.maxEnergyHeal, 85.f);
    EXPECT_EQ(shipped().fighterSkills.counter, 20.f);
    EXPECT_EQ(shipped().fighterSkills.maxSkillChance, 80);
}

TEST(ShippedBalance, FinisherAndPotionNumbersHoldTodaysNumbers) {
    for (int rs = 0; rs < kFinisherOutcomeCount; ++rs) {
        SCOPED_TRACE("outcome " + std::to_string(rs));
        // The pairs put the knight and then the fighter through the same three checks. Outcomes 0
        // to 2 must have zero blow and word, and 3 to 5 zero heal, so a number under the wrong
        // outcome fails.
        for (const auto& [got, want] : {std::pair{shipped().knightFinisher[rs], kTodaysKnightFinisher[rs]},
                                        std::pair{shipped().fighterFinisher[rs], kTodaysFighterFinisher[rs]}}) {
            EXPECT_EQ(got.healPercent, want.healPercent);
            EXPECT_EQ(got.blowCofficient, want.blowCofficient);
            EXPECT_EQ(got.wordCofficient, want.wordCofficient);
        }
    }
    EXPECT_EQ(shipped().knightPotions.healPercent, 10.f);
    EXPECT_EQ(shipped().knightPotions.strikeEnergyFactor, 8.0);
    EXPECT_EQ(shipped().knightPotions.strikeLifeFactor, 0.5);
    EXPECT_EQ(shipped().fighterPotions.healPercent, 7.f);
    EXPECT_EQ(shipped().fighterPotions.strikeEnergyFactor, 7.0);
    // The strike factors are compared with double literals, and 0.4 rounded to a float would not
    // equal 0.4. They have to stay doubles from the file to the table.
    EXPECT_EQ(shipped().fighterPotions.strikeLifeFactor, 0.4);
}

TEST(ShippedBalance, ItemBonusesHoldTodaysNumbers) {
    int items = 0;
    for (const auto& [name, want] : kTodaysItems) {
        SCOPED_TRACE(name);
        const auto id = fromTextId(name);
        // ASSERT, because the id is dereferenced on the next line.
        ASSERT_TRUE(id);
        EXPECT_EQ(shipped().items[static_cast<std::size_t>(*id)], want);
        ++items;
    }
    // Guards the expected list itself: an item dropped from kTodaysItems would otherwise just go
    // unchecked.
    EXPECT_EQ(items, 187);
    // Every identity outside the catalog has no numbers.
    for (int n = 0; n < kEquipmentsIDCount; ++n) {
        if (!isEquipmentItem(static_cast<EquipmentsID>(n))) {
            EXPECT_EQ(shipped().items[static_cast<std::size_t>(n)], ItemBonuses{});
        }
    }
}

TEST(ShippedBalance, TheCatalogTakesItsNumbersFromTheTableInForce) {
    // A copy, so the shipped table itself stays untouched for other tests.
    auto tuned = std::make_shared<BalanceTable>(Balance::shipped());
    tuned->items[static_cast<std::size_t>(EquipmentsID::dragonSkull)].addAtk = 99;
    // In force before the catalog is created. Locals are destroyed in reverse order, so the scene
    // and its catalog are gone before the tuned table is taken out of force.
    const BalanceInForce inForce(tuned);
    Scene scene("catalog");
    auto& catalog = scene.createObject("catalog").addComponent<Equipment>();
    const EquipmentInstance* skull = catalog.equipmentsLab.find(EquipmentsID::dragonSkull);
    // find gives a pointer that is dereferenced below, so a missing item has to end the test here.
    ASSERT_TRUE(skull);
    EXPECT_EQ(skull->getATK(), 99.f);
    // Def was not tuned and keeps the shipped 16, which shows that the catalog took the whole row
    // and not just the changed number.
    EXPECT_EQ(skull->getDef(), 16.f);
    EXPECT_EQ(skull->getThisName(), "dragon skull");
}

} // namespace
} // namespace orvo::testing
