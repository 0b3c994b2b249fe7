/*
 * Gives each worn slot, the inventory text and the two forging counts its own key in the settings
 * store. Worn slots hold an item's id, and cleaning a slot deletes its key. Writes and deletions
 * of the inventory first pass through a check that copies an unreadable stored text to a spare
 * key. Forging reads both counts before it writes either, so a refused exchange changes nothing.
 */
#include "game/persistence/EquipmentDataIoController.h"

#include <limits>

#include "engine/core/Debug.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/JsonDatasConverter.h"

namespace orvo {
namespace {

SettingsStore& store() { return SettingsStore::current(); }

constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

} // namespace

// The setters store just the id, not the item's other data. The matching getters return that same
// id, although their names speak of an item name.
void EquipmentDataIoController::setToHead(const EquipmentInstance& e) { store().setString(kHeadKey, e.getId()); }
void EquipmentDataIoController::setToBody(const EquipmentInstance& e) { store().setString(kBodyKey, e.getId()); }
void EquipmentDataIoController::setToDecorations(const EquipmentInstance& e) {
    store().setString(kDecorationsKey, e.getId());
}
void EquipmentDataIoController::setToWeapon(const EquipmentInstance& e) { store().setString(kWeaponKey, e.getId()); }
void EquipmentDataIoController::setToBoot(const EquipmentInstance& e) { store().setString(kBootKey, e.getId()); }
void EquipmentDataIoController::setToGlove(const EquipmentInstance& e) { store().setString(kGloveKey, e.getId()); }
void EquipmentDataIoController::setToOtherHand(const EquipmentInstance& e) {
    store().setString(kOtherHandKey, e.getId());
}

std::string EquipmentDataIoController::getHeadItemName() { return store().getString(kHeadKey); }
std::string EquipmentDataIoController::getBodyItemName() { return store().getString(kBodyKey); }
std::string EquipmentDataIoController::getDecorationsItemName() { return store().getString(kDecorationsKey); }
std::string EquipmentDataIoController::getWeaponItemName() { return store().getString(kWeaponKey); }
std::string EquipmentDataIoController::getBootItemName() { return store().getString(kBootKey); }
std::string EquipmentDataIoController::getGloveItemName() { return store().getString(kGloveKey); }
std::string EquipmentDataIoController::getOtherHandItemName() { return store().getString(kOtherHandKey); }

void EquipmentDataIoController::cleanHead() { store().deleteKey(kHeadKey); }
void EquipmentDataIoController::cleanBody() { store().deleteKey(kBodyKey); }
void EquipmentDataIoController::cleanDecorations() { store().deleteKey(kDecorationsKey); }
void EquipmentDataIoController::cleanWeapon() { store().deleteKey(kWeaponKey); }
void EquipmentDataIoController::cleanBoot() { store().deleteKey(kBootKey); }
void EquipmentDataIoController::cleanGlove() { store().deleteKey(kGloveKey); }
void EquipmentDataIoController::cleanOtherHand() { store().deleteKey(kOtherHandKey); }

void EquipmentDataIoController::setGetiingEquipments(const std::string& json) {
    // Has to run before the write, since it reads the old text from the key that is about to be
    // overwritten.
    keepUnreadableInventory(json);
    store().setString(kInventoryKey, json);
}

std::string EquipmentDataIoController::getGettingEquipments() { return store().getString(kInventoryKey); }

void EquipmentDataIoController::cleanInventory() {
    // The empty replacement stands for deletion: a stored text that is not empty always differs
    // from it and so is checked for damage.
    keepUnreadableInventory({});
    store().deleteKey(kInventoryKey);
}

// This system only ever writes clean arrays, so an unreadable text came from outside (a hand
// edit, a damaged disk). Whatever replaces it was read from it as well as could be; the original
// is kept under a key of its own so that nothing the player owned is lost without trace.
void EquipmentDataIoController::keepUnreadableInventory(const std::string& replacement) {
    const std::string current = store().getString(kInventoryKey);
    // With nothing stored, or the same text about to be written again, nothing can be lost, and
    // the parse is skipped.
    if (current.empty() || current == replacement) return;
    if (!JsonDatasConverter::readInventoryText(current).damaged) return;
    // Looks for the first free key: the plain one for n = 0, then the same name with "_1", "_2"
    // and so on. Occupied keys are never overwritten, so earlier damaged texts survive.
    for (int n = 0;; ++n) {
        const std::string key = n == 0 ? kDamagedInventoryKey : kDamagedInventoryKey + "_" + std::to_string(n);
        if (!store().hasKey(key)) {
            store().setString(key, current);
            Debug::logWarning("inventory: the unreadable stored text is kept under \"" + key + "\"");
            return;
        }
        // The same text may arrive here again, for example when the write after an earlier copy
        // did not take place. Stopping at an equal copy avoids filling further keys with
        // duplicates.
        if (store().getString(key) == current) return;  // kept already
    }
}

void EquipmentDataIoController::setMagicPoint(std::int32_t value) { store().setInt(kMagicPointKey, value); }
std::int32_t EquipmentDataIoController::getMagicPoint() { return store().getInt(kMagicPointKey); }
std::int32_t EquipmentDataIoController::getNowTotalMagicPoint() { return getMagicPoint(); }

void EquipmentDataIoController::addMagicPoint() {
    const std::int32_t now = getMagicPoint();
    // No cap in play; the top of the integer range only stops a wrap to a negative count.
    store().setInt(kMagicPointKey, now < kMaxCount ? now + 1 : now);
}

void EquipmentDataIoController::minusMagicPoint() {
    const std::int32_t now = getMagicPoint();
    // A count of 0 stays 0, and a negative stored value is brought back to 0 rather than lowered
    // further.
    store().setInt(kMagicPointKey, now <= 0 ? 0 : now - 1);
}

void EquipmentDataIoController::consumeOneMagicPointToIncreaseHeroPower() {
    const std::int32_t magic = getMagicPoint();
    // Beyond this test magic is at least 1, so the subtraction below cannot go under 0.
    if (magic <= 0) {
        Debug::log("forging: no magic point to use");
        return;
    }
    const std::int32_t power = getTotalHeroPower();
    // This also keeps power + 1 inside the integer range.
    if (power == kMaxCount) return;  // the point would be spent for nothing
    // Power is written before the point is taken, so a stop between the two writes cannot cost the
    // player a point without its gain. With 3 magic and 7 power the result is 2 and 8.
    store().setInt(kHeroPowerKey, power + 1);
    store().setInt(kMagicPointKey, magic - 1);
}

std::int32_t EquipmentDataIoController::getTotalHeroPower() { return store().getInt(kHeroPowerKey); }

} // namespace orvo
