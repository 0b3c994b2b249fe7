/*
 * Keeps settings in an in-process map whose entries hold either an integer or a text; the base
 * class's setters reach it through the write and erase overrides.
 */
#include "engine/store/MemorySettingsStore.h"

namespace orvo {

std::int32_t MemorySettingsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    // A key that holds a text reads as 0 here, like a missing key, although hasKey() still reports
    // it.
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : 0;
}

void MemorySettingsStore::writeInt(const std::string& key, std::int32_t value) { values_[key] = value; }

std::string MemorySettingsStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string{};
}

void MemorySettingsStore::writeString(const std::string& key, const std::string& value) { values_[key] = value; }
bool MemorySettingsStore::hasKey(const std::string& key) const { return values_.count(key) > 0; }
void MemorySettingsStore::eraseKey(const std::string& key) { values_.erase(key); }
void MemorySettingsStore::eraseAll() { values_.clear(); }

} // namespace orvo
