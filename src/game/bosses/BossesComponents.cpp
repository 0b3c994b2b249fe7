#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/bosses/Bosses.h"

namespace orvo {

namespace {

// Bosses start at order -50, before the battle controller (0): their first frame builds their
// records and hides their figures, and only then does the controller show boss 1.
constexpr int kBossOrder = -50;

template <class Boss> void defineBoss(const char* name) {
    defineComponent<Boss>(name)
        .order(kBossOrder)
        .method("showRoleObj", &Boss::showRoleObj)
        .method("closeRoleObj", &Boss::closeRoleObj)
        .method("useThisBoss", &Boss::useThisBoss)
        .method("stopUseThisBoss", &Boss::stopUseThisBoss);
}
} // namespace

void registerBossesComponents() {
    defineBoss<BOSS01>("BOSS01");
    defineBoss<BOSS02>("BOSS02");
    defineBoss<BOSS03>("BOSS03");
    defineBoss<BOSS04>("BOSS04");
    defineBoss<BOSS05>("BOSS05");
    defineBoss<BOSS06>("BOSS06");
    defineBoss<BOSS07>("BOSS07");
    defineBoss<BOSS08>("BOSS08");
    defineBoss<BOSS09>("BOSS09");
    defineBoss<BOSS10>("BOSS10");
    defineBoss<BOSS11>("BOSS11");
}

} // namespace orvo
