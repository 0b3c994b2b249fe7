#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"

namespace orvo {

// The background music.
void registerMusicComponents() {}

} // namespace orvo
