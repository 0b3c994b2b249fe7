#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace orvo {

// Writes that are saved together by SettingsStore::commit: the store holds all of them or, when
// refused or cut short by a crash, none of them.
class SettingsBatch {
public:
    // No value: the key is deleted.
    using Value = std::variant<std::monostate, std::int32_t, std::string>;
    struct Write {
        std::string key;
        Value value;
    };

    void setInt(std::string key, std::int32_t value) { writes_.push_back({std::move(key), value}); }
    void setString(std::string key, std::string value) { writes_.push_back({std::move(key), std::move(value)}); }
    void deleteKey(std::string key) { writes_.push_back({std::move(key), std::monostate{}}); }

    // In the order given; a later write of a key wins.
    const std::vector<Write>& writes() const { return writes_; }
    bool empty() const { return writes_.empty(); }

private:
    std::vector<Write> writes_;
};

} // namespace orvo
