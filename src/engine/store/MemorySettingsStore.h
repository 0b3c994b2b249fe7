#pragma once
#include <string>

#include "engine/store/SettingsStore.h"
#include "engine/store/SettingsValues.h"

namespace orvo {

// A store that lives only as long as the process: the stand-in for tests and simulations.
class MemorySettingsStore : public SettingsStore {
public:
    std::int32_t getInt(const std::string& key) const override;
    std::string getString(const std::string& key) const override;
    bool hasKey(const std::string& key) const override;

protected:
    void writeInt(const std::string& key, std::int32_t value) override;
    void writeString(const std::string& key, const std::string& value) override;
    void eraseKey(const std::string& key) override;
    void eraseAll() override;
    void writeBatch(const SettingsBatch& batch) override;

private:
    SettingsValues values_;
};

} // namespace orvo
