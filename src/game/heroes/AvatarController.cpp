/*
 * Maps the stored look index to a bonus from a fixed table and to a portrait from the live
 * component's list. Bonuses need no component in the scene, while portraits are read through me.
 */
#include "game/heroes/AvatarController.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/persistence/DataController.h"

namespace orvo {
namespace {

// Built once at start-up; fields not set stay 0. The row number is the stored look index, so
// reordering rows would change the bonus of saved heroes. Look 8, for example, gives life 120 and
// hp 5.
const std::array<HeroAttrCofficient, AvatarController::kLookCount> kLooks = [] {
    std::array<HeroAttrCofficient, AvatarController::kLookCount> t{};
    t[0].setAtk(5).setMiss(3);
    t[1].setCri(10);
    t[2].setEnergy(30).setAtkIn(1);
    t[3].setHp(8);
    t[4].setDefIn(8);
    t[5].setEnergy(50);
    t[6].setMiss(8);
    t[7].setDef(12).setMiss(2);
    t[8].setLife(120).setHp(5);
    t[9].setAtk(4).setSpeed(50);
    t[10].setDef(8).setDefIn(8).setAtk(5);
    t[11].setDef(15).setLife(180);
    t[12].setAtk(8).setCri(2).setLife(90);
    t[13].setAtk(6).setCri(2).setLife(80);
    t[14].setSk4(4).setSk5(4).setSk6(2);
    t[15].setCri(6).setAtkIn(6);
    t[16].setAtk(10).setDef(10);
    t[17].setAtkIn(8).setCri(8);
    return t;
}();

} // namespace

AvatarController::~AvatarController() {
    // A later component may have taken over me in awake; its pointer must survive this one's
    // destruction.
    if (me == this) me = nullptr;
}

void AvatarController::describe(Fields& f) { f.field("avatars", avatars); }

void AvatarController::awake() { me = this; }

HeroAttrCofficient AvatarController::getHeroCofficient() { return cofficientOfLook(DataController::getHeroRoleIndex()); }

HeroAttrCofficient AvatarController::cofficientOfLook(std::int32_t look) {
    if (look < 0 || look >= kLookCount) return {};
    return kLooks[static_cast<std::size_t>(look)];
}

std::string AvatarController::getHeroAvata() {
    const std::int32_t look = DataController::getHeroRoleIndex();
    // The limit is the list's own size, as scene data may hold fewer portraits than kLookCount.
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (!me || look < 0 || static_cast<std::size_t>(look) >= me->avatars.size()) {
        Debug::logError("no hero portrait for look " + std::to_string(look));
        return {};
    }
    return me->avatars[static_cast<std::size_t>(look)];
}

const std::vector<std::string>& AvatarController::getAllAvata() {
    // A static empty list gives the returned reference something lasting to refer to when no
    // component is live.
    static const std::vector<std::string> none;
    return me ? me->avatars : none;
}

} // namespace orvo
