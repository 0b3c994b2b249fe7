#pragma once
#include <cstdint>

#include "game/combat/EnumNames.h"

namespace orvo {

// Which main-menu button started the current journey; the hero choice reads it to know where to go.
#define ORVO_MAIN_SCENE_BTN_LIST(X) \
    X(nonepush, 0)                  \
    X(playBtn, 1)                   \
    X(learnBtn, 2)
ORVO_NAMED_ENUM(MainSceneBtn, ORVO_MAIN_SCENE_BTN_LIST);

} // namespace orvo
