#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "engine/store/SettingsBatch.h"

namespace orvo {

// Integers and texts by key, in memory: what a settings store holds. A key holds one kind; asked
// for the other kind (or missing) it reads 0 or the empty text.
class SettingsValues {
public:
    using Value = std::variant<std::int32_t, std::string>;

    std::int32_t getInt(const std::string& key) const;
    std::string getString(const std::string& key) const;
    bool has(const std::string& key) const { return values_.count(key) > 0; }
    std::size_t size() const { return values_.size(); }

    void set(const std::string& key, Value value) { values_[key] = std::move(value); }
    void erase(const std::string& key) { values_.erase(key); }
    void clear() { values_.clear(); }
    // The batch's writes in their order.
    void apply(const SettingsBatch& batch);

private:
    std::map<std::string, Value, std::less<>> values_;
};

} // namespace orvo
