#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/battle/FullEnergy.h"
#include "game/bosses/BossTable.h"
#include "game/equipment/BossTreasure.h"
#include "game/equipment/EquipmentsID.h"
#include "game/heroes/AvatarController.h"
#include "game/heroes/HeroAttrCofficient.h"

namespace orvo {

// A job's base record; every field not named here starts at 0 (maxEnergyValue at its own value),
// and life starts full.
struct HeroBaseRecord {
    std::int32_t atk = 0;
    std::int32_t def = 0;
    std::int32_t maxLifeValue = 0;
    std::int32_t maxEnergyValue = 100;
    std::int32_t criticalProbability = 0;
    std::int32_t lifeGenerationRate = 0;
};

// The Knight's skill chances, in percent.
struct KnightSkillChances {
    float attackHeal = 0.f;       // skill 3, on every normal attack
    float attackStrike = 0.f;     // skill 5, on every normal attack
    float counter = 0.f;          // skill 6's counter-strike on a blow received
    float maxRevive = 0.f;        // skill 4's revival chance is its points, at most this
    float maxEnergyHeal = 0.f;    // skill 6's heal on an energy press is its points, at most this
};

// The Fighter's skill chances, in percent.
struct FighterSkillChances {
    float counter = 0.f;             // skill 2, on a blow received
    std::int32_t maxSkillChance = 0; // skills 5 and 6 fire with their points, at most this
};

// The sixteen bonus numbers of one equipment item.
struct ItemBonuses {
    float addMaxLifeValue = 0.f;
    float addMaxEnergyValue = 0.f;
    float addAtk = 0.f;
    float addDef = 0.f;
    float addCriticalProbability = 0.f;
    float addLifeGenerationRate = 0.f;
    float addMissRate = 0.f;
    float addAdditionalDamage = 0.f;
    float addAdditionalDef = 0.f;
    std::array<std::int32_t, 6> skillPoints{};
    float atkSpeed = 0.f;
    friend bool operator==(const ItemBonuses&, const ItemBonuses&) = default;
};

// Potion 1's heal and potion 4's strike for one job (potion 3 is the strongest finisher blow).
struct PotionNumbers {
    float healPercent = 0.f;
    double strikeEnergyFactor = 0.0;  // raw strike = maxEnergyValue x this + maxLifeValue x the next
    double strikeLifeFactor = 0.0;
};

inline constexpr int kFinisherOutcomeCount = 6;

// One boss's skill chances in percent, in the order of BalanceReader's names for that boss.
inline constexpr int kMaxBossSkillChances = 5;
struct BossSkillChances {
    std::array<float, kMaxBossSkillChances> chance{};
};

// Every balance number of the game. The shipped table is read from content/balance.json; the
// simulator may lay a tuning over a copy of it.
struct BalanceTable {
    std::array<BossRow, kBossCount> bosses{};
    std::array<BossSkillChances, kBossCount> bossSkills{};
    HeroBaseRecord knight;
    HeroBaseRecord fighter;
    std::array<HeroAttrCofficient, AvatarController::kLookCount> looks{};
    KnightSkillChances knightSkills;
    FighterSkillChances fighterSkills;
    std::array<FinisherEffect, kFinisherOutcomeCount> knightFinisher{};  // by FullEnergyReleaseEffective
    std::array<FinisherEffect, kFinisherOutcomeCount> fighterFinisher{};
    PotionNumbers knightPotions;
    PotionNumbers fighterPotions;
    std::array<std::vector<EquipmentsID>, kBossTreasureCount> treasures{};  // by BossTreasure
    std::array<ItemBonuses, kEquipmentsIDCount> items{};                   // by EquipmentsID number
};

} // namespace orvo
