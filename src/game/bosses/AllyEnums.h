#pragma once
#include <cstdint>

#include "game/combat/EnumNames.h"

namespace orvo {

// The strength of the finisher outcome that calls the dragon, weakest first on each side.
#define ORVO_RANDOM_RANGE_DRAGON_LIST(X) \
    X(atkMin, 0)                         \
    X(atkNormal, 1)                      \
    X(atkMax, 2)                         \
    X(healMin, 3)                        \
    X(healNormal, 4)                     \
    X(healMax, 5)
ORVO_NAMED_ENUM(RandomRangeDragon, ORVO_RANDOM_RANGE_DRAGON_LIST);

// The battlefield's sky; rain makes the dragon answer more often.
#define ORVO_WEATHER_OPTION_LIST(X) \
    X(heavy, 0)                     \
    X(light, 1)                     \
    X(sunny, 2)
ORVO_NAMED_ENUM(WeatherOption, ORVO_WEATHER_OPTION_LIST);

// The helper monsters a boss may summon; scene data names each attack state's monster.
#define ORVO_HELPER_MONSTER_TYPE_LIST(X) \
    X(BigDragon, 0)                      \
    X(Flower, 1)                         \
    X(Robot, 2)                          \
    X(Magic, 3)                          \
    X(Orc, 4)                            \
    X(Skelleton, 5)
ORVO_NAMED_ENUM(HelperMonsterType, ORVO_HELPER_MONSTER_TYPE_LIST);

} // namespace orvo
