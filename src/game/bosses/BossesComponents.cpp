#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"

namespace orvo {

void registerBossesComponents() {
}

} // namespace orvo
