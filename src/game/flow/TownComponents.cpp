#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"

namespace orvo {

// The kingdom and skill learning.
void registerTownComponents() {}

} // namespace orvo
