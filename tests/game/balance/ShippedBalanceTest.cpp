// The shipped balance file against the numbers the game's own tables hold, row by row.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "game/balance/Balance.h"
#include "game/balance/BalanceReader.h"
#include "game/battle/PotionController.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/heroes/HeroAttr.h"
#include "game/heroes/HeroAttrSteps.h"
#include "game/heroes/HeroFighter.h"
#include "game/heroes/HeroKnight.h"

namespace orvo::testing {
namespace {

const BalanceTable& shipped() {
    static const BalanceTable table = [] {
        const std::string_view text(reinterpret_cast<const char*>(EmbeddedBalance::data()), EmbeddedBalance::size());
        std::string error;
        auto read = BalanceReader::readShipped(text, Balance::kShippedName, error);
        EXPECT_TRUE(read) << error;
        return read ? *read : BalanceTable{};
    }();
    return table;
}

TEST(ShippedBalance, BossRowsMatchTheBossTable) {
    for (int boss = 1; boss <= kBossCount; ++boss) {
        SCOPED_TRACE("boss " + std::to_string(boss));
        const BossRow& want = bossRow(boss);
        const BossRow& got = shipped().bosses[static_cast<std::size_t>(boss - 1)];
        EXPECT_EQ(got.role, want.role);
        EXPECT_EQ(got.atk, want.atk);
        EXPECT_EQ(got.def, want.def);
        EXPECT_EQ(got.criticalProbability, want.criticalProbability);
        EXPECT_EQ(got.maxLifeValue, want.maxLifeValue);
        EXPECT_EQ(got.lifeGenerationRate, want.lifeGenerationRate);
        EXPECT_EQ(got.attackEvery, want.attackEvery);
        EXPECT_EQ(got.healEvery, want.healEvery);
        EXPECT_EQ(got.energyEvery, want.energyEvery);
        EXPECT_EQ(got.extraDamage, want.extraDamage);
        EXPECT_EQ(got.rewardAtk, want.rewardAtk);
        EXPECT_EQ(got.rewardDef, want.rewardDef);
        EXPECT_EQ(got.maxEnergyEffect, want.maxEnergyEffect);
    }
}

void expectBase(const HeroBaseRecord& got, const RoleAttribute& want, float rateFactor) {
    EXPECT_EQ(static_cast<float>(got.atk), want.atk);
    EXPECT_EQ(static_cast<float>(got.def), want.def);
    EXPECT_EQ(static_cast<float>(got.maxLifeValue), want.maxLifeValue);
    EXPECT_EQ(static_cast<float>(got.maxLifeValue), want.lifeValue);
    EXPECT_EQ(static_cast<float>(got.maxEnergyValue), want.maxEnergyValue);
    EXPECT_EQ(static_cast<float>(got.criticalProbability), want.criticalProbability);
    EXPECT_EQ(static_cast<float>(got.lifeGenerationRate), want.lifeGenerationRate);
    EXPECT_EQ(got.energyRateFactor, rateFactor);
}

TEST(ShippedBalance, HeroBaseRecordsMatchTheHeroes) {
    expectBase(shipped().knight, HeroAttr::knightBase(), HeroAttrSteps::kKnightEnergyRateFactor);
    expectBase(shipped().fighter, HeroAttr::fighterBase(), HeroAttrSteps::kFighterEnergyRateFactor);
}

TEST(ShippedBalance, LooksMatchTheLookTable) {
    for (int look = 0; look < AvatarController::kLookCount; ++look) {
        SCOPED_TRACE("look " + std::to_string(look));
        const HeroAttrCofficient want = AvatarController::cofficientOfLook(look);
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
        EXPECT_EQ(got.sk1, want.sk1);
        EXPECT_EQ(got.sk2, want.sk2);
        EXPECT_EQ(got.sk3, want.sk3);
        EXPECT_EQ(got.sk4, want.sk4);
        EXPECT_EQ(got.sk5, want.sk5);
        EXPECT_EQ(got.sk6, want.sk6);
    }
}

TEST(ShippedBalance, SkillChancesMatchTheHeroes) {
    EXPECT_EQ(shipped().knightSkills.attackHeal, HeroKnight::kAttackHealChance);
    EXPECT_EQ(shipped().knightSkills.attackStrike, HeroKnight::kAttackStrikeChance);
    EXPECT_EQ(shipped().knightSkills.counter, HeroKnight::kCounterChance);
    EXPECT_EQ(shipped().knightSkills.maxRevive, HeroKnight::kMaxReviveChance);
    EXPECT_EQ(shipped().knightSkills.maxEnergyHeal, HeroKnight::kMaxEnergyHealChance);
    EXPECT_EQ(shipped().fighterSkills.counter, HeroFighter::kCounterChance);
    EXPECT_EQ(shipped().fighterSkills.maxSkillChance, HeroFighter::kMaxSkillChance);
}

TEST(ShippedBalance, FinisherAndPotionNumbersMatchTheBattle) {
    for (int rs = 0; rs < kFinisherOutcomeCount; ++rs) {
        SCOPED_TRACE("outcome " + std::to_string(rs));
        const auto outcome = static_cast<FullEnergyReleaseEffective>(rs);
        for (const auto& [job, row] : {std::pair{HeroJob::Knight, shipped().knightFinisher[rs]},
                                       std::pair{HeroJob::Fighter, shipped().fighterFinisher[rs]}}) {
            const FinisherEffect want = FullEnergyFinisher::effectOf(job, outcome);
            EXPECT_EQ(row.healPercent, want.healPercent);
            EXPECT_EQ(row.blowCofficient, want.blowCofficient);
            EXPECT_EQ(row.wordCofficient, want.wordCofficient);
        }
    }
    for (const auto& [job, potions] : {std::pair{HeroJob::Knight, shipped().knightPotions},
                                       std::pair{HeroJob::Fighter, shipped().fighterPotions}}) {
        EXPECT_EQ(potions.healPercent, PotionEffects::healPercent(job));
        for (const auto& [energy, life] : {std::pair{100.f, 500.f}, std::pair{137.f, 4321.f}, std::pair{1.f, 3.f}})
            EXPECT_EQ(static_cast<std::int32_t>(std::trunc(energy * potions.strikeEnergyFactor + life * potions.strikeLifeFactor)),
                      PotionEffects::strikeSize(job, energy, life));
    }
}

TEST(ShippedBalance, TreasureListsMatchTheLootManager) {
    EquipmentManager::createTreasureBox();
    for (int box = 0; box < kBossTreasureCount; ++box) {
        SCOPED_TRACE("box " + std::to_string(box + 1));
        EXPECT_EQ(shipped().treasures[static_cast<std::size_t>(box)],
                  EquipmentManager::treasures.at(static_cast<BossTreasure>(box)));
    }
    EquipmentManager::forgetRun();
}

TEST(ShippedBalance, ItemBonusesMatchTheCatalog) {
    Scene scene("catalog");
    auto& catalog = scene.createObject("catalog").addComponent<Equipment>();
    int items = 0;
    for (const auto& [id, item] : catalog.equipmentsLab) {
        SCOPED_TRACE(std::string(toTextId(id)));
        ++items;
        const ItemBonuses& got = shipped().items[static_cast<std::size_t>(id)];
        EXPECT_EQ(got.addMaxLifeValue, item.getMaxLifeValue());
        EXPECT_EQ(got.addMaxEnergyValue, item.getMaxEnergyValue());
        EXPECT_EQ(got.addAtk, item.getATK());
        EXPECT_EQ(got.addDef, item.getDef());
        EXPECT_EQ(got.addCriticalProbability, item.getCriticalProbability());
        EXPECT_EQ(got.addLifeGenerationRate, item.getLifeGenerationRate());
        EXPECT_EQ(got.addMissRate, item.getAddMissRate());
        EXPECT_EQ(got.addAdditionalDamage, item.getAdditionalDamage());
        EXPECT_EQ(got.addAdditionalDef, item.getAdditionalDef());
        EXPECT_EQ(got.skillPoints[0], item.getSkillPoint_1());
        EXPECT_EQ(got.skillPoints[1], item.getSkillPoint_2());
        EXPECT_EQ(got.skillPoints[2], item.getSkillPoint_3());
        EXPECT_EQ(got.skillPoints[3], item.getSkillPoint_4());
        EXPECT_EQ(got.skillPoints[4], item.getSkillPoint_5());
        EXPECT_EQ(got.skillPoints[5], item.getSkillPoint_6());
        EXPECT_EQ(got.atkSpeed, item.getAtkSpeed());
    }
    EXPECT_EQ(items, 187);
}

} // namespace
} // namespace orvo::testing
