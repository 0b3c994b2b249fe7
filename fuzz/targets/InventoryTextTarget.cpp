// The stored inventory text: whatever it holds, reading it never fails, every item read is owned
// after the next save, and text that could not be fully read is kept rather than lost.
#include "FuzzTargets.h"

#include <memory>

#include "engine/store/MemorySettingsStore.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/persistence/IoController_EquipmentInventory.h"

namespace orvo::fuzz {
namespace {

// The inventory controllers use the installed store; the caller's store comes back afterwards.
class ScratchStore {
public:
    ScratchStore() : previous_(SettingsStore::install(std::make_unique<MemorySettingsStore>())) {}
    ~ScratchStore() { SettingsStore::install(std::move(previous_)); }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

private:
    std::unique_ptr<SettingsStore> previous_;
};

bool keptAsDamaged(const SettingsStore& store, const std::string& text) {
    for (int n = 0; n < 8; ++n) {
        const std::string key = n == 0 ? EquipmentDataIoController::kDamagedInventoryKey
                                       : EquipmentDataIoController::kDamagedInventoryKey + "_" + std::to_string(n);
        if (store.getString(key) == text) return true;
    }
    return false;
}

std::string checkReading(const InventoryTextReading& reading) {
    for (EquipmentsID id : reading.items)
        if (!isEquipmentItem(id)) return "read an identity that is no equipment item";
    if (!reading.dropped.empty() && !reading.damaged) return "dropped entries from a text it calls sound";
    if (reading.damaged) return {};
    // Sound text is exactly what the game writes for the same items.
    const std::string written = JsonDatasConverter::gettingEquipmentsToJson(reading.items);
    if (JsonDatasConverter::readInventoryText(written).items != reading.items) return "written items read back differently";
    return {};
}

} // namespace

std::string inventoryText(std::string_view bytes) {
    const std::string text(bytes);
    const InventoryTextReading reading = JsonDatasConverter::readInventoryText(text);
    if (std::string problem = checkReading(reading); !problem.empty()) return problem;

    ScratchStore scratch;
    SettingsStore& store = SettingsStore::current();
    store.setString(EquipmentDataIoController::kInventoryKey, text);
    // A chest grants an item: the text is read, the item added and the whole set saved.
    const EquipmentsID granted = *fromTextId("flyer");
    IoController_EquipmentInventory inventory;
    inventory.setEquipmentIntoInventory(granted);

    const std::string saved = store.getString(EquipmentDataIoController::kInventoryKey);
    const InventoryTextReading after = JsonDatasConverter::readInventoryText(saved);
    if (after.damaged) return "saved an inventory that does not read back whole: " + saved;
    if (!after.items.contains(granted)) return "the granted item is not owned";
    for (EquipmentsID id : reading.items)
        if (!after.items.contains(id)) return "an item of the stored text was lost: " + std::string(toTextId(id));
    if (!text.empty() && reading.damaged && text != saved && !keptAsDamaged(store, text))
        return "damaged inventory text was replaced without being kept";
    return {};
}

} // namespace orvo::fuzz
