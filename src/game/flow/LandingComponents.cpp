#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"

namespace orvo {

// The landing scene: packages, ad gate, spinner, introduction, scene changes.
void registerLandingComponents() {}

} // namespace orvo
