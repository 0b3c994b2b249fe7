/*
 * Reads the in-memory map by kind and replays batches onto it, with std::get_if giving null for
 * the other kind instead of throwing.
 */
#include "engine/store/SettingsValues.h"

namespace orvo {

std::int32_t SettingsValues::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : 0;
}

std::string SettingsValues::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string{};
}

// Setting a key to 5 and then deleting it leaves it missing; deleting a missing key changes
// nothing.
void SettingsValues::apply(const SettingsBatch& batch) {
    for (const SettingsBatch::Write& w : batch.writes()) {
        if (const auto* n = std::get_if<std::int32_t>(&w.value)) set(w.key, *n);
        else if (const auto* text = std::get_if<std::string>(&w.value)) set(w.key, *text);
        else erase(w.key);
    }
}

} // namespace orvo
