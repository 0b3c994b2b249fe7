#include "engine/store/MemorySettingsStore.h"

namespace orvo {

std::int32_t MemorySettingsStore::getInt(const std::string& key) const { return values_.getInt(key); }
std::string MemorySettingsStore::getString(const std::string& key) const { return values_.getString(key); }
bool MemorySettingsStore::hasKey(const std::string& key) const { return values_.has(key); }

void MemorySettingsStore::writeInt(const std::string& key, std::int32_t value) { values_.set(key, value); }
void MemorySettingsStore::writeString(const std::string& key, const std::string& value) { values_.set(key, value); }
void MemorySettingsStore::eraseKey(const std::string& key) { values_.erase(key); }
void MemorySettingsStore::eraseAll() { values_.clear(); }

// Each write goes through the single-key writes, so a store built on this one refuses a batch as it
// refuses those; what was written before the refusal is put back.
void MemorySettingsStore::writeBatch(const SettingsBatch& batch) {
    auto before = values_;
    try {
        for (const SettingsBatch::Write& w : batch.writes()) {
            if (const auto* n = std::get_if<std::int32_t>(&w.value)) writeInt(w.key, *n);
            else if (const auto* s = std::get_if<std::string>(&w.value)) writeString(w.key, *s);
            else eraseKey(w.key);
        }
    } catch (...) {
        values_ = std::move(before);
        throw;
    }
}

} // namespace orvo
