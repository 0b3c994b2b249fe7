#pragma once
#include <cstdint>

#include "game/combat/RoleEnums.h"

namespace orvo {

// The fixed numbers of one boss: its record on the first frame, its three intervals, the extra
// damage of its blows, its one-time full-energy reward and the aura that shows it.
struct BossRow {
    ROLE role;
    std::int32_t atk;
    std::int32_t def;
    std::int32_t criticalProbability;
    std::int32_t maxLifeValue;
    std::int32_t lifeGenerationRate;
    float attackEvery;  // seconds
    float healEvery;
    float energyEvery;
    float extraDamage;  // passed as additional damage with every blow the boss deals
    std::int32_t rewardAtk;
    std::int32_t rewardDef;
    int maxEnergyEffect;  // aura 1 .. 7 of ParticleControler
};

inline constexpr int kBossCount = 11;

// The row of boss 1 .. 11, in fighting order, from the balance numbers in force.
const BossRow& bossRow(int bossNumber);

} // namespace orvo
