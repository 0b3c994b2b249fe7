/*
 * Holds the constant numbers of the bosses and looks a row up by the boss's place in the fighting
 * order. The rows must stay in that order, because the lookup goes by position and does not
 * compare the role field.
 */
#include "game/bosses/BossTable.h"

#include <algorithm>
#include <array>

namespace orvo {

namespace {

// clang-format off
constexpr std::array<BossRow, kBossCount> kRows = {{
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
}};
// clang-format on

} // namespace

// Numbers outside 1 .. 11 are clamped: 0 gives the row of boss 1 and 12 that of boss 11. The
// reference points into the static table, so it stays valid.
const BossRow& bossRow(int bossNumber) {
    return kRows[static_cast<std::size_t>(std::clamp(bossNumber, 1, kBossCount) - 1)];
}

} // namespace orvo
