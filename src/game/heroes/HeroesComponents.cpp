#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/heroes/AvatarController.h"

namespace orvo {

void registerHeroesComponents() {
    defineComponent<AvatarController>("AvatarController");
}

} // namespace orvo
