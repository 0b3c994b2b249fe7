#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"

namespace orvo {

// The pharmacy.
void registerPharmacyComponents() {}

} // namespace orvo
