#pragma once
#include <map>
#include <string>
#include <variant>

#include "engine/store/SettingsStore.h"

namespace orvo {

// A store that lives only as long as the process: the stand-in for tests and simulations.
class MemorySettingsStore : public SettingsStore {
public:
    std::int32_t getInt(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override;
    std::string getString(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;

private:
    std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>> values_;
};

} // namespace orvo
