/*
 * Finds a hero look's bonus and portrait by the stored look index. Bonuses come from the active
 * balance and need no live component, while portraits come from the component that awake publishes
 * in me.
 */
#include "game/heroes/AvatarController.h"

#include "engine/core/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/balance/Balance.h"
#include "game/persistence/DataController.h"

namespace orvo {
AvatarController::~AvatarController() {
    // Another component may have taken over me since, and its pointer must survive this one's
    // destruction.
    if (me == this) me = nullptr;
}

void AvatarController::describe(Fields& f) { f.field("avatars", avatars); }

void AvatarController::awake() { me = this; }

HeroAttrCofficient AvatarController::getHeroCofficient() { return cofficientOfLook(DataController::getHeroRoleIndex()); }

HeroAttrCofficient AvatarController::cofficientOfLook(std::int32_t look) {
    if (look < 0 || look >= kLookCount) return {};
    return Balance::active().looks[static_cast<std::size_t>(look)];
}

std::string AvatarController::getHeroAvata() {
    const std::int32_t look = DataController::getHeroRoleIndex();
    if (!me || look < 0 || static_cast<std::size_t>(look) >= me->avatars.size()) {
        Debug::logError("no hero portrait for look " + std::to_string(look));
        return {};
    }
    return me->avatars[static_cast<std::size_t>(look)];
}

const std::vector<std::string>& AvatarController::getAllAvata() {
    // Static, so the returned reference stays valid when no component is live.
    static const std::vector<std::string> none;
    return me ? me->avatars : none;
}

} // namespace orvo
