#include "engine/store/SettingsStore.h"

#include "engine/store/MemorySettingsStore.h"

namespace orvo {
namespace {
std::unique_ptr<SettingsStore>& installed() {
    static std::unique_ptr<SettingsStore> store = std::make_unique<MemorySettingsStore>();
    return store;
}
} // namespace

SettingsStore& SettingsStore::current() { return *installed(); }

std::unique_ptr<SettingsStore> SettingsStore::install(std::unique_ptr<SettingsStore> store) {
    if (!store) store = std::make_unique<MemorySettingsStore>();
    std::swap(installed(), store);
    return store;
}

} // namespace orvo
