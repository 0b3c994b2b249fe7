#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"

namespace orvo {

// The story panel, clouds and sponsor videos.
void registerStoryComponents() {}

} // namespace orvo
