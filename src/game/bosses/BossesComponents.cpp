#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/bosses/Bosses.h"
#include "game/bosses/DragonAnimControler.h"
#include "game/bosses/HelperMonsterAttack.h"
#include "game/bosses/HelperSoundController.h"
#include "game/bosses/TouchObj.h"
#include "game/bosses/WeatherController.h"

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
    // The battlefield around the fighters: after the battle controller (0), so a boss brought on
    // this frame is already the one the helpers see.
    defineComponent<HelperSoundController>("HelperSoundController")
        .order(-100)
        .method("playPunchSound", &HelperSoundController::playPunchSound)
        .method("playRandomMagicSound", &HelperSoundController::playRandomMagicSound);
    defineComponent<DragonAnimControler>("DragonAnimControler")
        .order(10)
        .method("dragonAtk1", &DragonAnimControler::dragonAtk1)
        .method("startDragonAttk01", &DragonAnimControler::startDragonAttk01);
    defineComponent<WeatherController>("WeatherController")
        .order(10)
        .method("setPlayAtRank3", &WeatherController::setPlayAtRank3)
        .method("startFire", &WeatherController::startFire)
        .method("stopFire", &WeatherController::stopFire);
    defineComponent<TouchObj>("TouchObj")
        .order(10)
        .method("touchThis", &TouchObj::touchThis)
        .method("startRandomAction", &TouchObj::startRandomAction)
        .method("stopRandomAction", &TouchObj::stopRandomAction);
    defineComponent<HelperMonsterAttack>("HelperMonsterAttack");
}

} // namespace orvo
