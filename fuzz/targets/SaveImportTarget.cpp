// A save document the player brings back: imported whole or refused naming the document, and a
// refusal changes nothing.
#include "FuzzTargets.h"

#include "engine/store/MemorySettingsStore.h"
#include "game/persistence/SaveTransfer.h"

namespace orvo::fuzz {
namespace {

void fillWithProgress(SettingsStore& store) {
    store.setInt("rank", 5);
    store.setInt("magicpoint", 3);
    store.setString("playerName", "Ann");
    store.setString("inventoryeqs", "[\"flyer\"]");
}

} // namespace

std::string saveImport(std::string_view bytes) {
    const std::string source = "fuzz-save.json";
    MemorySettingsStore store;
    fillWithProgress(store);
    const std::string before = SaveTransfer::exportDocument(store);
    std::string error;
    if (!SaveTransfer::importDocument(bytes, source, store, error)) {
        if (!startsWith(error, source + ": ")) return "the error does not name the document: " + error;
        if (SaveTransfer::exportDocument(store) != before) return "a refused import changed the store: " + error;
        return {};
    }
    // An import replaces the whole state: what was there before leaves no trace, and the state
    // exported afterwards imports again to itself.
    const std::string imported = SaveTransfer::exportDocument(store);
    MemorySettingsStore fresh;
    if (!SaveTransfer::importDocument(bytes, source, fresh, error)) return "an accepted document is refused the second time: " + error;
    if (SaveTransfer::exportDocument(fresh) != imported) return "the import depends on what the store held before";
    MemorySettingsStore again;
    if (!SaveTransfer::importDocument(imported, source, again, error)) return "an exported save is refused: " + error;
    if (SaveTransfer::exportDocument(again) != imported) return "an exported save imports differently";
    return {};
}

} // namespace orvo::fuzz
