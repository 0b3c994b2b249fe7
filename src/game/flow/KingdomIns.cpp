/*
 * Shows the introduction object while the number stored under kSeenKey differs from kSeen; closing
 * it stores kSeen, so later starts hide it.
 */
#include "game/flow/KingdomIns.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/store/SettingsStore.h"

namespace orvo {

void KingdomIns::describe(Fields& f) { f.field("introduceObj", introduceObj); }

void KingdomIns::start() {
    if (introduceObj) introduceObj->setActive(SettingsStore::current().getInt(kSeenKey) != kSeen);
}

void KingdomIns::closeIntrodBtn() {
    SettingsStore::current().setInt(kSeenKey, kSeen);
    if (introduceObj) introduceObj->setActive(false);
}

} // namespace orvo
